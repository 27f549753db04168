/*
 * Tests the programme post list against the test server's "pgm_weibo" operation: a pull past the
 * top loads page 1, a drag past the end asks for the next page by its "pn" number, and the rows,
 * the load-more footer, the no-posts label and the failure notice follow each answer, including
 * late, failed and empty ones. The fixture shows the page as a child of a plain root controller,
 * serves pages by post count, and counts only requests that passed the server's credential
 * challenge. Further tests cover selecting and copying a post's text, opening and closing the
 * picture viewer, the bullet-comment layers and their timing, and static helpers such as
 * clearTopicString, calcDuration, the short topic time, repost parsing, filterHTML, cell heights
 * and the viewer frame.
 */
#include "news/weibo/MediaImagesViewController.h"
#include "news/weibo/ProgramWeiBo.h"
#include "news/weibo/ProgramWeiboViewController.h"
#include "news/weibo/WeiBoTabCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLayerAnimation.h"
#include "platform/ui/Window.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/support/ButtonDrags.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// Programme id given to the page with setPid; the first test checks it comes back in the request's
// "pid".
constexpr quint64 kProgramme = 5001;
// Width of the test window, the "W" the bullet timings are measured against.
constexpr qreal kScreenWidth = 375;

// Built through the parser, as the page's own posts are. A topic_type of 2 is what the cell test
// expects to show the WeiBoTabCell::kSinaLogo logo.
std::shared_ptr<ProgramWeiBo> post(const QString& text, const QString& name = QStringLiteral("北京观众"))
{
    auto weibo = std::make_shared<ProgramWeiBo>();
    weibo->parseWeiboForWeiboInfos(QJsonObject{{QStringLiteral("topic_name"), name},
                                               {QStringLiteral("topic_text"), text},
                                               {QStringLiteral("topic_time"), QStringLiteral("2026-12-12 20:00")},
                                               {QStringLiteral("topic_type"), 2}});
    return weibo;
}

// A page of `count` posts numbered from `first`, as "pgm_weibo" sends them.
StandInResponse pageOf(int first, int count)
{
    // Posts numbered first to first + count - 1, with ids from 4000 and the minute taken from the
    // number mod 60 and padded, e.g. post 5 at "20:05".
    QJsonArray list;
    for (int i = first; i < first + count; ++i) {
        list.append(QJsonObject{{QStringLiteral("topic_id"), QString::number(4000 + i)},
                                {QStringLiteral("topic_name"), QStringLiteral("观众%1").arg(i)},
                                {QStringLiteral("topic_text"), QStringLiteral("第%1条微博").arg(i)},
                                {QStringLiteral("topic_time"), QStringLiteral("2026-12-12 20:%1").arg(i % 60, 2, 10, QLatin1Char('0'))},
                                {QStringLiteral("topic_type"), 1}});
    }
    // Wrapped under "weibo_list", the shape "pgm_weibo" answers in.
    return StandInResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("weibo_list"), list}}).toJson());
}

// The Weibo page shown as the detail page would: over a plain page, its view made visible.
class ProgramWeiboTest : public corvex::test::NewsScreenFixture {
protected:
    // Sets the page up as the detail page does: a plain root controller with the post page as its
    // child, sized to the root's bounds and shown.
    ProgramWeiboViewController* showPage()
    {
        auto* page = new ViewController();
        window()->setRootViewController(page);
        auto* weibo = new ProgramWeiboViewController(0, page);
        page->addChildViewController(weibo);
        weibo->setPid(kProgramme);
        weibo->setParentVC(page);
        page->view()->addSubview(weibo->view());
        weibo->view()->setFrame(page->view()->bounds());
        weibo->view()->setHidden(false);
        // Lets the new views lay out before the first drag.
        corvex::test::processEvents();
        return weibo;
    }

    // Pulls to refresh and waits for the first page.
    void refresh(ProgramWeiboViewController* weibo, int expectedRows)
    {
        pullToRefresh(weibo);
        // Waits both for the row count and for the no-posts label to be visible exactly when no
        // rows are expected.
        ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == expectedRows && !weibo->lblNoDatas()->isHidden() == (expectedRows == 0); }))
            << weibo->cellCount();
        // Moves the clock by kRefreshMinimum so the refresh header has finished before the test
        // goes on.
        advance(ProgramWeiboViewController::kRefreshMinimum);
    }

    void pullToRefresh(ProgramWeiboViewController* weibo) { driver().dragPastTop(weibo->pgmWeiboTabView()); }
    void loadMore(ProgramWeiboViewController* weibo) { driver().dragPastEnd(weibo->pgmWeiboTabView()); }

    // Waits until n "pgm_weibo" requests passed the credential check (the stand-in challenges
    // the first request of a connection before it answers).
    [[nodiscard]] bool waitForAnswered(int n) const
    {
        return waitUntil([&] { return answeredCount() >= n; });
    }
    [[nodiscard]] int answeredCount() const
    {
        // A challenged first try carries no authorization header and so is not counted; only the
        // retry that got an answer is.
        int answered = 0;
        for (const StandInRequest& request : server.requestsFor(QStringLiteral("pgm_weibo")))
            answered += !request.header("authorization").isEmpty();
        return answered;
    }

    // Serves pages by number: page n gets counts[n - 1] posts (none past the list).
    void servePages(QList<int> counts)
    {
        // Each page's posts continue the numbering of the pages before it. With counts {2, 15, 1},
        // page 2 starts at 2 and holds posts 2 to 16. A page number of 0 or past the list gets an
        // empty page, so an empty list makes every page empty.
        server.setOperation(QStringLiteral("pgm_weibo"), [counts](const StandInRequest& request) {
            const int page = request.queryValue(QStringLiteral("pn")).toInt();
            int first = 0;
            for (int i = 0; i < page - 1 && i < counts.size(); ++i)
                first += counts.at(i);
            return pageOf(first, page >= 1 && page <= counts.size() ? counts.at(page - 1) : 0);
        });
    }
};

TEST_F(ProgramWeiboTest, AFirstPageOfFifteenThenAnEmptyLoadMoreHidesTheFooterAndScrollsToTheTop)
{
    // Page 2 and every later page come back empty.
    servePages({15});
    auto* weibo = showPage();
    refresh(weibo, 15);
    EXPECT_FALSE(weibo->refreshHeader()->isRefreshing());
    // After a full first page the footer offers more.
    EXPECT_FALSE(weibo->loadMoreFooter()->isFooterHidden());
    EXPECT_EQ(weibo->pgmWeiboTabView()->numberOfRows(0), 15);
    // The answer comes once the finger has left the list.
    StandInSwitches late;
    late.delaySeconds = 0.5;
    // Holds each answer half a second.
    server.setSwitches(QStringLiteral("pgm_weibo"), late);
    // Baseline so the wait below counts only the load-more request.
    const int answeredBefore = answeredCount();
    loadMore(weibo);
    // The clock moves once past what the stand-in holds, then stands while the answer travels:
    // moved on while it is under way, it could reach the request's own time limit first.
    ASSERT_TRUE(waitForAnswered(answeredBefore + 1));
    // Past the held half second, so the load-more answer can arrive.
    advance(late.delaySeconds + 0.05);
    ASSERT_TRUE(waitUntil([&] { return !weibo->loadMoreFooter()->isRefreshing(); }));
    advance(0.5);
    EXPECT_EQ(weibo->cellCount(), 15);
    // The page number moves to 2 even though page 2 was empty.
    EXPECT_EQ(weibo->indexPage(), 2u);
    EXPECT_TRUE(weibo->loadMoreFooter()->isFooterHidden()) << "15 posts < 2 pages of 15";
    // The empty page leaves the list scrolled back to its top.
    EXPECT_DOUBLE_EQ(weibo->pgmWeiboTabView()->contentOffset().y(), weibo->pgmWeiboTabView()->minimumOffset().y());
    const auto asked = server.requestsFor(QStringLiteral("pgm_weibo"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("pn")), QStringLiteral("2"));
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("pid")), QString::number(kProgramme));
}

// A first page shorter than the view shows the whole footer without a scroll (and the wheel
// cannot move such a list): the next page is asked for once the refresh is over, no drag needed,
// and the pages after it as long as the footer stays in view with more to load.
TEST_F(ProgramWeiboTest, AFirstPageThatFitsTheViewLoadsTheNextWithoutAScroll)
{
    // The first page of 2 fits the view; page 2 brings 15 more, and page 3 waits for a drag.
    servePages({2, 15, 1});
    auto* weibo = showPage();
    refresh(weibo, 2);
    TableView* list = weibo->pgmWeiboTabView();
    ASSERT_LT(list->contentSize().height() + LoadMoreFooter::kHeight, list->bounds().height()) << "the first page does not fit";
    // 17 rows is the 2 of page 1 plus the 15 of page 2, asked for with no drag.
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 17; })) << "the next page was not asked for: " << weibo->cellCount();
    advance(0.5);
    const auto asked = server.requestsFor(QStringLiteral("pgm_weibo"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("pn")), QStringLiteral("2"));
    EXPECT_FALSE(weibo->loadMoreFooter()->isRefreshing());
    EXPECT_EQ(weibo->indexPage(), 2u) << "a page that ran past the view asked for more by itself";
    // Row 16 is post 16, the last of page 2, since numbering runs on across pages.
    EXPECT_EQ(weibo->cellAt(16)->textLabelView()->text(), QStringLiteral("第16条微博"));
}

// A post is text to read: a drag along it selects and Ctrl+C copies the selection to the
// desktop's clipboard; a drag up or down over it still moves the list (the tests above).
TEST_F(ProgramWeiboTest, APostsTextIsSelectedByADragAlongItAndCopiedWithCtrlC)
{
    servePages({3});
    auto* weibo = showPage();
    refresh(weibo, 3);
    WeiBoTabCell* cell = weibo->cellAt(0);
    ASSERT_TRUE(cell);
    Label* text = cell->textLabelView();
    ASSERT_TRUE(text && text->isVisible());
    const QString whole = text->text();
    // The first post of the served page.
    ASSERT_EQ(whole, QStringLiteral("第0条微博"));
    // The label's rectangle in window coordinates, where the driver's drags are placed.
    const QRectF onScreen(text->mapTo(window(), QPointF(0, 0)), text->size());
    // A point no lower than 8 into the label, so the drag stays on its first line.
    const qreal line = onScreen.top() + std::min<qreal>(onScreen.height() / 2, 8);
    // Cleared first so a text left there earlier cannot pass for a copy.
    QGuiApplication::clipboard()->clear();

    // A sideways drag over the whole width, released after a rest, selects all of the text.
    driver().drag(QPointF(onScreen.left() + 1, line), QPointF(onScreen.right() - 1, line), 10, corvex::test::DragRelease::AfterRest);
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);

    // Width of the first two characters in the label's font; a drag ending one point past it
    // selects just those two.
    const qreal firstTwo = QFontMetricsF(text->font()).horizontalAdvance(whole.left(2));
    driver().drag(QPointF(onScreen.left() + 1, line), QPointF(onScreen.left() + firstTwo + 1, line), 10,
                  corvex::test::DragRelease::AfterRest);
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.left(2));
}

TEST_F(ProgramWeiboTest, TheStandInsTwentyPostsComeInTwoPagesAndAShortPageHidesTheFooter)
{
    // No servePages: the server's own sample of 20 posts answers, 15 on page 1 and the other 5 on
    // page 2.
    auto* weibo = showPage();
    refresh(weibo, 15);
    loadMore(weibo);
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 20; }));
    // A page shorter than 15 hides the footer.
    EXPECT_TRUE(weibo->loadMoreFooter()->isFooterHidden());
    // Every row shows its own post.
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(weibo->cellAt(row)->row(), quint64(row));
    // Different texts at rows 0 and 15 show the second page's rows carry their own posts.
    EXPECT_NE(weibo->cellAt(0)->textLabelView()->text(), weibo->cellAt(15)->textLabelView()->text());
    EXPECT_EQ(weibo->marrWeiboLists()->size(), 20);
}

TEST_F(ProgramWeiboTest, AFailedLoadMoreAsksForTheSamePageAgain)
{
    servePages({15, 15, 3});
    auto* weibo = showPage();
    refresh(weibo, 15);
    StandInSwitches failing;
    // Every "pgm_weibo" answer fails with status 500 until the switches are cleared.
    failing.status = 500;
    server.setSwitches(QStringLiteral("pgm_weibo"), failing);
    loadMore(weibo);
    ASSERT_TRUE(waitUntil([&] { return !weibo->loadMoreFooter()->isRefreshing(); }));
    // The page number stays at 1, so the next drag asks for page 2 again.
    EXPECT_EQ(weibo->indexPage(), 1u);
    EXPECT_EQ(weibo->cellCount(), 15);
    // The footer stays, so the load can be tried again.
    EXPECT_FALSE(weibo->loadMoreFooter()->isFooterHidden());

    server.clearSwitches();
    loadMore(weibo);
    // 30 rows: the first 15 and page 2's 15.
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 30; }));
    EXPECT_EQ(server.requestsFor(QStringLiteral("pgm_weibo")).last().queryValue(QStringLiteral("pn")), QStringLiteral("2"));
}

TEST_F(ProgramWeiboTest, AnAnswerDelayedThreeSecondsIsShownWhenItArrives)
{
    StandInSwitches slow;
    slow.delaySeconds = 3.0;
    server.setSwitches(QStringLiteral("pgm_weibo"), slow);
    auto* weibo = showPage();
    pullToRefresh(weibo);
    // Waits until the held request has passed the challenge before the clock moves, so the 3
    // seconds count from there.
    ASSERT_TRUE(waitForAnswered(1));
    // Half a second short of the delay: nothing shown yet and no conclusion drawn.
    advance(2.5);
    EXPECT_EQ(weibo->cellCount(), 0);
    EXPECT_TRUE(weibo->lblNoDatas()->isHidden()) << "nothing is concluded before the answer";
    EXPECT_TRUE(weibo->refreshHeader()->isRefreshing());
    // Now past the 3 seconds, so the answer arrives.
    advance(1.0);
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 15; }));
    EXPECT_FALSE(weibo->refreshHeader()->isRefreshing());
    EXPECT_TRUE(weibo->lblNoDatas()->isHidden());
}

TEST_F(ProgramWeiboTest, AnEmptyOrFailedFirstPageShowsTheNoPostsLabel)
{
    servePages({});
    auto* weibo = showPage();
    refresh(weibo, 0);
    EXPECT_FALSE(weibo->lblNoDatas()->isHidden());
    // The label shows the controller's kNoDatas text.
    EXPECT_EQ(weibo->lblNoDatas()->text(), QString::fromUtf8(ProgramWeiboViewController::kNoDatas));
}

TEST_F(ProgramWeiboTest, ARefreshDropsTheAnswerOfAnEarlierLoadMore)
{
    servePages({15, 15});
    auto* weibo = showPage();
    refresh(weibo, 15);
    StandInSwitches slow;
    slow.delaySeconds = 3.0;
    server.setSwitches(QStringLiteral("pgm_weibo"), slow);
    loadMore(weibo);
    // The second answered request is the load-more, now held for 3 seconds.
    ASSERT_TRUE(waitForAnswered(2));
    // The refresh after this is answered at once.
    server.clearSwitches();
    pullToRefresh(weibo);
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 15 && weibo->marrWeiboLists()->size() == 15; }));
    // Past the held answer of the earlier load-more, so it arrives after the new page 1.
    advance(3.5);
    corvex::test::processEvents(200);
    EXPECT_EQ(weibo->marrWeiboLists()->size(), 15) << "page 2 of the old list must not join the new one";
    // The page number went back to 1 with the refresh.
    EXPECT_EQ(weibo->indexPage(), 1u);
}

TEST_F(ProgramWeiboTest, AThumbnailOpensTheViewerWithTheFirstFullSizePicture)
{
    auto* weibo = showPage();
    refresh(weibo, 15);
    WeiBoTabCell* cell = weibo->cellAt(0); // the sample's first post has pictures
    ASSERT_TRUE(cell->photoImageView());
    ASSERT_TRUE(driver().tap(cell->photoImageView()));
    advance(1.0);
    // The viewer is presented on the root controller.
    auto* viewer = qobject_cast<MediaImagesViewController*>(window()->rootViewController()->presentedViewController());
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->imageView());
    // The viewer shows the post's first full-size picture.
    EXPECT_EQ(viewer->imageView()->imageUrl().path(), QStringLiteral("/static/news/30101.png"));
    // 320 x 240 across 375 points: 281.25 high, centred on the 667-point screen.
    EXPECT_EQ(viewer->imageView()->frame(), QRectF(0, (667 - 281.25) / 2, 375, 281.25));
    corvex::test::grabPng(window(), QStringLiteral("MediaImagesViewController"));
    // A tap on the viewer's scroll view closes it again.
    ASSERT_TRUE(driver().tap(viewer->mainScrollView()));
    advance(1.0);
    EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);
}

// The picture viewer closes as a tap on the picture closes it: by Escape or the mouse's back
// button too, one step back, leaving the page under it where it was (a page pushed on a stack
// here, which a way back past the viewer would leave); a second press while it closes is no step.
enum class CloseBy { Tap, Escape, MouseBack, EscapeTwice };

struct ViewerCloseCase {
    const char* name;
    CloseBy by;
};

class WeiboViewerClose : public ProgramWeiboTest, public ::testing::WithParamInterface<ViewerCloseCase> {};

TEST_P(WeiboViewerClose, LeavesThePageUnderIt)
{
    // A base controller under the page, so a way back past the viewer would pop the page and show
    // up below.
    auto* navigation = new NavigationController(new ViewController);
    window()->setRootViewController(navigation);
    auto* page = new ViewController();
    navigation->pushViewController(page, false);
    // Lets the push animation end first.
    advance(0.5);
    auto* weibo = new ProgramWeiboViewController(0, page);
    page->addChildViewController(weibo);
    weibo->setPid(kProgramme);
    weibo->setParentVC(page);
    page->view()->addSubview(weibo->view());
    weibo->view()->setFrame(page->view()->bounds());
    weibo->view()->setHidden(false);
    corvex::test::processEvents();
    refresh(weibo, 15);
    ASSERT_TRUE(weibo->cellAt(0) && weibo->cellAt(0)->photoImageView());
    ASSERT_TRUE(driver().tap(weibo->cellAt(0)->photoImageView()));
    advance(1.0);
    // QPointer reads null once the viewer is deleted, rather than left dangling.
    const QPointer<MediaImagesViewController> viewer = qobject_cast<MediaImagesViewController*>(window()->topViewController());
    ASSERT_TRUE(viewer) << "the thumbnail opened no viewer";

    switch (GetParam().by) {
    case CloseBy::Tap:
        ASSERT_TRUE(driver().tap(viewer->mainScrollView()));
        break;
    case CloseBy::Escape:
        driver().pressKey(Qt::Key_Escape);
        break;
    case CloseBy::MouseBack:
        driver().pressMouseBackButton();
        break;
    case CloseBy::EscapeTwice:
        driver().pressKey(Qt::Key_Escape);
        // The second Escape comes 0.1 seconds in, while the first close is still running.
        advance(0.1);
        driver().pressKey(Qt::Key_Escape);
        break;
    }
    // Time for the close animation to end.
    advance(1.5);
    EXPECT_TRUE(window()->presentedViewControllers().isEmpty()) << "the viewer stayed";
    EXPECT_EQ(navigation->topViewController(), page) << "the way back went past the viewer";
    // The status bar is expected to be showing once the viewer is gone.
    EXPECT_FALSE(Application::shared().isStatusBarHidden());
}

INSTANTIATE_TEST_SUITE_P(Ways, WeiboViewerClose,
                         ::testing::Values(ViewerCloseCase{"Tap", CloseBy::Tap}, ViewerCloseCase{"Escape", CloseBy::Escape},
                                           ViewerCloseCase{"MouseBackButton", CloseBy::MouseBack},
                                           ViewerCloseCase{"EscapeTwiceWhileItCloses", CloseBy::EscapeTwice}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramWeiboTest, AThumbnailTapDuringARefreshIsIgnored)
{
    auto* weibo = showPage();
    refresh(weibo, 15);
    StandInSwitches slow;
    slow.delaySeconds = 3.0;
    // Holds the next answer, the refresh below, for 3 seconds.
    server.setSwitches(QStringLiteral("pgm_weibo"), slow);
    pullToRefresh(weibo);
    // Answer 2 is the held refresh, counted once it passed the challenge.
    ASSERT_TRUE(waitForAnswered(2));
    // The refresh has emptied the post list while the old rows still show.
    EXPECT_TRUE(weibo->marrWeiboLists()->isEmpty());
    ASSERT_TRUE(weibo->cellAt(0)); // the old row still shows
    ASSERT_TRUE(weibo->cellAt(0)->photoImageView());
    ASSERT_TRUE(driver().tap(weibo->cellAt(0)->photoImageView()));
    advance(1.0);
    // A tap on a row whose post was dropped opens nothing.
    EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr);
}

// With the server away the page says the posts could not be loaded and offers to load them
// again, never that there are none; an empty list offers no load-more.
TEST_F(ProgramWeiboTest, AFailedFirstPageSaysSoAndReloadsWhenAsked)
{
    // Every answer is status 500 with an empty JSON object.
    server.setOperation(QStringLiteral("pgm_weibo"),
                        [](const StandInRequest&) { return StandInResponse::json(QByteArrayLiteral("{}"), 500); });
    auto* weibo = showPage();
    pullToRefresh(weibo);
    ASSERT_TRUE(waitUntil([&] { return weibo->failureNotice() && weibo->failureNotice()->isVisible(); }));
    advance(ProgramWeiboViewController::kRefreshMinimum);
    EXPECT_EQ(weibo->failureNotice()->messageLabel()->text(), QStringLiteral("加载失败"));
    // A failure must not show the no-posts label.
    EXPECT_TRUE(weibo->lblNoDatas()->isHidden()) << "a failure passes for an empty list";
    EXPECT_FALSE(driver().findByText(QStringLiteral("暂无相关微博")));
    // The footer's idle title must not be on the screen either.
    EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle)));
    corvex::test::grabPng(window(), QStringLiteral("ProgramWeiboViewController_failed"));

    // Good pages from now on, so the notice's button can reload.
    servePages({15});
    ASSERT_TRUE(weibo->failureNotice()->actionButton());
    // The notice's button asks for page 1 again.
    ASSERT_TRUE(driver().tap(weibo->failureNotice()->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return weibo->cellCount() == 15; }));
    advance(ProgramWeiboViewController::kRefreshMinimum);
    EXPECT_FALSE(weibo->failureNotice()->isVisible());
    // With a page in hand the footer offers more again.
    EXPECT_FALSE(weibo->loadMoreFooter()->isFooterHidden());
}

TEST_F(ProgramWeiboTest, AnEmptyListSaysThereAreNoPostsAndOffersNoLoadMore)
{
    servePages({});
    auto* weibo = showPage();
    // Before any page arrives the footer does not show its idle title.
    EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle))) << "before any page";
    refresh(weibo, 0);
    EXPECT_TRUE(weibo->lblNoDatas()->isVisible());
    EXPECT_FALSE(weibo->failureNotice()->isVisible());
    EXPECT_TRUE(weibo->loadMoreFooter()->isFooterHidden());
    EXPECT_FALSE(driver().findByText(QString::fromUtf8(LoadMoreFooter::kIdleTitle)));
}

// The stand-in's posts carry a link's markup: a bullet shows its words, as the list does.
TEST_F(ProgramWeiboTest, BulletCommentsOfTheStandInsPostsShowNoMarkup)
{
    auto* weibo = showPage();
    refresh(weibo, 15);
    // The notification with "isBarrage" true switches the page from the list to bullet comments.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(ProgramWeiboViewController::kBarrageNotification),
                                                             QVariant(), {{QStringLiteral("isBarrage"), true}});
    const auto layers = weibo->subTitles();
    // Seven bullet lines run at once.
    ASSERT_EQ(layers.size(), 7);
    QStringList texts;
    for (Label* layer : layers) {
        texts << layer->text();
        EXPECT_FALSE(layer->text().contains(QLatin1Char('<'))) << layer->text().toStdString();
        EXPECT_FALSE(layer->text().contains(QStringLiteral("href"))) << layer->text().toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("飞花令环节紧张刺激，百人团的选手们都好厉害，期待下一期！"))) << texts.join(u'|').toStdString();
    // Switched off so no animation runs past the test.
    weibo->switchWeiboListsOrAnimationBarrage(false);
}

TEST_F(ProgramWeiboTest, BulletCommentsRunSevenLinesAcrossTheViewAndStopWhenSwitchedOff)
{
    auto* weibo = showPage();
    // The page's own list: posts appended here are the page's posts, with no server answer.
    auto list = weibo->marrWeiboLists();
    for (int i = 0; i < 10; ++i)
        list->append(post(QStringLiteral("#话题#第%1条弹幕").arg(i)));
    // One text wider than the view.
    (*list)[3] = post(QString(40, QChar(0x5F88)));
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(ProgramWeiboViewController::kBarrageNotification),
                                                             QVariant(), {{QStringLiteral("isBarrage"), true}});
    // The list of rows is hidden while bullets run.
    EXPECT_TRUE(weibo->pgmWeiboTabView()->isHidden());
    const auto layers = weibo->subTitles();
    ASSERT_EQ(layers.size(), 7);
    const auto animations = weibo->barrageAnimations();
    for (int i = 0; i < 7; ++i) {
        // Line i sits 10 + 40 i from the top, 40 high, so the seven lines fill 10 to 290.
        EXPECT_DOUBLE_EQ(layers[i]->frame().top(), 10 + 40 * i) << i;
        EXPECT_DOUBLE_EQ(layers[i]->frame().height(), 40);
        // Each line shows its post's text with clearTopicString applied, here without the "#话题#"
        // part.
        EXPECT_EQ(layers[i]->text(), ProgramWeiboViewController::clearTopicString(list->at(i)->topic_text));
        const qreal w = layers[i]->frame().width();
        // Each line's time comes from calcDuration with its own width.
        EXPECT_DOUBLE_EQ(animations[i]->duration(), ProgramWeiboViewController::calcDuration(w, kScreenWidth)) << i;
        // It starts just beyond the right edge.
        EXPECT_NEAR(layers[i]->frame().left(), kScreenWidth, 0.5) << i;
    }
    // The fourth line carries the 40-character text, wider than the view.
    EXPECT_GT(layers[3]->frame().width(), kScreenWidth);
    EXPECT_GT(animations[3]->duration(), 10.0);
    EXPECT_DOUBLE_EQ(animations[0]->duration(), 10.0);

    // Half way a 10-second line has crossed half of W + w.
    advance(5.0);
    const qreal w0 = layers[0]->frame().width();
    // The centre starts at W + w/2 and ends at -w/2, so half way it sits at their mean, W/2,
    // whatever the width.
    EXPECT_NEAR(layers[0]->center().x(), (kScreenWidth + w0 / 2 + -w0 / 2) / 2, 2.0);
    // Lines that crossed are removed; the wide one still runs.
    advance(5.1);
    // After 10.1 seconds only the wide line, with more than 10 seconds, is left.
    EXPECT_EQ(weibo->subTitles().size(), 1);

    weibo->switchWeiboListsOrAnimationBarrage(false);
    EXPECT_TRUE(weibo->subTitles().isEmpty());
    EXPECT_FALSE(weibo->pgmWeiboTabView()->isHidden());
    // Switched back, the list restarts from page 1.
    EXPECT_EQ(weibo->indexPage(), 1u);
    EXPECT_EQ(weibo->cellCount(), 10) << "the posts in hand get their rows";
    corvex::test::processEvents();
    // No view named for bullets is left among the page's subviews.
    for (View* child : weibo->view()->subviews())
        EXPECT_FALSE(child->name().startsWith(QLatin1String("barrage"))) << qPrintable(child->name());
}

TEST_F(ProgramWeiboTest, RemovingThePostsEmptiesTheSharedListTheRowsAndTheBullets)
{
    auto* weibo = showPage();
    // A list held by the test and by the page alike, so the test can see what removal does to it.
    auto programmeList = std::make_shared<ProgramWeiboViewController::WeiboList>();
    weibo->setMarrWeiboLists(programmeList);
    for (int i = 0; i < 3; ++i)
        programmeList->append(post(QStringLiteral("文字%1").arg(i)));
    // Rows are made from the posts already in the list.
    weibo->reloadPgmWeiboLists();
    EXPECT_EQ(weibo->cellCount(), 3);
    // Turned on directly, with no notification: three posts give three lines.
    weibo->switchWeiboListsOrAnimationBarrage(true);
    ASSERT_EQ(weibo->subTitles().size(), 3);
    // Removal empties the shared list itself, then the rows and the bullet lines.
    weibo->removeWeibosInfos();
    EXPECT_TRUE(programmeList->isEmpty());
    EXPECT_EQ(weibo->cellCount(), 0);
    EXPECT_TRUE(weibo->subTitles().isEmpty());
}

struct TopicCase {
    const char* name;
    const char* text;
    const char* cleared;
};

class ClearTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(ClearTopicTest, LeavesWhatABulletShows)
{
    EXPECT_EQ(ProgramWeiboViewController::clearTopicString(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().cleared));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClearTopicTest,
    ::testing::Values(TopicCase{"TopicBracketsAndLink", "#话题#正文【括号】尾 http://x", "正文尾 "},
                      TopicCase{"HttpsLinkKept", "看直播 https://a.cn/x", "看直播 https://a.cn/x"},
                      TopicCase{"UpperCaseLink", "结尾HTTP://A.CN 后面", "结尾"},
                      TopicCase{"FullWidthParentheses", "（视频）春运开始", "春运开始"},
                      TopicCase{"TagsT", "<T>标签</T>内容", "内容"},
                      TopicCase{"TwoTopics", "#一#中间#二#", "中间"},
                      TopicCase{"PlainText", "今晚的节目太精彩了", "今晚的节目太精彩了"},
                      TopicCase{"LinkMarkup", "好看<a href=\"http://weibo.com/t\">#诗词#</a>期待", "好看期待"},
                      TopicCase{"LinkWords", "看<a href=\"http://x\">这里</a>！", "看这里！"},
                      TopicCase{"CutOffTag", "结尾<a href=\"", "结尾"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DurationCase {
    const char* name;
    qreal w;
    double seconds;
};

class BarrageDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(BarrageDurationTest, TenSecondsOrLongerForTextsWiderThanTheView)
{
    EXPECT_NEAR(ProgramWeiboViewController::calcDuration(GetParam().w, kScreenWidth), GetParam().seconds, 1e-9);
}

// Texts up to the view's width take the 10-second floor; 1.5 widths take 10 + 10/3 seconds and 2
// widths 15.
INSTANTIATE_TEST_SUITE_P(Widths, BarrageDurationTest,
                         ::testing::Values(DurationCase{"Narrow", 100, 10.0}, DurationCase{"AsWide", 375, 10.0},
                                           DurationCase{"OneAndAHalf", 562.5, 10.0 + 10.0 / 3.0},
                                           DurationCase{"Double", 750, 15.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeCase {
    const char* name;
    const char* time;
    const char* shortTime;
};

class ShortTopicTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ShortTopicTimeTest, DropsTheFirstFiveCharacters)
{
    ProgramWeiBo weibo;
    weibo.parseWeiboForWeiboInfos(QJsonObject{{QStringLiteral("topic_time"), QString::fromUtf8(GetParam().time)}});
    EXPECT_EQ(weibo.short_topic_time, QString::fromUtf8(GetParam().shortTime));
}

// Traced: "2016-05-12 20:00" loses "2016-" and gives "05-12 20:00"; five characters or fewer give
// an empty string, and six keep the last one.
INSTANTIATE_TEST_SUITE_P(Times, ShortTopicTimeTest,
                         ::testing::Values(TimeCase{"DateAndTime", "2016-05-12 20:00", "05-12 20:00"},
                                           TimeCase{"FiveCharacters", "20:00", ""}, TimeCase{"SixCharacters", "120:00", "0"},
                                           TimeCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramWeiBoParse, ReadsThePostAndItsRepostOnlyWhenOneIsThere)
{
    // This repost gives its type as the string "2".
    const QJsonObject repost{{QStringLiteral("topic_id"), QStringLiteral("1")},
                             {QStringLiteral("topic_text"), QStringLiteral("原文")},
                             {QStringLiteral("topic_name"), QStringLiteral("央视综艺")},
                             {QStringLiteral("topic_type"), QStringLiteral("2")}};
    ProgramWeiBo weibo;
    // topic_uid comes as a number and is kept as the text "1800037"; type "1" is read as
    // kTencentWeibo.
    weibo.parseWeiboForWeiboInfos(QJsonObject{{QStringLiteral("topic_uid"), 1800037},
                                              {QStringLiteral("topic_type"), QStringLiteral("1")},
                                              {QStringLiteral("original_pic"), QStringLiteral("a,b")},
                                              {QStringLiteral("retweeted_status"), repost}});
    EXPECT_EQ(weibo.topic_user_id, QStringLiteral("1800037"));
    EXPECT_EQ(weibo.topic_type, ProgramWeiBo::kTencentWeibo);
    // A non-empty "retweeted_status" marks the post as having an original and fills the original's
    // fields.
    EXPECT_TRUE(weibo.isHaveOriginal);
    EXPECT_EQ(weibo.original_text, QStringLiteral("原文"));
    EXPECT_EQ(weibo.original_type, ProgramWeiBo::kSinaWeibo);
    EXPECT_EQ(weibo.original_user_name, QStringLiteral("央视综艺"));

    ProgramWeiBo plain;
    // An empty "retweeted_status" object counts as no repost.
    plain.parseWeiboForWeiboInfos(QJsonObject{{QStringLiteral("retweeted_status"), QJsonObject()}});
    EXPECT_FALSE(plain.isHaveOriginal);
    EXPECT_TRUE(plain.original_text.isEmpty());
}

struct HtmlCase {
    const char* name;
    const char* html;
    const char* text;
};

class FilterHtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(FilterHtmlTest, StripsEveryTag)
{
    EXPECT_EQ(WeiBoTabCell::filterHTML(QString::fromUtf8(GetParam().html)), QString::fromUtf8(GetParam().text));
}

// Each tag goes and the text inside it stays; a "<" with no closing ">" is kept as text.
INSTANTIATE_TEST_SUITE_P(Texts, FilterHtmlTest,
                         ::testing::Values(HtmlCase{"Nested", "<p>原微博：<b>不见不散</b>！</p>", "原微博：不见不散！"},
                                           HtmlCase{"LinkKeepsItsText", "<a href=\"http://weibo.com/t\">#话题#</a>正文", "#话题#正文"},
                                           HtmlCase{"NoTags", "#话题#正文 http://x", "#话题#正文 http://x"},
                                           HtmlCase{"UnclosedBracket", "a < b", "a < b"},
                                           HtmlCase{"RepeatedTag", "<br>一<br>二", "一二"}),
                         [](const auto& info) { return std::string(info.param.name); });

class WeiboCellTest : public corvex::test::NewsScreenFixture {};

TEST_F(WeiboCellTest, AnAuthorWithoutDataShowsNoPictureAndNoSourceLogo)
{
    WeiBoTabCell cell;
    // A post whose author is WeiBoTabCell::kNoAuthor hides both the picture and the source logo.
    cell.reloadWeiboInfosView(*post(QStringLiteral("文字"), QString::fromUtf8(WeiBoTabCell::kNoAuthor)));
    EXPECT_TRUE(cell.userImageView()->isHidden());
    EXPECT_TRUE(cell.sourceLogoView()->isHidden());
    // Filling the same cell with an ordinary author shows them again.
    cell.reloadWeiboInfosView(*post(QStringLiteral("文字")));
    EXPECT_FALSE(cell.userImageView()->isHidden());
    EXPECT_FALSE(cell.sourceLogoView()->isHidden());
    EXPECT_EQ(cell.sourceLogoView()->imageName(), QString::fromLatin1(WeiBoTabCell::kSinaLogo));
}

TEST_F(WeiboCellTest, HeightFollowsTextThumbnailAndRepost)
{
    WeiBoTabCell cell;
    ProgramWeiBo bare;
    // Only an author name: no text, picture or repost.
    bare.parseWeiboForWeiboInfos(QJsonObject{{QStringLiteral("topic_name"), QStringLiteral("甲")}});
    cell.reloadWeiboInfosView(bare);
    EXPECT_DOUBLE_EQ(cell.height(), 40) << "no text: 30, and 10 below";
    // No thumbnail view exists at all without a thumbnail.
    EXPECT_FALSE(cell.photoImageView());

    ProgramWeiBo full;
    full.parseWeiboForWeiboInfos(QJsonObject{
        {QStringLiteral("topic_text"), QStringLiteral("<b>一行</b>")},
        {QStringLiteral("thumbnail_pic"), server.baseUrl() + QStringLiteral("/static/news/30101.png")},
        {QStringLiteral("retweeted_status"), QJsonObject{{QStringLiteral("topic_text"), QStringLiteral("原文")}}}});
    cell.reloadWeiboInfosView(full);
    const qreal textHeight = cell.textLabelView()->frame().height();
    const qreal repostHeight = cell.originalView()->frame().height();
    ASSERT_TRUE(cell.photoImageView());
    EXPECT_EQ(cell.textLabelView()->text(), QStringLiteral("一行"));
    // The thumbnail starts 5 below the text, which starts 30 from the top.
    EXPECT_DOUBLE_EQ(cell.photoImageView()->frame().top(), textHeight + 30 + 5);
    // The loaded thumbnail (320 x 240) keeps its proportions at 100 high.
    EXPECT_NEAR(cell.photoImageView()->frame().width(), 100 * 320.0 / 240.0, 0.5);
    // The repost box starts right under the 100-high thumbnail.
    EXPECT_DOUBLE_EQ(cell.originalView()->frame().top(), textHeight + 30 + 5 + 100);
    // The cell ends 10 below the repost box.
    EXPECT_DOUBLE_EQ(cell.height(), textHeight + 30 + 5 + 100 + repostHeight + 10);

    // Filled again without them, the thumbnail and the repost box go.
    cell.reloadWeiboInfosView(bare);
    // A refill without thumbnail or repost removes both views.
    EXPECT_FALSE(cell.photoImageView());
    EXPECT_FALSE(cell.originalView());
}

TEST(MediaImagesFrame, FullWidthCentredWhenShorterThanTheScreen)
{
    const QSizeF screen(375, 667);
    // 750 x 500 scaled to the 375 width is 250 high, placed (667 - 250) / 2 = 208.5 from the top.
    EXPECT_EQ(MediaImagesViewController::imageViewFrameWithImage(QSizeF(750, 500), screen), QRectF(0, (667 - 250) / 2.0, 375, 250));
    // 300 x 900 scaled is 1125 high, taller than the screen, so it starts at the top.
    EXPECT_EQ(MediaImagesViewController::imageViewFrameWithImage(QSizeF(300, 900), screen), QRectF(0, 0, 375, 1125));
}

TEST_F(ProgramWeiboTest, ShowsTheSamplePosts)
{
    auto* weibo = showPage();
    refresh(weibo, 15);
    // Time for the avatar and source logo pictures to load before the screenshot.
    advance(1.0);
    corvex::test::grabPng(window(), QStringLiteral("ProgramWeiboViewController"));
    EXPECT_FALSE(weibo->cellAt(0)->userImageView()->image().isNull());
    EXPECT_FALSE(weibo->cellAt(0)->sourceLogoView()->image().isNull());
}

// A drag up or a swipe that starts on a post's thumbnail scrolls the list (the drag) and opens no
// picture viewer; a tap on the same thumbnail still opens it.
struct WeiboDragRow {
    const char* name;
    corvex::test::ButtonGesture gesture;
};

class WeiboDragFromThumbnail : public ProgramWeiboTest, public ::testing::WithParamInterface<WeiboDragRow> {};

TEST_P(WeiboDragFromThumbnail, ScrollsAndOnlyATapOpensTheViewer)
{
    const corvex::test::ButtonGesture gesture = GetParam().gesture;
    auto* weibo = showPage();
    refresh(weibo, 15);
    advance(1.0);
    WeiBoTabCell* cell = weibo->cellAt(0); // the sample's first post has pictures
    ASSERT_TRUE(cell && cell->photoImageView());
    // The thumbnail and the list that should scroll under it; the third member is left null.
    const corvex::test::ButtonInView target{cell->photoImageView(), corvex::test::listToScroll(weibo->pgmWeiboTabView()), nullptr};
    // The list is found only when it can scroll.
    ASSERT_TRUE(target.list) << "fifteen posts fill more than the window";
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, gesture);
    // Checks that the thumbnail's tap action fired only for the tap.
    corvex::test::expectOnlyATapFires(target, gesture, outcome);
    advance(1.0);
    // The viewer is open only if the gesture was a tap.
    const bool opened = qobject_cast<MediaImagesViewController*>(window()->rootViewController()->presentedViewController());
    EXPECT_EQ(opened, gesture == corvex::test::ButtonGesture::Tap);
}

INSTANTIATE_TEST_SUITE_P(Gestures, WeiboDragFromThumbnail,
                         ::testing::Values(WeiboDragRow{"ThumbnailDragUp", corvex::test::ButtonGesture::DragUp},
                                           WeiboDragRow{"ThumbnailSwipeLeft", corvex::test::ButtonGesture::SwipeLeft},
                                           WeiboDragRow{"ThumbnailTap", corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
