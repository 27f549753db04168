#include "news/list/NewsListViewController.h"
#include "news/list/NewsTopicViewController.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/news/NewsTestSupport.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

constexpr quint64 kTenItemTopic = 7;   // the stand-in's topic of 10 items
constexpr quint64 kSevenItemTopic = 8; // and its topic of 7

// A news entry marked as a topic whose title the share repeats after "专题：". Without a thumb, the
// share uses the fallback icon at once.
NewsModel topicItem(quint64 topicId, const QString& thumb = QString())
{
    NewsModel news;
    news.newsId = 30104;
    news.title = QStringLiteral("跨年晚会节目单大盘点");
    news.thumb = thumb;
    news.isTopic = true;
    news.topicId = topicId;
    return news;
}

int rowsOf(const NewsTopicViewController* screen)
{
    return screen->tableView()->numberOfRows(0);
}

// One call of pageAfterAnswer: the page held before, the page the answer reports (kNoMorePages
// when the load failed), the items held after it, and the page expected.
struct PageCase {
    const char* name;
    int page;
    int answeredPage;
    qsizetype itemCount;
    int expected;
};

class NewsTopicPageRule : public ::testing::TestWithParam<PageCase> {};

TEST_P(NewsTopicPageRule, EndsUnlessTheItemsFillWholePages)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(NewsTopicViewController::pageAfterAnswer(c.page, c.answeredPage, c.itemCount), c.expected);
}

// page() reports this once a topic has ended or its load has failed.
constexpr int kEnd = NewsTopicViewController::kNoMorePages;

// In these cases, 10 or 20 items keep the answered page, while 7 or 17 end the topic. A failed
// answer ends it whatever the count, so an empty page two after ten items still stays open.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewsTopicPageRule,
    ::testing::Values(PageCase{"FirstAnswerOfTenBecomesPageOne", 0, 1, 10, 1},
                      PageCase{"FirstAnswerOfSevenEnds", 0, 1, 7, kEnd},
                      PageCase{"EmptyPageTwoAfterTenStaysOpen", 2, 2, 10, 2},
                      PageCase{"SecondFullPageStaysOpen", 2, 2, 20, 2},
                      PageCase{"ShortSecondPageEnds", 2, 2, 17, kEnd},
                      PageCase{"FailedLoadMoreEnds", 2, kEnd, 10, kEnd},
                      PageCase{"FailedFirstLoadEnds", 0, kEnd, 0, kEnd}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(NewsTopicHeader, BannerIsScaledToWidth320)
{
    // The width becomes 320 and the height keeps the ratio: 640x320 halves to 320x160, 1000x333
    // gives 0.32 * 333 = 106.56, and a 320-wide picture is unchanged.
    EXPECT_EQ(NewsTopicViewController::headerSizeFor(QSize(640, 320)), QSizeF(320, 160));
    EXPECT_EQ(NewsTopicViewController::headerSizeFor(QSize(320, 240)), QSizeF(320, 240));
    EXPECT_EQ(NewsTopicViewController::headerSizeFor(QSize(1000, 333)), QSizeF(320, 320.0 / 1000 * 333));
    EXPECT_TRUE(NewsTopicViewController::headerSizeFor(QSize()).isEmpty()) << "no picture, no header";
}

// Answers the load of a picture only when the test says so.
class HeldPictureLoader final : public ImageUrlLoader {
public:
    // Only records the address and keeps the completion; nothing is answered until answer() is
    // called.
    void loadImage(const QUrl& url, QObject*, Completion done) override
    {
        requested.append(url.toString());
        m_waiting.append(std::move(done));
    }
    void answer(const QImage& image)
    {
        // The queue is taken out before the calls, so a completion that asks for another picture
        // queues it for the next answer() instead of growing the list being walked.
        const QList<Completion> waiting = std::exchange(m_waiting, {});
        for (const Completion& done : waiting)
            done(image);
    }
    QStringList requested;

private:
    QList<Completion> m_waiting;
};

// The topic page over the stand-in's own topics.
class NewsTopicStandInTest : public corvex::test::NewsScreenFixture {
protected:
    // The readiness check reads rows only once tableView() is non-null, and it waits for exactly
    // expectedRows rows.
    NewsTopicViewController* showTopic(const NewsModel& news, int expectedRows)
    {
        auto* screen = new NewsTopicViewController(news);
        show(screen, [&] { return screen->tableView() && rowsOf(screen) == expectedRows; });
        return screen;
    }

    // The topic requests the stand-in answered: the first try of a session is challenged for
    // the credential and sent again with it.
    [[nodiscard]] QList<StandInRequest> topicRequests() const
    {
        QList<StandInRequest> answered;
        for (const StandInRequest& request : server.requestsFor(QStringLiteral("news_topics"))) {
            if (!request.header("authorization").isEmpty())
                answered.append(request);
        }
        return answered;
    }
};

TEST_F(NewsTopicStandInTest, TenItemsKeepLoadMoreOpenAndAnEmptyPageTwoKeepsItOpen)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    // The first request asks pn=1 with ps=10. Ten items fill that page, so page() becomes 1 and
    // the footer stays shown.
    EXPECT_EQ(topicRequests().last().rawQuery, "m=live&c=news_topics&id=7&pn=1&ps=10");
    EXPECT_EQ(screen->page(), 1);
    EXPECT_FALSE(screen->loadMoreFooter()->isFooterHidden());
    EXPECT_EQ(screen->refreshHeader()->tag(), NewsTopicViewController::kRefreshHeaderTag);
    EXPECT_EQ(screen->loadMoreFooter()->tag(), NewsTopicViewController::kLoadMoreFooterTag);

    // Dragging past the end asks for pn=2. Topic 7 has no more items, so the rows stay at 10 while
    // page() moves to 2.
    driver().dragPastEnd(screen->tableView());
    ASSERT_TRUE(waitUntil([&] { return topicRequests().size() == 2 && !screen->loadMoreFooter()->isRefreshing(); }));
    EXPECT_EQ(topicRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("2"));
    EXPECT_EQ(rowsOf(screen), 10);
    EXPECT_EQ(screen->page(), 2);
    EXPECT_FALSE(screen->loadMoreFooter()->isFooterHidden()) << "10 items may still be followed by more";
}

TEST_F(NewsTopicStandInTest, SevenItemsHideLoadMore)
{
    // Seven items end the topic on its first answer: page() is kNoMorePages, the footer hides, and
    // a further drag sends no request.
    NewsTopicViewController* screen = showTopic(topicItem(kSevenItemTopic), 7);
    EXPECT_EQ(screen->page(), kEnd);
    EXPECT_TRUE(screen->loadMoreFooter()->isFooterHidden());
    driver().dragPastEnd(screen->tableView());
    advance(1.0);
    EXPECT_EQ(topicRequests().size(), 1) << "an ended topic asks nothing more";
}

TEST_F(NewsTopicStandInTest, ABannerOf640By320BecomesA320By160Header)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->tableHeaderView() != nullptr; }));
    auto* header = qobject_cast<ImageView*>(screen->tableView()->tableHeaderView());
    ASSERT_NE(header, nullptr);
    // The image view keeps the loaded picture at its own 640x320; only its frame is fitted to the
    // table.
    EXPECT_EQ(header->image().size(), QSize(640, 320));
    // The table stretches its header across its width; the banner keeps its proportions in it.
    EXPECT_EQ(header->frame().height(), 160);
    EXPECT_EQ(header->frame().width(), screen->tableView()->bounds().width());
    EXPECT_EQ(header->contentMode(), ContentMode::ScaleAspectFit);
    EXPECT_EQ(screen->topicList()->sharedLink, server.baseUrl() + QStringLiteral("/static/pages/topics/7.html"));
}

TEST_F(NewsTopicStandInTest, ABannerThatFailsLeavesTheTableWithoutAHeader)
{
    // The failing banner loader is installed before the screen is built, so the screen's banner
    // load goes to it.
    auto loader = std::make_shared<corvex::test::SizedPictureLoader>();
    loader->setFailing(server.baseUrl() + QStringLiteral("/static/news/topic7.png"));
    corvex::Scoped<ImageUrlLoader> scoped(loader);
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    // The banner is asked for exactly once: a failed banner is not tried again, and the table gets
    // no header.
    EXPECT_EQ(loader->requestsFor(server.baseUrl() + QStringLiteral("/static/news/topic7.png")), 1);
    EXPECT_EQ(screen->tableView()->tableHeaderView(), nullptr);
}

// A stack deletes its views before the screens it holds: the page must not touch its table then.
// (A use after free here shows only in the sanitized build.)
TEST_F(NewsTopicStandInTest, ClosingTheStackThatHoldsThePageLeavesNothingBehind)
{
    // Both QPointers become null when their objects are deleted, so they show whether dropping the
    // root took the screen and its table with it.
    QPointer<NewsTopicViewController> screen = showTopic(topicItem(kTenItemTopic), 10);
    QPointer<TableView> table = screen->tableView();
    window()->setRootViewController(nullptr);
    corvex::test::processEvents();
    // The stack went with the root, so the fixture's pointer to it is cleared.
    navigation = nullptr;
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(table.isNull());
}

TEST_F(NewsTopicStandInTest, ARowTapOpensNothing)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    const int depth = int(navigation->viewControllers().size());
    // Tapping row 3 leaves the stack at the same depth, sends no new topic request and shares
    // nothing.
    ASSERT_TRUE(driver().tapRow(screen->tableView(), IndexPath{0, 3}));
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(int(navigation->viewControllers().size()), depth);
    EXPECT_EQ(topicRequests().size(), 1);
    EXPECT_TRUE(shares.isEmpty());
}

TEST_F(NewsTopicStandInTest, ShareWithoutThumbnailUsesTheIconAtOnce)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    // With no thumbnail, the share goes out during the tap itself and no overlay is shown.
    EXPECT_TRUE(driver().tap(screen->shareButton()));
    ASSERT_EQ(shares.size(), 1) << "shared without waiting";
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    EXPECT_EQ(shares[0].title, QStringLiteral("专题：跨年晚会节目单大盘点"));
    EXPECT_EQ(shares[0].text, QString());
    EXPECT_EQ(shares[0].webUrl, server.baseUrl() + QStringLiteral("/static/pages/topics/7.html"));
    const QImage icon = ImageView::imageNamed(QString::fromLatin1(NewsTopicViewController::kShareFallbackImage)).toImage();
    // The icon must load, or comparing two null images would pass without checking anything.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(shares[0].image.toImage(), icon);
}

TEST_F(NewsTopicStandInTest, ShareBeforeTheTopicAnsweredSharesNothing)
{
    // neverAnswer keeps the topic request open, so the screen has no link yet, and readiness waits
    // only for the table.
    server.setSwitches(QStringLiteral("news_topics"), StandInSwitches{.neverAnswer = true});
    auto* screen = new NewsTopicViewController(topicItem(kTenItemTopic));
    show(screen, [&] { return screen->tableView() != nullptr; });
    EXPECT_TRUE(driver().tap(screen->shareButton()));
    advance(1.0);
    EXPECT_TRUE(shares.isEmpty()) << "no link to share yet";
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
}

TEST_F(NewsTopicStandInTest, ShareWithThumbnailWaitsUnderTheOverlay)
{
    const QString thumb = server.baseUrl() + QStringLiteral("/static/news/30104.png");
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic, thumb), 10);
    // The held loader is installed after the screen has shown, so only the share's thumbnail load
    // reaches it.
    auto held = std::make_shared<HeldPictureLoader>();
    corvex::Scoped<ImageUrlLoader> scoped(held);
    EXPECT_TRUE(driver().tap(screen->shareButton()));
    EXPECT_EQ(held->requested, QStringList{thumb});
    EXPECT_TRUE(shares.isEmpty());
    // Until the thumbnail answers, the shared overlay shows a spinner with no status text.
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner);
    EXPECT_EQ(ProgressOverlay::shared().status(), QString());

    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    // Answering calls the share's completion at once, giving one share carrying the 320x240
    // picture and a hidden overlay.
    held->answer(picture);
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].image.size(), QSize(320, 240));
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
}

TEST_F(NewsTopicStandInTest, ShareFallsBackToTheIconWhenTheThumbnailFails)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic, QStringLiteral("http://127.0.0.1:1/none.png")), 10);
    auto held = std::make_shared<HeldPictureLoader>();
    corvex::Scoped<ImageUrlLoader> scoped(held);
    EXPECT_TRUE(driver().tap(screen->shareButton()));
    // A null image is a failed load; the share still goes out, with the fallback icon, and the
    // overlay is gone.
    held->answer(QImage());
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares[0].image.toImage(),
              ImageView::imageNamed(QString::fromLatin1(NewsTopicViewController::kShareFallbackImage)).toImage());
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
}

TEST_F(NewsTopicStandInTest, DrawsTheTopicWithSampleData)
{
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    ASSERT_TRUE(waitUntil([&] { return screen->tableView()->tableHeaderView() != nullptr; }));
    advance(1.0);
    // grabPng gives the path of what it wrote, and the check asks only that a readable picture is
    // there.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("NewsTopicViewController"));
    EXPECT_FALSE(QImage(path).isNull());
}

// The news list's topic category holds a topic among its rows; a tap on it opens that topic.
TEST_F(NewsTopicStandInTest, ATopicRowOfTheNewsListPushesTheTopicPage)
{
    QJsonArray categories;
    // Three categories, of which the third, id 3, holds the topic among its rows.
    for (const auto& [id, name] : QList<std::pair<int, QString>>{{1, QStringLiteral("新闻")}, {2, QStringLiteral("花絮")}, {3, QStringLiteral("专题")}})
        categories.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("disp"), 1}});
    auto* list = new NewsListViewController(categories, 5001);
    // Ready once tableAt(1) shows rows. The button tagged 3 then switches to the category whose
    // table, tableAt(2), holds the single topic row.
    show(list, [&] { return list->tableAt(1) && list->tableAt(1)->numberOfRows(0) > 0; });
    EXPECT_TRUE(driver().tap(list->buttonWithTag(3)));
    ASSERT_TRUE(waitUntil([&] { return list->tableAt(2)->numberOfRows(0) == 1; }));
    TableView* table = list->tableAt(2);
    ASSERT_TRUE(driver().tapRow(table, IndexPath{0, 0}));
    advance(1.0);
    // The pushed page is topic 8, the seven-item one, titled with the "专题：" prefix, and it loads
    // its seven rows.
    auto* topic = qobject_cast<NewsTopicViewController*>(navigation->topViewController());
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->topicId(), kSevenItemTopic);
    EXPECT_EQ(topic->news().title, QStringLiteral("专题：2027春节联欢晚会筹备全纪录"));
    ASSERT_TRUE(waitUntil([&] { return rowsOf(topic) == 7; }));
}

// The topic page over a scripted "news_topics": each page answers the items set for it (none
// when unset), and a page marked as failing answers a server error.
class NewsTopicScriptedTest : public NewsTopicStandInTest {
protected:
    void SetUp() override
    {
        NewsTopicStandInTest::SetUp();
        // The operation reads m_pages and m_failing when each request arrives, so a test can
        // change them between loads.
        server.setOperation(QStringLiteral("news_topics"), [this](const StandInRequest& request) {
            const int page = request.queryValue(QStringLiteral("pn")).toInt();
            if (m_failing.contains(page))
                return StandInResponse::json("{\"code\":1}", 500);
            QJsonArray result;
            for (int id = m_pages.value(page).first; id <= m_pages.value(page).second; ++id)
                result.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("专题新闻%1").arg(id)}});
            // Every page answers the same empty img and fixed shareLink, with only result varying
            // by page.
            return StandInResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("img"), QString()},
                                                                   {QStringLiteral("shareLink"), QStringLiteral("http://t/7")},
                                                                   {QStringLiteral("result"), result}})
                                             .toJson());
        });
    }

    // Page `page` answers the ids first..last (first > last: none).
    void setPage(int page, int first, int last) { m_pages.insert(page, {first, last}); }
    void failPage(int page) { m_failing.append(page); }

    [[nodiscard]] QString firstTitle(const NewsTopicViewController* screen) const
    {
        // Empty when no topic list has arrived yet or when it holds no items.
        return screen->topicList() && !screen->topicList()->newsArr.isEmpty() ? screen->topicList()->newsArr.first().title : QString();
    }

private:
    QHash<int, std::pair<int, int>> m_pages;
    QList<int> m_failing;
};

TEST_F(NewsTopicScriptedTest, AFailedLoadMoreEndsTheListAndAPullToRefreshOpensIt)
{
    // Page 2 fails, so the load-more ends the list while keeping its 10 rows.
    setPage(1, 1, 10);
    failPage(2);
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    driver().dragPastEnd(screen->tableView());
    ASSERT_TRUE(waitUntil([&] { return screen->page() == kEnd; }));
    EXPECT_TRUE(screen->loadMoreFooter()->isFooterHidden());
    EXPECT_EQ(rowsOf(screen), 10) << "the shown items stay";

    // Page 1 now answers ids 21 to 30, so the title check shows that a pull-to-refresh asks pn=1
    // again and replaces the items instead of appending them.
    setPage(1, 21, 30);
    driver().dragPastTop(screen->tableView());
    ASSERT_TRUE(waitUntil([&] { return !screen->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(topicRequests().last().queryValue(QStringLiteral("pn")), QStringLiteral("1"));
    EXPECT_EQ(screen->page(), 1);
    EXPECT_FALSE(screen->loadMoreFooter()->isFooterHidden());
    EXPECT_EQ(rowsOf(screen), 10);
    EXPECT_EQ(firstTitle(screen), QStringLiteral("专题新闻21")) << "page 1 replaces the items";
}

TEST_F(NewsTopicScriptedTest, AFailedFirstPageWaitsForAPullToRefresh)
{
    failPage(1);
    auto* screen = new NewsTopicViewController(topicItem(kTenItemTopic));
    // A failed first page ends the topic at once: no rows, a hidden footer and no topic list kept.
    show(screen, [&] { return screen->page() == kEnd; });
    EXPECT_EQ(rowsOf(screen), 0);
    EXPECT_TRUE(screen->loadMoreFooter()->isFooterHidden());
    EXPECT_FALSE(screen->topicList().has_value());
}

// Coming back to the screen asks page 1 again; the next load-more continues from page 2, so no
// page is skipped. The list was at the end of its first page: page 1 alone brings that end, and
// the footer, into view, so page 2 is asked for at once.
TEST_F(NewsTopicScriptedTest, ComingBackStartsThePagingOver)
{
    setPage(1, 1, 10);
    setPage(2, 11, 20);
    setPage(3, 21, 30);
    NewsTopicViewController* screen = showTopic(topicItem(kTenItemTopic), 10);
    driver().dragPastEnd(screen->tableView());
    ASSERT_TRUE(waitUntil([&] { return rowsOf(screen) == 20; }));
    EXPECT_EQ(screen->page(), 2);

    // Requests are counted before leaving, so only those sent on the return are read afterwards.
    const qsizetype before = topicRequests().size();
    navigation->pushViewController(new ViewController, false);
    advance(1.0);
    navigation->popViewController(false);
    // Waits for at least two new requests: page 1 on return, then page 2, asked because the footer
    // comes into view.
    ASSERT_TRUE(waitUntil([&] { return topicRequests().size() >= before + 2 && rowsOf(screen) == 20 && !screen->loadMoreFooter()->isRefreshing(); }))
        << rowsOf(screen) << " rows";
    // The extra half second lets any further request arrive, so a request for page 3 would show up
    // in asked.
    advance(0.5);
    QStringList asked;
    for (const StandInRequest& request : topicRequests().mid(before))
        asked << request.queryValue(QStringLiteral("pn"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(screen->page(), 2);
    // Page 1's items lead again, so the return replaced the list and page 2 was appended after
    // them.
    EXPECT_EQ(firstTitle(screen), QStringLiteral("专题新闻1"));
}

} // namespace
