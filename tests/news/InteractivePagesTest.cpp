// The quiz module page ("interact") and the quiz screen, on the test web engine.
#include "data/DBHelper.h"
#include "data/SessionManager.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "guide/detail/DetailPageRegistry.h"
#include "news/NewsInstall.h"
#include "news/article/NewsShareRegistry.h"
#include "news/interact/InteractionShowViewController.h"
#include "news/interact/InteractivePGMViewController.h"
#include "news/interact/ProgramInteractionView.h"
#include "news/interact/ShakeViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/news/NewsRegistrations.h"
#include "tests/news/QuizSiteFixture.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using corvex::test::advance;

// Fixture for the quiz pages. It sets up the quiz site on one host and installs the news screens.
// It also reads the last address a page's test web backend loaded, and pushes a quiz screen.
class InteractivePagesTest : public corvex::test::QuizSiteTest {
protected:
    void SetUp() override
    {
        QuizSiteTest::SetUp();
        // Every quiz address in these tests uses this host, including the return address in the
        // Escape test.
        setUpSite(QStringLiteral("http://quiz.example.cn"), {QStringLiteral("quiz.example.cn")});
        installNews();
    }
    // Returns an empty string when the page is null, when its backend is not the test backend, or
    // when nothing has loaded yet. Tests therefore check for emptiness to mean nothing was loaded.
    static QString lastLoad(ProgramInteractionView* page)
    {
        auto* backend = page ? qobject_cast<WebViewTestBackend*>(page->pgmInteractionWebView()->backend()) : nullptr;
        return backend && !backend->loads().isEmpty() ? backend->loads().last().url.toString() : QString();
    }
    // A quiz screen pushed over a plain root page.
    InteractionShowViewController* pushQuizScreen(const QString& url, quint64 section)
    {
        // A fresh root page under the screen gives the screen somewhere to go back to and replaces
        // any earlier navigation.
        navigation = new NavigationController(new ViewController);
        window()->setRootViewController(navigation);
        // Lets the root page settle before the push. The second advance lets the pushed screen
        // appear and start its load.
        advance(0.5);
        auto* screen = new InteractionShowViewController(url);
        screen->setSectionId(section);
        navigation->pushViewController(screen, false);
        advance(1.0);
        return screen;
    }

    // installNews() registers into registries of the test's own.
    corvex::test::NewsRegistrations registrations;
    corvex::Scoped<NewsShareRegistry> shares;
    // Stays null until a test or pushQuizScreen builds a navigation stack.
    NavigationController* navigation = nullptr;
};

} // namespace

TEST_F(InteractivePagesTest, ModulePageInATabContainerKeepsClearOfTheTabBarAndLoadsTheDefaultQuiz)
{
    // The user logged in here appears as uid=U7 in the address the page loads.
    logIn(QStringLiteral("U7"));
    ViewController* stack = CorvexSDK::controllerWithModName(QStringLiteral("interact"), 9, nullptr);
    ASSERT_TRUE(stack);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({stack});
    window()->setRootViewController(tabs);
    advance(1.0);

    // The module controller comes back as a navigation stack, and the quiz page is its top page.
    auto* page = qobject_cast<InteractivePGMViewController*>(qobject_cast<NavigationController*>(stack)->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->modId(), 9);
    EXPECT_EQ(stack->tabBarItem().title, QStringLiteral("互动竞猜"));
    const QRectF frame = page->interactionView()->frame();
    EXPECT_DOUBLE_EQ(frame.top(), InteractivePGMViewController::kPageTop);
    // Inside tabs, the page's bottom stops kTabBarInset short of the view's bottom.
    EXPECT_DOUBLE_EQ(frame.bottom(), page->view()->bounds().height() - InteractivePGMViewController::kTabBarInset);
    // The module page loads with l_id=0, whereas the quiz screen below carries its section, 12, as
    // l_id=12.
    EXPECT_TRUE(lastLoad(page->interactionView()).contains(QStringLiteral("&uid=U7&client=iOS&l_id=0&")));

    // The page drives the share and back buttons.
    EXPECT_TRUE(page->sharedBtn()->isHidden());
    page->showSharedBtn(false);
    page->showBackButton(true);
    EXPECT_FALSE(page->sharedBtn()->isHidden());
    // The back button's selected state marks that the arrow shows, as the Escape test relies on.
    EXPECT_TRUE(page->backBtn()->isSelected());
    corvex::test::grabPng(window(), QStringLiteral("InteractivePGMViewController"));
}

// Escape (or the mouse's back button) on the quiz page of a remote's tabs leaves the remote as
// the page's home button does, as on the tabs' other pages; while the page shows its back
// arrow it goes back inside the page first.
TEST_F(InteractivePagesTest, EscapeOnTheModulePageInTheTabsGoesBackInsideThenLeavesTheRemote)
{
    logIn(QStringLiteral("U7"));
    auto* host = new ViewController;
    navigation = new NavigationController(host);
    window()->setRootViewController(navigation);
    advance(0.5);
    ViewController* stack = CorvexSDK::controllerWithModName(QStringLiteral("interact"), 9, nullptr);
    ASSERT_TRUE(stack);
    auto* tabs = new TabBarController;
    // The tabs hold the quiz module and a second page, and are pushed over host so that leaving
    // them can be observed.
    tabs->setViewControllers({stack, new NavigationController(new ViewController)});
    navigation->pushViewController(tabs, false);
    advance(1.0);
    auto* page = qobject_cast<InteractivePGMViewController*>(qobject_cast<NavigationController*>(stack)->topViewController());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->view()->isVisible());

    // The quiz site sets a return address: the arrow shows.
    auto* engine = qobject_cast<WebViewTestBackend*>(page->interactionView()->pgmInteractionWebView()->backend());
    ASSERT_TRUE(engine);
    WebNavigationAction action;
    action.url = QUrl(QStringLiteral("corvex://setReturnUrl?url=http%3A%2F%2Fquiz.example.cn%2Fback"));
    action.type = WebNavigationType::LinkClicked;
    action.mainFrame = true;
    // The action's origin comes from the address last loaded, so the navigation appears to come
    // from the quiz page itself.
    action.frameOrigin = WebViewBackend::originOf(QUrl(lastLoad(page->interactionView())));
    engine->simulateNavigation(action);
    ASSERT_TRUE(page->backBtn()->isSelected());
    // With the arrow shown, Escape loads the return address and the tabs stay on top.
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), tabs) << "the arrow's step back left the remote";
    EXPECT_EQ(lastLoad(page->interactionView()), QStringLiteral("http://quiz.example.cn/back"));

    // The page it went back to sets no return address of its own: the arrow goes, and Escape
    // now leaves as the home button does.
    action.url = QUrl(QStringLiteral("corvex://setReturnUrl?url="));
    // The origin is taken again because the page now shows /back rather than the first address.
    action.frameOrigin = WebViewBackend::originOf(QUrl(lastLoad(page->interactionView())));
    engine->simulateNavigation(action);
    ASSERT_FALSE(page->backBtn()->isSelected());
    driver().pressKey(Qt::Key_Escape);
    advance(1.0);
    // The second Escape pops the tabs, leaving host on top.
    EXPECT_EQ(navigation->topViewController(), host);
}

TEST_F(InteractivePagesTest, ModulePageOutsideATabContainerReachesTheBottom)
{
    auto* page = new InteractivePGMViewController;
    navigation = new NavigationController(page);
    window()->setRootViewController(navigation);
    advance(1.0);
    // Outside tab containers no inset is kept, so the page view reaches the very bottom.
    EXPECT_DOUBLE_EQ(page->interactionView()->frame().bottom(), page->view()->bounds().height());
    // Without a return address the back button pops, which leaves a root page where it is.
    driver().tap(page->backBtn());
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(InteractivePagesTest, QuizScreenOfASectionLoadsItsDefaultPage)
{
    logIn(QStringLiteral("U7"));
    // An empty address with section 12 makes the screen build its own default quiz address.
    InteractionShowViewController* screen = pushQuizScreen(QString(), 12);
    ASSERT_TRUE(screen->interactionView());
    EXPECT_DOUBLE_EQ(screen->interactionView()->frame().top(), 65);
    EXPECT_DOUBLE_EQ(screen->interactionView()->frame().bottom(), screen->view()->bounds().height());
    EXPECT_DOUBLE_EQ(screen->interactionView()->frame().width(), screen->view()->bounds().width());
    // The default address carries the section as l_id=12 and the logged-in user as uid=U7.
    EXPECT_TRUE(lastLoad(screen->interactionView()).contains(QStringLiteral("mod=interact&code=lgm&uid=U7&client=iOS&l_id=12&")));
    corvex::test::grabPng(window(), QStringLiteral("InteractionShowViewController"));

    // Leaving drops the page view; coming back builds and loads a new one.
    navigation->pushViewController(new ViewController, false);
    advance(1.0);
    // While covered, the screen holds no page view; popping back builds a new one that loads
    // again.
    EXPECT_FALSE(screen->interactionView());
    navigation->popViewController(false);
    advance(1.0);
    ASSERT_TRUE(screen->interactionView());
    EXPECT_FALSE(lastLoad(screen->interactionView()).isEmpty());
}

TEST_F(InteractivePagesTest, LoggedOutTheQuizScreenAsksAndCancelGoesBack)
{
    // No user is logged in here, so the screen asks before loading anything.
    InteractionShowViewController* screen = pushQuizScreen(QStringLiteral("http://quiz.example.cn/q?"), 0);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("您还没用登陆，是否登陆？"));
    EXPECT_TRUE(lastLoad(screen->interactionView()).isEmpty());
    // Button 0 cancels, and the screen is popped off the stack.
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    advance(1.0);
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(InteractivePagesTest, LoggingInFromTheQuestionShowsThePageWithTheNewUser)
{
    InteractionShowViewController* screen = pushQuizScreen(QStringLiteral("http://quiz.example.cn/q?"), 0);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // Button 1 presents the login screen over the quiz screen.
    tapAlertButton(AlertView::visibleAlerts().first(), 1);
    advance(1.0);
    ASSERT_TRUE(screen->presentedViewController());

    logIn(QStringLiteral("NEW"));
    screen->loginSuccess();
    advance(1.0);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(lastLoad(screen->interactionView()), QStringLiteral("http://quiz.example.cn/q?uid=NEW"));
}

TEST_F(InteractivePagesTest, TheNewsFillTheDetailsQuizViewAndTheQuizScreensByName)
{
    // The detail registry's quiz view and the scene registry's two nibs must all be filled by
    // installNews.
    std::unique_ptr<View> quiz(DetailPageRegistry::instance().makeQuizView());
    EXPECT_TRUE(qobject_cast<ProgramInteractionView*>(quiz.get()));
    std::unique_ptr<ViewController> module(SceneRegistry::instance().nib<InteractivePGMViewController>(
        QString::fromLatin1(InteractivePGMViewController::kNibName)));
    EXPECT_TRUE(module);
    std::unique_ptr<ViewController> screen(SceneRegistry::instance().nib<InteractionShowViewController>(
        QString::fromLatin1(InteractionShowViewController::kNibName)));
    EXPECT_TRUE(screen);
}

namespace {

// A screen of the quiz family pushed over a page that shows the navigation bar: the screen's own
// bar is its only bar, right under the status bar, with its title once and a way back.
struct OneBarCase {
    const char* name;
    // Builds a fresh screen for each run, because the pushed screen belongs to that run's
    // navigation.
    std::function<ViewController*()> make;
    const char* title;
    // The object name that findByName looks up to find the screen's way back.
    const char* leaveControl;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const OneBarCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuizFamilyBarTest : public InteractivePagesTest, public ::testing::WithParamInterface<OneBarCase> {
protected:
    corvex::Scoped<DBHelper> db{nullptr};
};

TEST_P(QuizFamilyBarTest, OneBarUnderTheStatusBarWithTheTitleOnceAndAWayBack)
{
    const OneBarCase& c = GetParam();
    logIn(QStringLiteral("U7"));
    auto* root = new ViewController;
    root->setTitle(QStringLiteral("首页"));
    navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    advance(0.5);
    // The root shows the navigation bar before the push, so the hidden check below reflects what
    // the pushed screen does.
    ASSERT_FALSE(navigation->isNavigationBarHidden());
    ViewController* screen = c.make();
    navigation->pushViewController(screen, true);
    advance(1.0);

    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "the navigation bar stands above the screen's own bar";
    EXPECT_EQ(driver().findAllByText(QString::fromUtf8(c.title)).size(), 1) << "the title shows more than once, or not at all";
    View* leave = driver().findByName(QString::fromLatin1(c.leaveControl));
    ASSERT_TRUE(leave) << "no way back";
    const qreal top = leave->mapTo(window(), QPoint(0, 0)).y();
    const qreal statusBar = Application::shared().statusBarHeight();
    EXPECT_GE(top, statusBar);
    // With a status bar 20 high, the way back must lie from y 20 to below y 65 (20 + 44 + 1).
    EXPECT_LT(top + leave->height(), statusBar + 44 + 1) << "the bar is not the first thing under the status bar";
    corvex::test::grabPng(window(), QStringLiteral("OneBar_%1").arg(QString::fromLatin1(c.name)));

    ASSERT_TRUE(driver().tap(leave));
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), root);
    // Going back must show the navigation bar again for the root page.
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the page below lost its navigation bar";
}

// Three screens of the quiz family, each with its own title and way back.
INSTANTIATE_TEST_SUITE_P(
    Screens, QuizFamilyBarTest,
    ::testing::Values(OneBarCase{"ModulePage", [] { return new InteractivePGMViewController; }, "互动竞猜", "homeBtn"},
                      OneBarCase{"QuizScreen", [] { return new InteractionShowViewController(QStringLiteral("http://quiz.example.cn/q?")); },
                                 "互动竞猜", "baseBackButton"},
                      OneBarCase{"ShakeScreen", [] { return new ShakeViewController; }, "摇一摇", "btnBack"}),
    [](const ::testing::TestParamInfo<OneBarCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The bars' icons show at their size in points on every screen scale: a picture scaled to a size
// in pixels showed at a half or a third of it on a sharper screen.
class BarIconSizeTest : public InteractivePagesTest, public ::testing::WithParamInterface<double> { };

TEST_P(BarIconSizeTest, TheBarsIconsShowAtTheirSizeInPoints)
{
    // The scale is set before any view is built, so that every icon is loaded at that scale.
    AppInfo::instance().setScreenScale(GetParam());
    logIn(QStringLiteral("U7"));
    auto* module = new InteractivePGMViewController;
    navigation = new NavigationController(module);
    window()->setRootViewController(navigation);
    advance(1.0);
    // deviceIndependentSize divides the pixel size by the device pixel ratio, so at scale 3 a
    // 26-point icon must be 78 pixels wide.
    EXPECT_EQ(module->shakeBtn()->currentImage().deviceIndependentSize(), QSizeF(26, 26));
    EXPECT_EQ(module->sharedBtn()->currentImage().deviceIndependentSize(), QSizeF(24, 24));

    InteractionShowViewController* quiz = pushQuizScreen(QStringLiteral("http://quiz.example.cn/q?"), 0);
    EXPECT_EQ(quiz->btnShared()->currentImage().deviceIndependentSize(), QSizeF(24, 24));

    auto* shake = new ShakeViewController;
    navigation->pushViewController(shake, false);
    advance(1.0);
    EXPECT_EQ(shake->moreButton()->currentImage().deviceIndependentSize(), QSizeF(24, 24));
}

// Names the cases X1, X2 and X3 from the scale cut to an integer.
INSTANTIATE_TEST_SUITE_P(Scales, BarIconSizeTest, ::testing::Values(1.0, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& info) { return "X" + std::to_string(int(info.param)); });

} // namespace
