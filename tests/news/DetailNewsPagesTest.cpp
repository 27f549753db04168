// What the news screens lend the programme detail: its Weibo page and the review composer, and
// a review written in the detail against the stand-in.
#include "account/AccountInstall.h"
#include "account/LoginViewController.h"
#include "guide/GuideInstall.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "news/NewsInstall.h"
#include "news/weibo/ProgramWeiBo.h"
#include "news/weibo/ProgramWeiboListAdapter.h"
#include "news/weibo/ProgramWeiboViewController.h"
#include "news/weibo/SendWeiBoViewController.h"
#include "news/weibo/WeiBoTabCell.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "server/AccountOperations.h"
#include "setup/SetupInstall.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/news/NewsRegistrations.h"
#include "tests/news/NewsScreenFixture.h"
#include "tests/support/ScreenTest.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

class DetailNewsPagesTest : public corvex::test::ScreenTest {
protected:
    // installNews() registers into registries of the test's own.
    corvex::test::NewsRegistrations registrations;
};

TEST_F(DetailNewsPagesTest, DetailPageViewShowsTheRealWeiboList)
{
    installNews();
    DetailItemView item(QRectF(0, 0, 375, 400));
    auto* adapter = dynamic_cast<ProgramWeiboListAdapter*>(item.pgmWeiboController());
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(adapter->controller());
    EXPECT_EQ(adapter->view(), adapter->controller()->view());

    LiveProgram program;
    program.pid = 42;
    // Two posts in hand: the list shows them without asking the server.
    program.marrWeibos->append(std::make_shared<ProgramWeiBo>());
    program.marrWeibos->append(std::make_shared<ProgramWeiBo>());
    item.appearPgmWeibosViewWithPgmInfos(program);
    EXPECT_EQ(adapter->controller()->pid(), DetailItemView::weiboProgrammeId(program));
    EXPECT_EQ(adapter->marrWeiboLists(), program.marrWeibos);
}

TEST_F(DetailNewsPagesTest, ComposerComesWithTheProgrammeAndItsDoneBlock)
{
    installNews();
    ViewController root;
    int done = 0;
    DetailPageRegistry::ReviewRequest request;
    request.pgmName = QStringLiteral("新闻 联播 晚间");
    request.pid = 9;
    request.root = &root;
    request.done = [&done] { ++done; };
    std::unique_ptr<ViewController> made(DetailPageRegistry::instance().makeReviewComposer(request));
    auto* composer = qobject_cast<SendWeiBoViewController*>(made.get());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->rootViewController(), &root);
}

// The whole way of a review against the stand-in, as a user goes it: the programme's detail, its
// posts, "评论", the login it asks for, the text typed and sent, "评论成功!", and the review first
// in the programme's posts under the account's name.
class ReviewInTheDetailTest : public corvex::test::NewsScreenFixture {
protected:
    static constexpr quint64 kProgramme = 101; // the stand-in's 新闻联播

    void SetUp() override
    {
        NewsScreenFixture::SetUp();
        // The evening the sample's 新闻联播 is on, and its posts were written.
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        installAccount();
        installSetup();
        installGuide();
        installNews();
    }
    void TearDown() override
    {
        closeAlerts();
        NewsScreenFixture::TearDown();
    }

    // The programme's detail pushed on a plain home, once its record is shown.
    DetailTabBarViewController* openDetail()
    {
        auto* home = new ViewController;
        navigation = new NavigationController(home);
        window()->setRootViewController(navigation);
        corvex::test::processEvents();
        ProgrammeDetailRegistry::Request request;
        request.channel.pid = kProgramme;
        ProgrammeDetailRegistry::instance().pushDetailViewController(home, request, false);
        auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
        auto* detail = drawer ? qobject_cast<DetailTabBarViewController*>(drawer->centerViewController()) : nullptr;
        if (!detail)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return detail->buttomToolView() != nullptr; }));
        advance(1.0);
        EXPECT_TRUE(waitForTouches());
        return detail;
    }
    [[nodiscard]] static Button* barButton(DetailTabBarViewController* detail, const QString& title)
    {
        for (Button* button : detail->buttomToolView()->items()) {
            if (button->titleForState(unsigned(ControlState::Normal)) == title)
                return button;
        }
        return nullptr;
    }
    // The posts the window shows, top to bottom.
    [[nodiscard]] QList<WeiBoTabCell*> shownPosts() const
    {
        QList<WeiBoTabCell*> shown;
        for (WeiBoTabCell* cell : window()->findChildren<WeiBoTabCell*>()) {
            if (cell->isVisibleTo(window()) && window()->rect().intersects(QRect(cell->mapTo(window(), QPoint(0, 0)), cell->size())))
                shown.append(cell);
        }
        std::sort(shown.begin(), shown.end(), [this](WeiBoTabCell* a, WeiBoTabCell* b) {
            return a->mapTo(window(), QPoint(0, 0)).y() < b->mapTo(window(), QPoint(0, 0)).y();
        });
        return shown;
    }
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }

    corvex::Scoped<SharingClient> sharing; // no Weibo account linked: the review goes to the server only
};

TEST_F(ReviewInTheDetailTest, ASentReviewComesFirstInTheProgrammesPosts)
{
    const QString review = QStringLiteral("今晚的新闻很有看头");
    DetailTabBarViewController* detail = openDetail();
    ASSERT_TRUE(detail);
    auto* live = qobject_cast<LiveDetailsViewController*>(detail->liveDetailViewController());
    ASSERT_TRUE(live);

    // The programme's posts: the stand-in's sample, none of them the review.
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("微博"))));
    ASSERT_TRUE(waitUntil([&] { return !shownPosts().isEmpty(); }));
    advance(1.0);
    for (WeiBoTabCell* post : shownPosts())
        ASSERT_FALSE(post->textLabelView()->text().contains(review));

    // "评论" asks for a login first; the stand-in's sample account logs in.
    ASSERT_TRUE(driver().tap(live->btnAddWeibo()));
    ASSERT_TRUE(waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    ASSERT_TRUE(driver().tapText(QStringLiteral("登陆")));
    advance(1.0);
    auto* login = window()->findChild<LoginViewController*>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(driver().tap(login->usernameField()));
    driver().typeKeys(QString::fromLatin1(AccountOperations::kSampleUser));
    ASSERT_TRUE(driver().tap(login->passwordField()));
    driver().typeKeys(QStringLiteral("123456"));
    ASSERT_TRUE(driver().tap(login->loginButton()));
    ASSERT_TRUE(waitUntil([&] { return live->sendWeiboController() != nullptr; })) << "the composer opens after the login";
    // The login's "登录成功" holds the touches while it shows.
    advance(3.0);
    ASSERT_TRUE(waitForTouches());

    // The review typed and sent.
    auto* composer = qobject_cast<SendWeiBoViewController*>(live->sendWeiboController());
    ASSERT_TRUE(composer);
    ASSERT_TRUE(driver().tap(composer->reviewTextView()));
    driver().typeKeys(review);
    ASSERT_TRUE(composer->reviewTextView()->text().endsWith(review));
    ASSERT_TRUE(driver().tap(composer->sendButton()));
    ASSERT_TRUE(waitUntil([] { return alertMessages().contains(QStringLiteral("评论成功!")); }));
    advance(1.0);
    closeAlerts();

    // The posts again, the review first, by the account that sent it.
    ASSERT_TRUE(waitUntil([&] {
        const QList<WeiBoTabCell*> posts = shownPosts();
        return !posts.isEmpty() && posts.first()->textLabelView()->text().contains(review);
    })) << "the posts show no review";
    advance(1.0);
    const QList<WeiBoTabCell*> posts = shownPosts();
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.first()->nameLabel()->text(), QStringLiteral("张伟"));
    EXPECT_TRUE(posts.first()->textLabelView()->text().contains(review)) << posts.first()->textLabelView()->text().toStdString();
    corvex::test::grabPng(window(), QStringLiteral("ReviewInTheDetail"));
}

// A post is text to read inside the real detail page too: a drag along its text from left to
// right selects its first characters (the side drawer around the page does not take that drag)
// and Ctrl+C copies them.
TEST_F(ReviewInTheDetailTest, ADragAlongAPostSelectsItsStartAndCtrlCCopiesIt)
{
    DetailTabBarViewController* detail = openDetail();
    ASSERT_TRUE(detail);
    auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(driver().tap(barButton(detail, QStringLiteral("微博"))));
    ASSERT_TRUE(waitUntil([&] { return !shownPosts().isEmpty(); }));
    advance(1.0);
    Label* text = shownPosts().first()->textLabelView();
    const QString whole = text->text();
    ASSERT_GT(whole.size(), 2);
    const QRect onScreen = QRect(text->mapTo(window(), QPoint(0, 0)), text->size()) & window()->rect();
    ASSERT_GT(onScreen.height(), 8) << "the post's text is not on screen";
    const int line = onScreen.top() + std::min(onScreen.height() / 2, 8);
    QGuiApplication::clipboard()->clear();

    const qreal firstTwo = QFontMetricsF(text->font()).horizontalAdvance(whole.left(2));
    driver().drag(QPointF(onScreen.left() + 1, line), QPointF(onScreen.left() + firstTwo + 1, line), 10,
                  corvex::test::DragRelease::AfterRest);
    advance(1.0);
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole.left(2)) << "the drag did not select the post's first two characters";
    EXPECT_FALSE(drawer->isSideOpen()) << "the drag opened a side of the drawer";
}

} // namespace
