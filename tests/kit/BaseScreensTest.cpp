// Base screens, the swipe-back stack and the navigation bar extensions.
#include "kit/BaseViewController.h"
#include "kit/CXBaseViewController.h"
#include "kit/CustomNavigationBar.h"
#include "kit/NavigationBarFixedHeight.h"
#include "kit/NavigationBarHider.h"
#include "kit/PanNavigationController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// The screen fixture supplies window() and driver(); nothing is added here.
class BaseScreensTest : public corvex::test::ScreenTest {};

// A page that prefers a hidden, light status bar.
class QuietPage final : public BaseViewController {
public:
    // Both answers differ from the defaults, so the checks after appearing show that the page's
    // own answers reached the shared Application.
    [[nodiscard]] bool prefersStatusBarHidden() const override { return true; }
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
};

struct OrientationCase {
    const char* name;
    bool upsideDownSwitch;
    bool remoteScreen;
    // The expected value of supportedInterfaceOrientations(), compared as a raw bitmask.
    unsigned mask;
    bool autorotates;
};

class Orientation : public corvex::test::AppTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, FollowsTheSwitchOnlyForTheAppPages)
{
    const OrientationCase& c = GetParam();
    // The switch is written under this key before the page is made, since the page reads it when
    // it answers.
    UserDefaults::standardUserDefaults().setBool(c.upsideDownSwitch, QStringLiteral("ForceScreenUpsideDownKey"));
    std::unique_ptr<ViewController> page;
    // The table shows app pages follow the switch in both mask and autorotation, while
    // CXBaseViewController gives the same mask and autorotates whatever the switch says.
    if (c.remoteScreen)
        page = std::make_unique<CXBaseViewController>();
    else
        page = std::make_unique<BaseViewController>();
    EXPECT_EQ(page->supportedInterfaceOrientations(), c.mask);
    EXPECT_EQ(page->shouldAutorotate(), c.autorotates);
}

INSTANTIATE_TEST_SUITE_P(Switch, Orientation,
                         ::testing::Values(OrientationCase{"AppPageSwitchOn", true, false, 4, true},
                                           OrientationCase{"AppPageSwitchOff", false, false, 6, false},
                                           OrientationCase{"RemoteScreenSwitchOn", true, true, 6, true},
                                           OrientationCase{"RemoteScreenSwitchOff", false, true, 6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseScreensTest, AppearingAppliesThePagesStatusBarAnswers)
{
    auto* page = new QuietPage();
    // Making the page the window's root makes it appear, and appearing applies its status-bar
    // answers.
    window()->setRootViewController(page);
    EXPECT_TRUE(Application::shared().isStatusBarHidden());
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
}

TEST_F(BaseScreensTest, TopViewBuildsTheWhiteBarTitleAndBackButtonThatGoesBack)
{
    auto* root = new BaseViewController();
    auto* page = new BaseViewController();
    page->setTitle(QStringLiteral("关于"));
    auto* nav = new NavigationController(root);
    // The stack's own bar is hidden, so the top view built by needTopView stands in for it.
    nav->setNavigationBarHidden(true);
    window()->setRootViewController(nav);
    nav->pushViewController(page, false);
    page->needTopView();
    page->needLineView();
    ASSERT_NE(page->baseTopView(), nullptr);
    // The top view spans the window's 375-point width and is 65 tall. The title label sits 20
    // below the top and is 44 tall, so it ends at 64, and the back button at x 8 shares the
    // label's vertical centre.
    EXPECT_EQ(page->baseTopView()->frame(), QRectF(0, 0, 375, 65));
    EXPECT_EQ(page->baseTopView()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(page->baseTitleLabel()->frame(), QRectF(0, 20, 375, 44));
    EXPECT_EQ(page->baseTitleLabel()->text(), "关于");
    EXPECT_EQ(page->baseBackButton()->frame().x(), 8);
    EXPECT_EQ(page->baseBackButton()->frame().center().y(), page->baseTitleLabel()->frame().center().y());
    // The label was filled when the top view was built; setting the title later leaves it as it
    // was.
    page->setTitle(QStringLiteral("新标题"));
    EXPECT_EQ(page->baseTitleLabel()->text(), "关于") << "a later title does not reach the label";
    // The tap pops the page, and advance(1) lets the transition finish before the stack's top is
    // checked.
    driver().tap(page->baseBackButton());
    advance(1);
    EXPECT_EQ(nav->topViewController(), root);
}

// The line under the top bar lies right under whichever bar the screen has: its own 64-point
// bar (its view starts at the window's top) or a navigation bar (its view starts below it), and
// follows when the navigation bar comes or goes; never a bar's height further down the page.
TEST_F(BaseScreensTest, TheLineUnderTheTopBarFollowsTheNavigationBar)
{
    auto* root = new BaseViewController();
    auto* page = new BaseViewController();
    auto* nav = new NavigationController(root);
    window()->setRootViewController(nav);
    nav->pushViewController(page, false);
    page->needLineView();
    advance(1);
    View* line = nullptr;
    // The line is found by its object name among the page view's direct subviews.
    for (View* view : page->view()->subviews()) {
        if (view->name() == QLatin1String("lineView"))
            line = view;
    }
    ASSERT_NE(line, nullptr);
    struct Step {
        bool barHidden;
        qreal pageTop;
    };
    // The bar goes shown, hidden, then shown again, so the page's top moves 64 → 0 → 64 and both
    // directions of change are covered. The line must stay at window y 64 each time.
    for (const Step step : {Step{false, 64}, Step{true, 0}, Step{false, 64}}) {
        nav->setNavigationBarHidden(step.barHidden, false);
        advance(1);
        const QPoint pageTop = page->view()->mapTo(window(), QPoint(0, 0));
        ASSERT_EQ(pageTop.y(), step.pageTop) << "bar hidden " << step.barHidden;
        EXPECT_EQ(line->mapTo(window(), QPoint(0, 0)).y(), 64) << "bar hidden " << step.barHidden;
        EXPECT_EQ(line->frame().width(), 375);
        // The rendered window shows whether the line is drawn at y 64 and whether anything in the
        // line's colour lies 64 points further down at y 128.
        const QImage shown = window()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(100, 64), CXBaseViewController::kLineColor) << "bar hidden " << step.barHidden;
        EXPECT_NE(shown.pixelColor(100, 128), CXBaseViewController::kLineColor)
            << "a line across the page a bar's height below the bar, bar hidden " << step.barHidden;
    }
}

TEST_F(BaseScreensTest, LinesSitUnderTheBarAndAtTheTop)
{
    auto* page = new BaseViewController();
    // The page is the window's root with no stack around it, so its view starts at the window's
    // top.
    window()->setRootViewController(page);
    page->needLineView();
    page->needNavigationBarBottomLineView();
    QList<QRectF> lines;
    for (View* view : page->view()->subviews()) {
        if (view->name() == QLatin1String("lineView")) {
            lines.append(view->frame());
            EXPECT_EQ(view->backgroundColor(), QColor(141, 177, 219));
        }
    }
    // The order follows subview order: first the line under the 64-point bar, then the line at the
    // top. Both are 1 point tall and as wide as the window.
    EXPECT_EQ(lines, QList<QRectF>({QRectF(0, 64, 375, 1), QRectF(0, 0, 375, 1)}));
}

// A screen with the line under its top bar goes while the pointer rests on it (the last widget
// the mouse reached): the events its view still gets while it is taken down reach the line's
// watch after the view stopped being a View, and the line must not read it as one.
TEST_F(BaseScreensTest, AScreenWithTheTopBarLineGoesWhileThePointerRestsOnIt)
{
    auto* page = new BaseViewController();
    window()->setRootViewController(page);
    page->needLineView();
    advance(1);
    // A tap in the middle of the page leaves the pointer on the page's view, so that view is the
    // last widget the mouse reached when the root is replaced.
    ASSERT_TRUE(driver().tapAt(page->view(), QPointF(187, 400)));
    auto* next = new BaseViewController();
    window()->setRootViewController(next);
    // These processed events include those the old view gets while it is taken down; the test
    // passes when they are handled and the new root stays in place.
    processEvents(50);
    EXPECT_EQ(window()->rootViewController(), next);
}

TEST_F(BaseScreensTest, TopViewOnAnUntitledPageShowsAnEmptyTitle)
{
    auto* page = new BaseViewController();
    window()->setRootViewController(page);
    page->needTopView();
    // isEmpty holds for both a null and an empty title text.
    EXPECT_TRUE(page->baseTitleLabel()->text().isEmpty());
}

// A full page with its own top bar.
class BarlessPage final : public BaseViewController {
public:
    void viewWillAppear(bool animated) override
    {
        BaseViewController::viewWillAppear(animated);
        // hide runs after the base appearing code and restore after the base disappearing code;
        // the hider keeps the bar state it found between the two calls.
        m_hider.hide(this, animated);
    }
    void viewWillDisappear(bool animated) override
    {
        BaseViewController::viewWillDisappear(animated);
        m_hider.restore(this, animated);
    }

private:
    // The hider holds the state found at hide until restore, so each page needs its own.
    NavigationBarHider m_hider;
};

class BarHiding : public corvex::test::ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BarHiding, FullPageHidesTheStackBarAndGivesBackTheStateItFound)
{
    // The parameter is the stack bar's state before the push; the pop must give that same state
    // back, hidden or shown.
    const bool hiddenBefore = GetParam();
    auto* root = new BaseViewController();
    auto* nav = new NavigationController(root);
    nav->setNavigationBarHidden(hiddenBefore);
    window()->setRootViewController(nav);
    nav->pushViewController(new BarlessPage(), false);
    advance(1);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    nav->popViewController(false);
    advance(1);
    EXPECT_EQ(nav->isNavigationBarHidden(), hiddenBefore);
}

INSTANTIATE_TEST_SUITE_P(BaseScreens, BarHiding, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HiddenBefore" : "ShownBefore"; });

TEST_F(BaseScreensTest, BaseBackOutsideAStackAndOnTheRootChangesNothing)
{
    auto* alone = new BaseViewController();
    window()->setRootViewController(alone);
    // A page outside any stack keeps its place as root when it goes back.
    alone->baseBack();
    EXPECT_EQ(window()->rootViewController(), alone);
    auto* root = new BaseViewController();
    auto* nav = new NavigationController(root);
    window()->setRootViewController(nav);
    // Going back from the stack's root leaves the stack holding only the root, even after
    // advance(1).
    root->baseBack();
    advance(1);
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>({root}));
}

TEST_F(BaseScreensTest, ObserversOfAGonePageAreRemovedBeforeItsViewsGo)
{
    // A view that announces its end, as a field ending its editing does: it goes while the page
    // is being taken down, after the page's own members are gone, so the page must not hear it.
    struct AnnouncingView final : View {
        // The view posts from its destructor, and it is a subview of the page, so the post comes
        // while the page is being destroyed.
        ~AnnouncingView() override { NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("Ping")); }
    };
    int heard = 0;
    {
        // The page lives on the stack, so its destructor runs at the end of this block.
        BaseViewController page;
        page.view()->addSubview(new AnnouncingView());
        // The observer is keyed by the page's address and only counts what it hears.
        NotificationCenter::defaultCenter().addObserver(&page, QStringLiteral("Ping"), [&](const auto&) { ++heard; });
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("Ping"));
        EXPECT_EQ(heard, 1);
    }
    EXPECT_EQ(heard, 1) << "the page heard a notification while it was being destroyed";
    // The count being zero shows the page took its observer out of the centre as it went.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(QStringLiteral("Ping")), 0);
}

TEST_F(BaseScreensTest, RemoteScreenAlertReportsItsButtonsToTheScreen)
{
    struct Panel final : CXBaseViewController {
        QList<int> tapped;
        // Records each button index the alert reports to the screen.
        void alertViewClickedButtonAtIndex(AlertView*, int index) override { tapped.append(index); }
    };
    auto* panel = new Panel();
    window()->setRootViewController(panel);
    // Cancel is index 0 and the other button is index 1, so tapping the second title must report
    // 1.
    AlertView* alert = panel->showAlertViewWithTitle(QStringLiteral("提示"), QStringLiteral("是否学习"),
                                                     QStringLiteral("取消"), QStringLiteral("学习"));
    EXPECT_EQ(alert->numberOfButtons(), 2);
    driver().tapText(QStringLiteral("学习"));
    EXPECT_EQ(panel->tapped, QList<int>({1}));
}

TEST_F(BaseScreensTest, PanStackStartsNoBackSwipeOnItsRoot)
{
    auto* nav = new PanNavigationController(new BaseViewController());
    window()->setRootViewController(nav);
    ScreenEdgePanGestureRecognizer* swipe = nav->screenEdgePanGestureRecognizer();
    ASSERT_NE(swipe, nullptr);
    // The edge recognizer is the stack's interactive pop recognizer, and the stack is its
    // delegate.
    EXPECT_EQ(swipe, nav->interactivePopGestureRecognizer());
    EXPECT_EQ(swipe->delegate(), static_cast<GestureRecognizerDelegate*>(nav));
    // With only the root, the recognizer may not begin, and an edge drag from x 3 to x 300 pops
    // nothing.
    EXPECT_FALSE(nav->gestureRecognizerShouldBegin(swipe));
    const qreal y = 400;
    driver().drag(QPointF(3, y), QPointF(300, y));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);

    nav->pushViewController(new BaseViewController(), false);
    // After a push it may begin, and the same drag pops back to one page.
    EXPECT_TRUE(nav->gestureRecognizerShouldBegin(swipe));
    driver().drag(QPointF(3, y), QPointF(300, y));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1) << "the back swipe went back";
}

TEST_F(BaseScreensTest, PanStackWithoutAnEdgeRecognizerHasNone)
{
    auto* nav = new PanNavigationController(new BaseViewController());
    window()->setRootViewController(nav);
    // With the interactive pop recognizer taken off the stack's view, the accessor answers
    // nullptr.
    nav->view()->removeGestureRecognizer(nav->interactivePopGestureRecognizer());
    EXPECT_EQ(nav->screenEdgePanGestureRecognizer(), nullptr);
}

TEST_F(BaseScreensTest, PanStackFromASceneHidesBackTitlesAndLaysItsPictureBehind)
{
    auto* nav = PanNavigationController::fromScene(new BaseViewController());
    window()->setRootViewController(nav);
    // Building from a scene sets the shared back-button title offset to (0, -60); it is reset at
    // the end because that appearance setting is shared by later tests.
    EXPECT_EQ(BarButtonItem::appearanceBackButtonTitleOffset(), QPointF(0, -60));
    ASSERT_NE(nav->backgroundView(), nullptr);
    // The background view is the first subview, so it lies behind the rest. It covers the stack
    // view's bounds and shows the named picture.
    EXPECT_EQ(nav->view()->subviews().first(), nav->backgroundView());
    EXPECT_EQ(nav->backgroundView()->frame(), nav->view()->bounds());
    EXPECT_EQ(nav->backgroundView()->imageName(), "rDBg@3x.png");
    EXPECT_FALSE(nav->backgroundView()->image().isNull());
    BarButtonItem::setAppearanceBackButtonTitleOffset({});
}

struct BarSizeCase {
    const char* name;
    bool flag;
    bool statusHidden;
    const char* system;
    qreal height;
};

class FixedBarHeight : public corvex::test::AppTest, public ::testing::WithParamInterface<BarSizeCase> {};

TEST_P(FixedBarHeight, KeepsSixtyFourOnlyForAFlaggedBarWithTheStatusBarHidden)
{
    const BarSizeCase& c = GetParam();
    const corvex::Scoped<NavigationBar::SizeRuleRegistry> rule;
    // The fixed-height size rule is installed for each case before any bar is sized.
    installFixedHeightWhenStatusBarHidden();
    // The version is text: "10.0" gives 64 like "9.3", while "6.1" gives 44. So the versions are
    // compared as numbers; as text, "10.0" would sort below "9.3".
    AppInfo::instance().setSystemVersion(QString::fromLatin1(c.system));
    // The status bar state is set back to shown at the end, since Application is shared across
    // tests.
    Application::shared().setStatusBarHidden(c.statusHidden);
    NavigationBar bar(QRectF(0, 0, 320, 44));
    setFixedHeightWhenStatusBarHidden(&bar, c.flag);
    // Asked to fit 30 points, the bar answers 64 only when it is flagged, the status bar is hidden
    // and the system is new enough; otherwise it answers 44.
    EXPECT_EQ(bar.sizeThatFits(QSizeF(320, 30)), QSizeF(320, c.height));
    Application::shared().setStatusBarHidden(false);
}

INSTANTIATE_TEST_SUITE_P(Bars, FixedBarHeight,
                         ::testing::Values(BarSizeCase{"FlaggedHidden", true, true, "9.3", 64},
                                           BarSizeCase{"FlaggedShown", true, false, "9.3", 44},
                                           BarSizeCase{"UnflaggedHidden", false, true, "9.3", 44},
                                           BarSizeCase{"OldSystem", true, true, "6.1", 44},
                                           BarSizeCase{"TenComparesAsNumber", true, true, "10.0", 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedBarFlag, ReadsFalseUntilSet)
{
    NavigationBar bar;
    EXPECT_FALSE(fixedHeightWhenStatusBarHidden(&bar));
    setFixedHeightWhenStatusBarHidden(&bar, true);
    EXPECT_TRUE(fixedHeightWhenStatusBarHidden(&bar));
    // The flag is kept as the bar's dynamic property "FixedNavigationBarSize".
    EXPECT_TRUE(bar.property("FixedNavigationBarSize").toBool());
}

TEST_F(BaseScreensTest, CustomBarWithoutPictureDrawsNothing)
{
    // With no picture set, the bar must leave the red view under it visible at y 40.
    auto* bar = new CustomNavigationBar(QRectF(0, 0, 375, 64));
    auto* under = new View(window()->bounds());
    under->setBackgroundColor(QColor(200, 30, 30));
    window()->insertSubview(under, 0);
    under->addSubview(bar);
    processEvents();
    // The status bar is drawn over the top; look below it.
    const QImage bare = window()->grab().toImage();
    EXPECT_EQ(bare.pixelColor(100, 40), QColor(200, 30, 30));
    QPixmap blue(4, 4);
    blue.fill(QColor(0, 0, 255));
    // A 4x4 blue pixmap covers both (100, 40) and (370, 62), so the picture is drawn over the
    // whole bar and not at its own size.
    bar->setBackgroundImage(blue);
    const QImage painted = window()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(100, 40), QColor(0, 0, 255));
    EXPECT_EQ(painted.pixelColor(370, 62), QColor(0, 0, 255));
}

} // namespace
