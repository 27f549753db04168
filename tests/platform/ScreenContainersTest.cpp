// View controller life cycle in the containers, presenting, the back swipe and the drawer.
#include "platform/core/Scoped.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/ScreenTest.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;
using corvex::test::ScreenDriver;

namespace {

// A screen that writes its appearance callbacks into a shared log.
class LoggingScreen final : public ViewController {
public:
    // Takes a name and a log it does not own; the log must outlive the screen, which holds here
    // because each test points it at the fixture's own log member.
    LoggingScreen(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
        // The name doubles as the title, so the bar's title, the back button of the next screen
        // and the tab titles the tests tap by text all show it.
        setTitle(m_name);
    }
    // Each callback appends "<name> <event>", so a test can compare the whole sequence of
    // callbacks, across all screens sharing the log, with one exact list whose order matters.
    void viewDidLoad() override { m_log->append(m_name + QStringLiteral(" loaded")); }
    void viewWillAppear(bool) override { m_log->append(m_name + QStringLiteral(" will-appear")); }
    void viewDidAppear(bool) override { m_log->append(m_name + QStringLiteral(" did-appear")); }
    void viewWillDisappear(bool) override { m_log->append(m_name + QStringLiteral(" will-disappear")); }
    void viewDidDisappear(bool) override { m_log->append(m_name + QStringLiteral(" did-disappear")); }

private:
    // Also the prefix of every log entry, which is how entries from different screens are told
    // apart.
    QString m_name;
    // Not owned; all screens of a test write into the same list.
    QStringList* m_log;
};

// Tests get the window, the touch and key driver and the fixture's log from here; advance moves
// the test clock so animations can be run to their end.
class ScreenContainersTest : public corvex::test::ScreenTest {
protected:
    // Shared by every screen of one test and cleared between phases, so each expectation sees only
    // the callbacks its own step caused.
    QStringList log;
};

// A push loads the new screen first, then both will-callbacks run at once; the did-callbacks wait
// for the slide, and a pop runs the same four in reverse roles.
TEST_F(ScreenContainersTest, PushCallsTheFourCallbacksInThePlatformOrderAndPopReversesThem)
{
    auto* a = new LoggingScreen(QStringLiteral("A"), &log);
    auto* nav = new NavigationController(a);
    window()->setRootViewController(nav);
    // Setting the root shows A at once, so all three callbacks arrive without advancing the clock.
    EXPECT_EQ(log, QStringList({"A loaded", "A will-appear", "A did-appear"}));
    log.clear();

    auto* b = new LoggingScreen(QStringLiteral("B"), &log);
    nav->pushViewController(b, true);
    // Checked before any time passes: B loads, A is told it will go, B is told it will come, and
    // no did-callback has run yet.
    EXPECT_EQ(log, QStringList({"B loaded", "A will-disappear", "B will-appear"})) << "nothing did-* before the slide ends";
    // Moves the clock past the end of the slide; the extra 0.1 keeps the step beyond the exact end
    // of the transition.
    advance(NavigationController::kTransitionDuration + 0.1);
    EXPECT_EQ(log, QStringList({"B loaded", "A will-disappear", "B will-appear", "A did-disappear", "B did-appear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_TRUE(b->view()->isVisible());
    // The covered screen's view is hidden once the slide ends, not merely moved off screen.
    EXPECT_FALSE(a->view()->isVisible());

    log.clear();
    // Held weakly so the test can see the popped screen being deleted; a plain pointer would
    // dangle.
    QPointer<ViewController> popped = nav->popViewController(true);
    advance(NavigationController::kTransitionDuration + 0.1);
    // A is not loaded again: its view already exists, so only the appear callbacks run for it.
    EXPECT_EQ(log, QStringList({"B will-disappear", "A will-appear", "B did-disappear", "A did-appear"}));
    // Deleting the popped screen is deferred, so the weak pointer may still be set until pending
    // events run.
    processEvents();
    EXPECT_TRUE(popped.isNull()) << "a popped screen nobody kept is released";
}

// A push while the stack slides is refused; the screen handed over then belongs to no one.
TEST_F(ScreenContainersTest, APushRefusedDuringASlideReleasesTheScreen)
{
    // The stack takes A as its root; no pointer to A is kept since this test only looks at B and
    // C.
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    auto* b = new LoggingScreen(QStringLiteral("B"), &log);
    // Starts a slide; the next push lands while it is still running.
    nav->pushViewController(b, true);
    // Held weakly because the refused screen is expected to be deleted, not added.
    QPointer<ViewController> refused = new LoggingScreen(QStringLiteral("C"), &log);
    nav->pushViewController(refused, true);
    // Runs the slide to its end and then the deferred deletes, after which the stack must still be
    // just A and B.
    advance(NavigationController::kTransitionDuration + 0.1);
    processEvents();
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    EXPECT_TRUE(refused.isNull());
}

// A screen that hides the stack's bar as it appears (as a screen with its own bars does).
class BarlessScreen final : public ViewController {
public:
    // Calls the base first, then hides the bar with the same animated flag the push passed, so the
    // bar leaves during the push's own slide.
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        // Null when the screen sits in no stack, in which case nothing is hidden.
        if (NavigationController* nav = navigationController())
            nav->setNavigationBarHidden(true, animated);
    }
};

// It slides in at the whole height it ends at: sliding in below a bar that is already gone
// showed a strip of the screen beneath, and the screen jumped up when the slide ended.
TEST_F(ScreenContainersTest, AScreenHidingTheBarAsItAppearsSlidesInAtItsFinalHeight)
{
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    auto* barless = new BarlessScreen;
    nav->pushViewController(barless, true);
    // Half the slide: the screen must already be at full height from the top, with only its x
    // still moving.
    advance(NavigationController::kTransitionDuration / 2);
    const QRect halfway = barless->view()->geometry();
    EXPECT_GT(halfway.x(), 0) << "still sliding";
    EXPECT_EQ(halfway.top(), 0);
    // Full window height means no room is kept for the bar or the status bar.
    EXPECT_EQ(halfway.height(), window()->bounds().height());
    // A whole further duration, well past the end of the slide.
    advance(NavigationController::kTransitionDuration);
    // Frame is checked as a float rect and geometry as the integer rect it rounds to, so both
    // agree with the window once the slide ends.
    EXPECT_EQ(barless->view()->frame(), window()->bounds());
    EXPECT_EQ(barless->view()->geometry(), window()->bounds().toRect());
}

TEST_F(ScreenContainersTest, PopOnTheRootLeavesTheStackAlone)
{
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    // Popping the root refuses, returns null and starts no slide.
    EXPECT_EQ(nav->popViewController(true), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ScreenContainersTest, PresentShowsOverTheStackAndDismissReturns)
{
    auto* a = new LoggingScreen(QStringLiteral("A"), &log);
    auto* nav = new NavigationController(a);
    window()->setRootViewController(nav);
    log.clear();
    auto* c = new LoggingScreen(QStringLiteral("C"), &log);
    bool presented = false;
    // The completion runs only after the presentation has finished, so the flag is false until the
    // clock moves.
    a->presentViewController(c, true, [&] { presented = true; });
    advance(Window::kPresentDuration + 0.1);
    EXPECT_TRUE(presented);
    EXPECT_EQ(window()->topViewController(), c);
    // The presenting controller is the stack, not A, even though A asked to present.
    EXPECT_EQ(c->presentingViewController(), nav);
    EXPECT_EQ(nav->presentedViewController(), c);
    EXPECT_EQ(c->view()->frame(), window()->bounds());
    // A full-window presentation covers A, so A gets the disappear callbacks as it would on a
    // push.
    EXPECT_EQ(log, QStringList({"C loaded", "A will-disappear", "C will-appear", "A did-disappear", "C did-appear"}));

    log.clear();
    QPointer<ViewController> weak(c);
    // Dismissal is asked of the presented screen itself, which hands control back to the stack.
    c->dismissViewController(true);
    advance(Window::kPresentDuration + 0.1);
    // Unlike a pop, A's will-appear comes before C's will-disappear.
    EXPECT_EQ(log, QStringList({"A will-appear", "C will-disappear", "C did-disappear", "A did-appear"}));
    EXPECT_EQ(window()->topViewController(), nav);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    // The dismissed screen, with no one holding it, is deleted once pending events run.
    processEvents();
    EXPECT_TRUE(weak.isNull());
}

TEST_F(ScreenContainersTest, BackSwipeFromTheLeftEdgeGoesBackOnlyWithTwoScreens)
{
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    // Middle of the window's height, away from the bar and the tab area, so only the edge pan can
    // take the drag.
    const qreal y = window()->bounds().height() / 2;
    // Starts 4 points from the left edge; with only the root there is nothing to go back to, and
    // the root must not have moved at all.
    driver().drag(QPointF(4, y), QPointF(260, y));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(nav->topViewController()->view()->frame().x(), 0);

    nav->pushViewController(new LoggingScreen(QStringLiteral("B"), &log), false);
    // The same drag, now with two screens, pops back to one.
    driver().drag(QPointF(4, y), QPointF(260, y));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ScreenContainersTest, SwipeStartingAwayFromTheEdgeDoesNotGoBack)
{
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    nav->pushViewController(new LoggingScreen(QStringLiteral("B"), &log), false);
    const qreal y = window()->bounds().height() / 2;
    // Starts 80 points in, out of the edge pan's reach, so the stack keeps both screens.
    driver().drag(QPointF(80, y), QPointF(300, y));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(ScreenContainersTest, BarShowsTitleBackButtonAndItemsAndTheBackButtonPops)
{
    auto* a = new LoggingScreen(QStringLiteral("首页"), &log);
    auto* nav = new NavigationController(a);
    window()->setRootViewController(nav);
    auto* b = new LoggingScreen(QStringLiteral("设置"), &log);
    nav->pushViewController(b, false);
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "设置");
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
    // The back button carries the previous screen's title.
    EXPECT_EQ(nav->navigationBar()->backButton()->currentTitle(), "首页");
    // 64 is the 44-point bar plus the 20 points of status bar, as the status bar test shows with
    // 44 and 64.
    EXPECT_EQ(b->view()->frame().top(), 64) << "a screen starts below the bar and the status bar";
    // Tapping the back button pops; a second on the clock lets the slide end.
    driver().tap(nav->navigationBar()->backButton());
    advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(ScreenContainersTest, EachBarItemIsReachedThroughItsOwnViewOnTheBar)
{
    QStringList taps;
    auto* screen = new LoggingScreen(QStringLiteral("节目"), &log);
    auto* nav = new NavigationController(screen);
    window()->setRootViewController(nav);
    auto* own = new Button();
    own->setTitle(QStringLiteral("自定"));
    own->setSize(QSizeF(40, 30));
    // A custom button's own target logs "own", so a hit on the item's view is told apart from a
    // titled item's action.
    own->addTarget(ControlEvent::TouchUpInside, [&taps](Control*) { taps << QStringLiteral("own"); });
    auto* close = new BarButtonItem(QStringLiteral("关闭"), [&taps] { taps << QStringLiteral("close"); });
    // Wraps the custom button as the item's view, where the other items get buttons made from
    // their titles.
    auto* ownItem = new BarButtonItem(own);
    auto* edit = new BarButtonItem(QStringLiteral("编辑"), [&taps] { taps << QStringLiteral("edit"); });
    auto* share = new BarButtonItem(QStringLiteral("分享"), [&taps] { taps << QStringLiteral("share"); });
    // Left side holds a titled item and the custom one; the right side two titled items.
    screen->navigationItem()->setLeftBarButtonItems({close, ownItem});
    screen->navigationItem()->setRightBarButtonItems({edit, share});
    advance(0);

    // Made buttons and an item's own view mixed on both sides: each tap runs its own item.
    for (BarButtonItem* item : {share, ownItem, close, edit})
        EXPECT_TRUE(driver().tapBarItem(item));
    // Taps run in the order they were made, each running only its own item, whatever side or kind
    // it is.
    EXPECT_EQ(taps, QStringList({"share", "own", "close", "edit"}));

    // A disabled item's button is reached but does nothing.
    taps.clear();
    edit->setEnabled(false);
    // The disabled item's view is still hit, so the tap reports true, yet its action does not run.
    EXPECT_TRUE(driver().tapBarItem(edit));
    EXPECT_TRUE(taps.isEmpty());

    // Under a view lying over the bar, under a hidden bar, or under the next screen's items, the
    // items cannot be reached.
    auto* cover = new View(QRectF(0, 0, window()->bounds().width(), 100));
    window()->addSubview(cover);
    EXPECT_FALSE(driver().tapBarItem(share));
    delete cover;
    // A hidden bar lets no tap reach any of its items.
    nav->setNavigationBarHidden(true);
    EXPECT_FALSE(driver().tapBarItem(close));
    nav->setNavigationBarHidden(false);
    // After this push the bar shows the new screen, whose back button and items replace the first
    // screen's on both sides.
    nav->pushViewController(new LoggingScreen(QStringLiteral("详情"), &log), false);
    advance(1);
    EXPECT_FALSE(driver().tapBarItem(close));
    EXPECT_FALSE(driver().tapBarItem(share));
    // None of the failed taps ran an action.
    EXPECT_TRUE(taps.isEmpty());
}

TEST_F(ScreenContainersTest, ABarHiddenWhileItsScreensChangeShowsTheTopScreenOnceItShows)
{
    QStringList taps;
    auto* first = new LoggingScreen(QStringLiteral("首页"), &log);
    first->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("编辑"), [&taps] { taps << QStringLiteral("edit"); }));
    auto* nav = new NavigationController(first);
    window()->setRootViewController(nav);
    // Hidden before any change, so the bar must catch up on all of them when shown.
    nav->setNavigationBarHidden(true);

    // Pushed, retitled and given other items while nobody sees the bar.
    auto* second = new LoggingScreen(QStringLiteral("详情"), &log);
    auto* share = new BarButtonItem(QStringLiteral("分享"), [&taps] { taps << QStringLiteral("share"); });
    second->navigationItem()->setRightBarButtonItem(share);
    // Pushed, retitled, given new items and tinted, all without the bar showing.
    nav->pushViewController(second, false);
    second->navigationItem()->setTitle(QStringLiteral("节目详情"));
    share->setTitle(QStringLiteral("转发"));
    auto* own = new Button();
    own->setTitle(QStringLiteral("自定"));
    own->setSize(QSizeF(40, 30));
    own->addTarget(ControlEvent::TouchUpInside, [&taps](Control*) { taps << QStringLiteral("own"); });
    auto* ownItem = new BarButtonItem(own);
    second->navigationItem()->setRightBarButtonItems({share, ownItem});
    nav->navigationBar()->setTintColor(Qt::red);
    advance(1);

    nav->setNavigationBarHidden(false);
    // Read off the window, as a user sees it: the first screen's title and button are gone, also
    // before the deferred deletes run.
    EXPECT_EQ(driver().findByText(QStringLiteral("编辑")), nullptr);
    // Runs the deferred deletes, after which the second screen's latest title must sit in the bar.
    processEvents();
    View* title = driver().findByText(QStringLiteral("节目详情"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isDescendantOfView(nav->navigationBar()));
    EXPECT_EQ(driver().findByText(QStringLiteral("编辑")), nullptr);
    // The item's first title must be gone; only its later title shows.
    EXPECT_EQ(driver().findByText(QStringLiteral("分享")), nullptr);
    // The back button is found by its object name rather than its text.
    View* back = driver().findByName(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ScreenDriver::textOf(back), "首页");
    auto* forward = qobject_cast<Button*>(driver().findByText(QStringLiteral("转发")));
    ASSERT_NE(forward, nullptr);
    // State 0 is the normal state; the tint set while hidden reaches the button made later.
    EXPECT_EQ(forward->titleColorForState(0), QColor(Qt::red)) << "the tint set while hidden";
    EXPECT_TRUE(driver().tapText(QStringLiteral("转发")));
    // The custom view set with the second batch of items is live too.
    EXPECT_TRUE(driver().tapBarItem(ownItem));
    EXPECT_EQ(taps, QStringList({"share", "own"}));
    // Back pops to the first screen, whose own item must come back while the second screen's goes.
    driver().tap(back);
    advance(1);
    EXPECT_EQ(nav->topViewController(), first);
    processEvents();
    EXPECT_NE(driver().findByText(QStringLiteral("编辑")), nullptr);
    EXPECT_EQ(driver().findByText(QStringLiteral("转发")), nullptr);
}

TEST_F(ScreenContainersTest, TheTitleViewOfAScreenThatLeftWhileTheBarWasHiddenGoesWithIt)
{
    auto* first = new LoggingScreen(QStringLiteral("首页"), &log);
    // Weak pointers show whether the title view and the item's custom view are deleted with their
    // screen.
    QPointer<View> titleView = new View(QRectF(0, 0, 120, 30));
    first->navigationItem()->setTitleView(titleView);
    QPointer<View> own = new View(QRectF(0, 0, 30, 30));
    first->navigationItem()->setRightBarButtonItem(new BarButtonItem(own.data()));
    auto* nav = new NavigationController(first);
    window()->setRootViewController(nav);
    // Precondition: the title view is in the bar before the bar hides.
    ASSERT_TRUE(titleView->isDescendantOfView(nav->navigationBar()));

    nav->setNavigationBarHidden(true);
    // Replaces the whole stack while the bar is hidden, so the first screen leaves without the bar
    // ever showing the change.
    nav->setViewControllers({new LoggingScreen(QStringLiteral("设置"), &log)});
    advance(1);
    nav->setNavigationBarHidden(false);
    processEvents();
    // After the bar shows and deferred deletes run, both views must be gone, neither still in the
    // bar nor left over outside it.
    EXPECT_TRUE(titleView.isNull()) << "left in the bar, or out of it with nobody to delete it";
    EXPECT_TRUE(own.isNull());
    EXPECT_NE(driver().findByText(QStringLiteral("设置")), nullptr);
}

// The bar makes its title label only once a title shows without a title view: the title
// appears as soon as a screen without one comes, and leaves again with it.
TEST_F(ScreenContainersTest, TheTitleShowsOnceAScreenWithoutATitleViewComes)
{
    auto* first = new LoggingScreen(QStringLiteral("首页"), &log);
    auto* titleView = new Label();
    titleView->setText(QStringLiteral("遥控器"));
    titleView->setSize(QSizeF(120, 30));
    first->navigationItem()->setTitleView(titleView);
    auto* nav = new NavigationController(first);
    window()->setRootViewController(nav);
    advance(1);
    EXPECT_NE(driver().findByText(QStringLiteral("遥控器")), nullptr);
    // While a title view is set the title text itself must not show anywhere.
    EXPECT_EQ(driver().findByText(QStringLiteral("首页")), nullptr) << "the title view stands in for the title";

    nav->pushViewController(new LoggingScreen(QStringLiteral("设置"), &log), false);
    advance(1);
    View* title = driver().findByText(QStringLiteral("设置"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isDescendantOfView(nav->navigationBar()));
    // The text found on screen is the bar's own title label, made at this point.
    EXPECT_EQ(title, nav->navigationBar()->titleLabel());
    EXPECT_GT(title->frame().width(), 0);
    // Centred means its centre x equals half the window's width.
    EXPECT_EQ(title->frame().center().x(), window()->bounds().width() / 2) << "centred on the bar";

    // tap returns whether it hit; the back button pops to the screen with the title view.
    ASSERT_TRUE(driver().tap(nav->navigationBar()->backButton()));
    advance(1);
    processEvents();
    EXPECT_NE(driver().findByText(QStringLiteral("遥控器")), nullptr);
    EXPECT_EQ(driver().findByText(QStringLiteral("设置")), nullptr);
    // Back with the title view, neither the popped screen's title nor the first screen's text
    // title shows.
    EXPECT_EQ(driver().findByText(QStringLiteral("首页")), nullptr);

    // The screen lets its title view go: its own title shows in the bar's look.
    nav->navigationBar()->setTitleColor(Qt::darkGreen);
    first->navigationItem()->setTitleView(nullptr);
    advance(1);
    auto* own = qobject_cast<Label*>(driver().findByText(QStringLiteral("首页")));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->textColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(own->font(), nav->navigationBar()->titleFont());
}

// A bar that has shown nothing but a title view still hands out a usable title label, which
// stays out of sight behind the title view.
TEST_F(ScreenContainersTest, TheTitleLabelAskedForBehindATitleViewStaysHidden)
{
    auto* screen = new LoggingScreen(QStringLiteral("首页"), &log);
    auto* titleView = new Label();
    titleView->setText(QStringLiteral("遥控器"));
    titleView->setSize(QSizeF(120, 30));
    screen->navigationItem()->setTitleView(titleView);
    auto* nav = new NavigationController(screen);
    window()->setRootViewController(nav);
    advance(1);

    // Asking for the label creates it even though no text title has shown; later calls return the
    // same object.
    Label* label = nav->navigationBar()->titleLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, nav->navigationBar()->titleLabel()) << "the same label from then on";
    EXPECT_EQ(label->text(), QStringLiteral("首页"));
    // It is a child of the bar with the screen's title, kept hidden behind the title view.
    EXPECT_EQ(label->superview(), nav->navigationBar());
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(label->isWindow());
    // Hidden, it is not found by text on screen.
    EXPECT_EQ(driver().findByText(QStringLiteral("首页")), nullptr);

    screen->navigationItem()->setTitleView(nullptr);
    advance(1);
    // Without the title view, the same label is what now shows the title.
    EXPECT_EQ(driver().findByText(QStringLiteral("首页")), label);
}

TEST_F(ScreenContainersTest, BarButtonsFollowTheirItemsAndTheBarTint)
{
    auto* screen = new LoggingScreen(QStringLiteral("节目"), &log);
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("首页"), &log));
    window()->setRootViewController(nav);
    nav->pushViewController(screen, false);
    auto* edit = new BarButtonItem(QStringLiteral("编辑"));
    auto* share = new BarButtonItem(QStringLiteral("分享"));
    auto* red = new BarButtonItem(QStringLiteral("红"));
    // Set on the item itself, this tint must beat the bar's tint.
    red->setTintColor(Qt::red);
    screen->navigationItem()->setRightBarButtonItems({edit, share, red});
    NavigationBar* bar = nav->navigationBar();
    // Maps an item to the view the bar made for it; null if that view is not a Button.
    auto buttonOf = [bar](BarButtonItem* item) { return qobject_cast<Button*>(bar->viewForBarButtonItem(item)); };

    bar->setTintColor(Qt::green);
    // Lets the bar apply its new tint before the colours are read.
    processEvents();
    for (BarButtonItem* item : {edit, share})
        EXPECT_EQ(buttonOf(item)->titleColorForState(0), QColor(Qt::green));
    QColor pressed(Qt::green);
    // Highlighted is the tint at alpha 0.3: green with 0.3 opacity.
    pressed.setAlphaF(0.3);
    EXPECT_EQ(buttonOf(edit)->titleColorForState(unsigned(ControlState::Highlighted)), pressed);
    EXPECT_EQ(buttonOf(red)->titleColorForState(0), QColor(Qt::red)) << "an item's own tint wins";
    // The back button follows the bar tint too.
    EXPECT_EQ(bar->backButton()->titleColorForState(0), QColor(Qt::green));

    // A longer title widens its button; the items after it move over.
    const qreal narrow = buttonOf(share)->frame().width();
    // A longer title gives a wider button, and the items placed after it shift.
    share->setTitle(QStringLiteral("分享给朋友"));
    EXPECT_EQ(ScreenDriver::textOf(buttonOf(share)), "分享给朋友");
    EXPECT_GT(buttonOf(share)->frame().width(), narrow);
    // Right items go inward from the right edge in list order, so red, listed after share, ends to
    // share's left.
    EXPECT_LT(buttonOf(red)->frame().right(), buttonOf(share)->frame().left());

    // A new order puts the first item at the right edge.
    screen->navigationItem()->setRightBarButtonItems({red, share, edit});
    EXPECT_GT(buttonOf(red)->frame().left(), buttonOf(share)->frame().left());
    EXPECT_GT(buttonOf(share)->frame().left(), buttonOf(edit)->frame().left());
    processEvents();
    // The bar's list of item buttons follows the item order.
    EXPECT_EQ(bar->itemButtons(), QList<Button*>({buttonOf(red), buttonOf(share), buttonOf(edit)}));
    // Four buttons: three items plus the back button, proving reordering left no old buttons
    // behind.
    EXPECT_EQ(bar->findChildren<Button*>().size(), 4) << "three items and the back button, nothing left over";
}

TEST_F(ScreenContainersTest, HiddenStatusBarShortensTheBar)
{
    auto* nav = new NavigationController(new LoggingScreen(QStringLiteral("A"), &log));
    window()->setRootViewController(nav);
    // The status bar flag is global; the test shows it again at the end so later tests start with
    // it shown.
    Application::shared().setStatusBarHidden(true);
    // Without the status bar the bar is just its 44 points, and the screen starts right below.
    EXPECT_EQ(nav->navigationBar()->frame().height(), 44);
    EXPECT_EQ(nav->topViewController()->view()->frame().top(), 44);
    Application::shared().setStatusBarHidden(false);
    EXPECT_EQ(nav->navigationBar()->frame().height(), 64);
}

TEST_F(ScreenContainersTest, TabsShowOnePageAtATimeAndMoveAppearance)
{
    auto* one = new LoggingScreen(QStringLiteral("one"), &log);
    auto* two = new LoggingScreen(QStringLiteral("two"), &log);
    auto* tabs = new TabBarController();
    tabs->setViewControllers({one, two});
    window()->setRootViewController(tabs);
    EXPECT_EQ(tabs->selectedViewController(), one);
    // The selected page fills the window less the tab bar's fixed height.
    EXPECT_EQ(one->view()->frame().height(), window()->bounds().height() - TabBar::kHeight);
    log.clear();
    // Tapping the tab's title selects it.
    driver().tapText(QStringLiteral("two"));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // Unlike a push, the old page is told it will go before the new page loads, since it loads
    // only on first selection.
    EXPECT_EQ(log, QStringList({"one will-disappear", "two loaded", "two will-appear", "one did-disappear", "two did-appear"}));
    tabs->setTabBarHidden(true);
    // With the tab bar hidden the page takes the whole window height.
    EXPECT_EQ(two->view()->frame().height(), window()->bounds().height());
}

// Each tab is a stop of the keyboard, in the bar's order, and Space or Enter on it chooses it
// as a tap does; a touch that slides from one tab onto another chooses neither.
TEST_F(ScreenContainersTest, EachTabTakesTheKeyboardsFocusAndSpaceOrEnterChoosesIt)
{
    QList<ViewController*> pages;
    for (const char* title : {"one", "two", "three"})
        pages.append(new LoggingScreen(QString::fromLatin1(title), &log));
    auto* tabs = new TabBarController();
    tabs->setViewControllers(pages);
    window()->setRootViewController(tabs);
    processEvents();
    TabBar* bar = tabs->tabBar();
    QList<View*> stops;
    // Three Tab presses land on the three tabs in bar order; these pages have nothing else that
    // takes focus.
    for (int i = 0; i < 3; ++i) {
        driver().pressKey(Qt::Key_Tab);
        stops.append(KeyboardFocus::focusedView());
    }
    EXPECT_EQ(stops, QList<View*>({bar->tabView(0), bar->tabView(1), bar->tabView(2)}));
    // Space on the third tab selects it as a tap would.
    driver().pressKey(Qt::Key_Space);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // Shift+Tab steps back one stop, to the second tab.
    driver().pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(KeyboardFocus::focusedView(), bar->tabView(1));
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(tabs->selectedIndex(), 1);

    // Tab rects are in the bar's coordinates and must be mapped into the window before a drag.
    const QPointF first = bar->mapTo(window(), bar->itemRect(0).center().toPoint());
    const QPointF last = bar->mapTo(window(), bar->itemRect(2).center().toPoint());
    // A touch that starts on the first tab and ends on the third must leave the second tab
    // selected.
    driver().drag(first, last);
    EXPECT_EQ(tabs->selectedIndex(), 1) << "a touch that slid onto another tab chose one";
}

// A hidden tab bar makes no views for its tabs; they must all be there, with the latest items,
// once the bar shows.
TEST_F(ScreenContainersTest, TabsGivenWhileTheBarIsHiddenShowAndSelectOnceItShows)
{
    auto* one = new LoggingScreen(QStringLiteral("one"), &log);
    auto* tabs = new TabBarController();
    tabs->setViewControllers({one});
    // Hidden before the controller becomes root, so no tab views are made at first.
    tabs->setTabBarHidden(true);
    window()->setRootViewController(tabs);
    advance(1);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(driver().findByText(QStringLiteral("one")), nullptr);

    // A second page comes, and another title, while nobody sees the bar.
    auto* two = new LoggingScreen(QStringLiteral("two"), &log);
    tabs->setViewControllers({one, two});
    // The tab item's title replaces the page title as the tab's text.
    TabBarItem renamed;
    renamed.title = QStringLiteral("第二页");
    two->setTabBarItem(renamed);
    tabs->setTabBarHidden(false);
    advance(1);

    View* first = driver().findByText(QStringLiteral("one"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isDescendantOfView(tabs->tabBar()));
    // Exactly one view with the first title, so the tabs were built once, not twice.
    EXPECT_EQ(driver().findAllByText(QStringLiteral("one")).size(), 1);
    // The second page's own title must not show, as its item's title stands in.
    EXPECT_EQ(driver().findByText(QStringLiteral("two")), nullptr);
    ASSERT_TRUE(driver().tapText(QStringLiteral("第二页")));
    EXPECT_EQ(tabs->selectedViewController(), two);
    // Selection by tap reaches both the controller and the bar.
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 1);
}

TEST_F(ScreenContainersTest, DrawerOpensLeavingTheStripAndATapOnTheStripCloses)
{
    auto* center = new LoggingScreen(QStringLiteral("centre"), &log);
    auto* left = new LoggingScreen(QStringLiteral("left"), &log);
    auto* drawer = new SideDrawerController(center, left);
    // The left size is how much of the centre stays on screen when open, not the side's width.
    drawer->setLeftSize(100);
    window()->setRootViewController(drawer);
    log.clear();
    drawer->openLeft(true);
    advance(SideDrawerController::kSlideDuration + 0.1);
    EXPECT_TRUE(drawer->isLeftOpen());
    // The centre moves right to x = width - 100, leaving a 100-point strip of it visible.
    EXPECT_EQ(center->view()->frame().x(), window()->bounds().width() - 100);
    // Only the side logs callbacks; the centre gets no disappear callbacks while its strip stays
    // in view.
    EXPECT_EQ(log, QStringList({"left will-appear", "left did-appear"}));
    // The strip takes a tap, which closes the drawer; the centre's own views do not get it.
    driver().tapAt(window(), QPointF(window()->bounds().width() - 50, 300));
    advance(SideDrawerController::kSlideDuration + 0.1);
    EXPECT_FALSE(drawer->isLeftOpen());
    // Closing brings the centre back to x = 0.
    EXPECT_EQ(center->view()->frame().x(), 0);
}

TEST_F(ScreenContainersTest, DrawerPansOpenOnlyWhenPanningIsOn)
{
    auto* drawer = new SideDrawerController(new LoggingScreen(QStringLiteral("c"), &log),
                                            new LoggingScreen(QStringLiteral("l"), &log));
    window()->setRootViewController(drawer);
    // With panning off, a drag across the centre does nothing.
    drawer->setPanMode(SideDrawerController::PanMode::None);
    driver().drag(QPointF(60, 300), QPointF(300, 300));
    advance(1);
    EXPECT_FALSE(drawer->isLeftOpen());
    // With full-view panning, the same drag from 60 points in opens the side, unlike the edge-only
    // back swipe.
    drawer->setPanMode(SideDrawerController::PanMode::FullView);
    driver().drag(QPointF(60, 300), QPointF(300, 300));
    advance(1);
    EXPECT_TRUE(drawer->isLeftOpen());
}


// A closed side lies wholly under the centre (here, as in the app, a clear container whose
// own content covers it): the window paints none of it. It shows while a drag uncovers it,
// once the drawer is open, and goes unpainted again once closed, also after a drag that
// springs back.
TEST_F(ScreenContainersTest, ASideIsPaintedOnlyWhileSomethingUncoversIt)
{
    auto* center = new LoggingScreen(QStringLiteral("centre"), &log);
    auto* left = new LoggingScreen(QStringLiteral("left"), &log);
    auto* drawer = new SideDrawerController(center, left);
    drawer->setLeftSize(100);
    window()->setRootViewController(drawer);
    // An opaque white view over the centre's whole bounds, as the centre itself is clear.
    auto* content = new View(center->view()->bounds());
    content->setBackgroundColor(Qt::white);
    center->view()->addSubview(content);
    left->view()->setBackgroundColor(Qt::green);
    // Counts how often the side's view is painted.
    const PaintCounter sidePaints(left->view());
    // The side asks to be painted again (its look changed, say).
    const auto repaintSide = [left] { left->view()->repaint(); };
    // Reads a pixel of a grab of the whole window, as a user would see it.
    const auto shownAt = [this](QPoint point) { return window()->grab().toImage().pixelColor(point); };
    repaintSide();
    // A repaint asked for while closed must not paint the side at all.
    EXPECT_EQ(sidePaints.paints(), 0) << "the closed side was painted under the centre";

    // A slow drag a little way along: the side shows in the gap, then the centre springs back.
    QWindow* handle = window()->windowHandle();
    // Ten moves of 4 points, from 64 to 100, 16 ms apart: slow and only 40 points, too little to
    // open, so the centre springs back.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(60, 300));
    for (int x = 64; x <= 100; x += 4)
        QTest::mouseMove(handle, QPoint(x, 300), 16);
    processEvents();
    EXPECT_GT(sidePaints.paints(), 0);
    // During the drag the side shows green in the gap at x = 10.
    EXPECT_EQ(shownAt(QPoint(10, 300)), QColor(Qt::green));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(100, 300), 16);
    advance(1);
    ASSERT_FALSE(drawer->isLeftOpen());
    // The count taken after the spring-back must not grow on the next repaint request.
    const int afterSpringBack = sidePaints.paints();
    repaintSide();
    EXPECT_EQ(sidePaints.paints(), afterSpringBack) << "the side stayed painted after the drag sprang back";

    // Dragged open: the side shows beside the strip.
    driver().drag(QPointF(60, 300), QPointF(320, 300));
    advance(1);
    ASSERT_TRUE(drawer->isLeftOpen());
    EXPECT_EQ(shownAt(QPoint(10, 300)), QColor(Qt::green));

    // Closed by a tap on the strip: unpainted again.
    driver().tapAt(window(), QPointF(window()->bounds().width() - 50, 300));
    advance(1);
    ASSERT_FALSE(drawer->isLeftOpen());
    const int afterClose = sidePaints.paints();
    repaintSide();
    EXPECT_EQ(sidePaints.paints(), afterClose);
    EXPECT_EQ(shownAt(QPoint(10, 300)), QColor(Qt::white));

    // Opened by the program, animated: the side shows from the start of the slide.
    drawer->openLeft(true);
    // Halfway through an animated open, the side is already painted at x = 10.
    advance(SideDrawerController::kSlideDuration / 2);
    EXPECT_EQ(shownAt(QPoint(10, 300)), QColor(Qt::green));
}

TEST_F(ScreenContainersTest, RightSideOpensLeavingTheStripOnTheLeftAndPansShut)
{
    auto* center = new LoggingScreen(QStringLiteral("centre"), &log);
    auto* right = new LoggingScreen(QStringLiteral("right"), &log);
    // Built with only a centre, so there is no left side.
    auto* drawer = new SideDrawerController(center);
    drawer->setRightViewController(right);
    // Before a size is set it is the default.
    EXPECT_EQ(drawer->rightSize(), SideDrawerController::kDefaultRightSize);
    drawer->setRightSize(227);
    window()->setRootViewController(drawer);
    const qreal width = window()->bounds().width();
    log.clear();
    drawer->openRight(true);
    advance(SideDrawerController::kSlideDuration + 0.1);
    EXPECT_TRUE(drawer->isRightOpen());
    EXPECT_FALSE(drawer->isLeftOpen());
    // The centre moves left to x = -(width - 227), keeping a 227-point strip of it on the left.
    EXPECT_EQ(center->view()->frame().x(), -(width - 227));
    // The side fills the rest: starting at 227, width - 227 wide, full height; with width 375 it
    // is 148 wide.
    EXPECT_EQ(right->view()->frame(), QRectF(227, 0, width - 227, window()->bounds().height()));
    EXPECT_FALSE(right->view()->isHidden());
    EXPECT_EQ(log, QStringList({"right will-appear", "right did-appear"}));
    // Without a left side, opening it does nothing; a drag to the right closes the right side.
    drawer->close(false);
    // With no left side opening it is a no-op, and no side counts as open.
    drawer->openLeft(false);
    EXPECT_FALSE(drawer->isSideOpen());
    drawer->openRight(false);
    // Dragging right from 100 to 300 closes the open right side and puts the centre back at 0.
    driver().drag(QPointF(100, 300), QPointF(300, 300));
    advance(1);
    EXPECT_FALSE(drawer->isRightOpen());
    EXPECT_EQ(center->view()->frame().x(), 0);
}
TEST_F(ScreenContainersTest, RootReplacedWithCrossFadeKeepsASnapshotUntilTheFadeEnds)
{
    window()->setRootViewController(new LoggingScreen(QStringLiteral("old"), &log));
    auto* next = new LoggingScreen(QStringLiteral("new"), &log);
    // The new root takes over at once; the fade is drawn with a snapshot view of the old content.
    window()->setRootViewController(next, true);
    EXPECT_EQ(window()->rootViewController(), next);
    // Counted during the fade, when the snapshot is still in the window.
    const int viewsDuringFade = int(window()->subviews().size());
    advance(Window::kCrossFadeDuration + 0.1);
    processEvents();
    // After the fade and deferred deletes, one view fewer: the snapshot is gone.
    EXPECT_EQ(int(window()->subviews().size()), viewsDuringFade - 1);
}

TEST_F(ScreenContainersTest, SceneRegistryMakesScenesAndNibsByName)
{
    const corvex::Scoped<NibRegistry> nibs;
    const corvex::Scoped<SceneRegistry> scenes;
    auto& registry = SceneRegistry::instance();
    // A scene is looked up by two names, a nib by one; each factory builds a fresh object per
    // call.
    registry.registerScene(QStringLiteral("WIFIStoryboard"), QStringLiteral("RCHomeNavigation"),
                           [] { return new NavigationController(new ViewController()); });
    registry.registerNib(QStringLiteral("SettingViewController"), [] { return new ViewController(); });
    // The made controllers have no parent, so the test owns them through unique_ptr.
    std::unique_ptr<NavigationController> nav(
        registry.scene<NavigationController>(QStringLiteral("WIFIStoryboard"), QStringLiteral("RCHomeNavigation")));
    EXPECT_NE(nav, nullptr);
    std::unique_ptr<ViewController> settings(registry.controllerFromNib(QStringLiteral("SettingViewController")));
    EXPECT_NE(settings, nullptr);
    // An unregistered name gives null instead of a controller.
    EXPECT_EQ(registry.controllerFromNib(QStringLiteral("Missing")), nullptr);
}

} // namespace
