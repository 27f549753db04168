/*
 * Keeps a stack of child screens, shows the top one's view under a NavigationBar and slides
 * screens in and out. Push, pop and set calls first change m_stack, so topViewController() already
 * names the new top. They then call transition(), which places the incoming view, starts the
 * appearance callbacks and refreshes the bar. When the slide ends, its finish step removes the
 * outgoing view, clears m_transitioning and releases the screens that left. While m_transitioning
 * is set, further stack changes and the back swipe are refused. The status bar and rotation
 * questions are answered by the visible screen.
 */
#include "platform/ui/NavigationController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {

// A back swipe that covers this share of the width, or is fast enough, goes back.
constexpr double kPopShare = 0.3;
// The pan's horizontal velocity in the controller's view is compared against this; a quick flick
// pops even when the drag is short.
constexpr double kPopVelocity = 500;

} // namespace

// The root is pushed before any view exists, so pushViewController only appends it; its view is
// placed later, by loadView.
NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent)
{
    if (root)
        pushViewController(root, false);
    connect(&Application::shared(), &Application::statusBarChanged, this, [this] {
        if (isViewLoaded())
            layoutContent();
    });
}

NavigationController::~NavigationController() = default;

// Creates the bar and the edge-pan recognizer on first view access. The bar takes any hidden state
// set before loading. Only the top screen's view is loaded and inserted, below the bar; lower
// screens load their views when they are popped back to.
void NavigationController::loadView()
{
    ViewController::loadView();
    View* root = view();
    m_bar = new NavigationBar();
    m_bar->setName(QStringLiteral("navigationBar"));
    root->addSubview(m_bar);
    m_bar->setHidden(m_barHidden);
    m_edgePan = new ScreenEdgePanGestureRecognizer([this](GestureRecognizer* g) { handleEdgePan(g); });
    m_edgePan->setDelegate(this);
    root->addGestureRecognizer(m_edgePan);
    if (ViewController* top = topViewController()) {
        root->insertSubviewBelow(top->view(), m_bar);
        updateBar();
    }
    layoutContent();
}

// Calling view() forces loadView, which creates the bar, so the pointer is set once this returns.
NavigationBar* NavigationController::navigationBar()
{
    view();
    return m_bar;
}

ScreenEdgePanGestureRecognizer* NavigationController::interactivePopGestureRecognizer()
{
    view();
    return m_edgePan;
}

// Returns an empty rect before the view loads. Example: bounds 320x480 with a bar frame bottom of
// 64 gives (0, 64, 320, 416); a hidden bar or a screen that extends under it gets the full bounds.
// The height is clamped at zero.
QRectF NavigationController::contentFrameFor(ViewController* controller) const
{
    if (!isViewLoaded())
        return {};
    const QRectF all = const_cast<NavigationController*>(this)->view()->bounds();
    if (m_barHidden || (controller && controller->extendsUnderTopBar()))
        return all;
    const qreal top = m_bar ? m_bar->frame().bottom() : 0;
    return QRectF(0, top, all.width(), std::max<qreal>(0, all.height() - top));
}

// The bar's frame height is the status bar height plus the bar's sizeThatFits answer, e.g. 20 + 44
// = 64. The top view is left alone during a transition because the animation owns its frame.
void NavigationController::layoutContent()
{
    if (!isViewLoaded() || !m_bar)
        return;
    const qreal width = view()->bounds().width();
    const qreal status = Application::shared().statusBarHeight();
    m_bar->setStatusAreaHeight(status);
    const QSizeF barSize = m_bar->sizeThatFits(QSizeF(width, NavigationBar::kHeight));
    m_bar->setFrame(QRectF(0, 0, width, status + barSize.height()));
    if (!m_transitioning) {
        if (ViewController* top = topViewController(); top && top->isViewLoaded())
            top->view()->setFrame(contentFrameFor(top));
    }
    view()->bringSubviewToFront(m_bar);
}

// The back title comes from the previous screen: its back bar item's title, else its non-empty
// title, else a localized fallback string. A single-screen stack gets no back title, so no back
// button shows. The back action holds a QPointer, so a tap after this controller is gone does
// nothing.
void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    ViewController* top = topViewController();
    if (!top) {
        m_bar->showItem(nullptr, std::nullopt, {});
        return;
    }
    std::optional<QString> backTitle;
    if (m_stack.size() > 1) {
        ViewController* previous = m_stack.at(m_stack.size() - 2);
        if (BarButtonItem* back = previous->navigationItem()->backBarButtonItem())
            backTitle = back->title();
        else if (!previous->navigationItem()->title().isEmpty())
            backTitle = previous->navigationItem()->title();
        else
            backTitle = localizedString(QStringLiteral("返回"));
    }
    QPointer<NavigationController> self(this);
    m_bar->showItem(top->navigationItem(), backTitle, [self] {
        if (self)
            self->popViewController(true);
    });
}

// Null and already-stacked screens are ignored. Before the view loads, the screen is only appended
// and adopted. A first push has no from screen, so it never animates.
void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || m_stack.contains(controller))
        return;
    if (m_transitioning) {
        // Refused while the stack slides; a screen handed over that nothing else holds goes.
        ViewController::releaseLater(controller);
        return;
    }
    ViewController* from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    if (!isViewLoaded())
        return;
    transition(from, controller, Direction::Push, animated && from, [controller] {
        controller->didMoveToParentViewController(controller->parentViewController());
    });
}

// The root never pops. Returns nullptr when the stack has one screen or less, or while a slide
// runs. The popped screen leaves its parent only once the slide finishes.
ViewController* NavigationController::popViewController(bool animated)
{
    if (m_stack.size() <= 1 || m_transitioning)
        return nullptr;
    ViewController* popped = m_stack.takeLast();
    ViewController* to = topViewController();
    auto release = [popped] {
        popped->removeFromParentViewController();
        ViewController::releaseLater(popped);
    };
    if (!isViewLoaded()) {
        release();
        return popped;
    }
    transition(popped, to, Direction::Pop, animated, release);
    return popped;
}

// An empty stack yields an empty list.
QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.isEmpty())
        return {};
    return popToViewController(m_stack.first(), animated);
}

// Returns an empty list when the screen is not stacked, is already on top, or a slide runs.
// Example: with [A, B, C, D] and B, popped is [C, D]. C leaves at once and D slides off to reveal
// B.
QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    const int index = m_stack.indexOf(controller);
    if (index < 0 || index == m_stack.size() - 1 || m_transitioning)
        return {};
    QList<ViewController*> popped = m_stack.mid(index + 1);
    ViewController* top = m_stack.last();
    m_stack = m_stack.mid(0, index + 1);
    // The screens between leave at once; only the top one slides out.
    for (ViewController* middle : popped) {
        if (middle == top)
            continue;
        if (middle->isViewLoaded())
            middle->view()->removeFromSuperview();
        middle->removeFromParentViewController();
        ViewController::releaseLater(middle);
    }
    auto release = [top] {
        top->removeFromParentViewController();
        ViewController::releaseLater(top);
    };
    if (!isViewLoaded())
        release();
    else
        transition(top, controller, Direction::Pop, animated, release);
    return popped;
}

// Null and repeated entries are skipped. Screens in the old stack but not the new one are released
// after the change. When the top screen stays the same, or the view is not loaded, only the bar is
// refreshed. A changed top always slides in the push direction.
void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    if (m_transitioning)
        return;
    ViewController* oldTop = topViewController();
    const QList<ViewController*> old = m_stack;
    m_stack.clear();
    for (ViewController* c : controllers) {
        if (c && !m_stack.contains(c)) {
            addChildViewController(c);
            m_stack.append(c);
        }
    }
    ViewController* newTop = topViewController();
    QList<ViewController*> leaving;
    for (ViewController* c : old) {
        if (!m_stack.contains(c))
            leaving.append(c);
    }
    auto release = [leaving] {
        for (ViewController* c : leaving) {
            if (c->isViewLoaded())
                c->view()->removeFromSuperview();
            c->removeFromParentViewController();
            ViewController::releaseLater(c);
        }
    };
    if (!isViewLoaded() || oldTop == newTop) {
        updateBar();
        release();
        return;
    }
    transition(oldTop, newTop, Direction::Push, animated && oldTop, release);
}

// A screen presented by the top screen wins, then one presented by this controller, then the top
// screen itself.
ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    if (presentedViewController())
        return presentedViewController();
    return top;
}

// The animation flag is ignored: the bar hides or shows at once and the content frame is
// recomputed.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setHidden(hidden);
    layoutContent();
}

void NavigationController::transition(ViewController* from, ViewController* to, Direction direction, bool animated,
                                      std::function<void()> done)
{
    // Appearance callbacks are sent only when this controller is on screen or coming on screen;
    // this is captured once, so finish balances exactly the begins sent here.
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    View* root = view();
    QRectF target = contentFrameFor(to);
    if (to) {
        View* toView = to->view();
        // On pop, the incoming view goes below the outgoing one so the outgoing view slides over
        // it; on push, it goes just below the bar.
        if (direction == Direction::Pop && from && from->isViewLoaded())
            root->insertSubviewBelow(toView, from->view());
        else
            root->insertSubviewBelow(toView, m_bar);
        toView->setFrame(target);
    }
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (m_delegate && to)
        m_delegate->willShowViewController(this, to, animated);
    updateBar();
    root->bringSubviewToFront(m_bar);
    // The incoming screen may hide or show the bar as it appears: it slides to, and stays in, the
    // frame under the bar as it is now, not as it was before it appeared.
    target = contentFrameFor(to);
    // Without an animation, the incoming view takes its final frame here.
    if (to && (!animated || !from || !from->isViewLoaded()))
        to->view()->setFrame(target);

    QPointer<NavigationController> self(this);
    QPointer<ViewController> fromWeak(from);
    QPointer<ViewController> toWeak(to);
    // QPointers let the finish step skip any controller or screen deleted while the slide ran.
    auto finish = [self, fromWeak, toWeak, onScreen, animated, done] {
        if (!self)
            return;
        if (fromWeak && fromWeak->isViewLoaded())
            fromWeak->view()->removeFromSuperview();
        self->m_transitioning = false;
        if (onScreen) {
            if (fromWeak)
                fromWeak->endAppearanceTransition();
            if (toWeak)
                toWeak->endAppearanceTransition();
        }
        if (done)
            done();
        if (self->m_delegate && toWeak)
            self->m_delegate->didShowViewController(self, toWeak, animated);
        // A screen that hides the tabs while it is on top changes the tab container's layout.
        if (TabBarController* tabs = self->tabBarController())
            tabs->layoutPages();
        self->layoutContent();
    };
    // Non-animated changes finish synchronously, so m_transitioning is never set for them.
    if (!animated || !from || !from->isViewLoaded() || !to) {
        finish();
        return;
    }
    // From here until finish runs, push, pop, setViewControllers and the edge pan are refused.
    m_transitioning = true;
    const qreal width = root->bounds().width();
    View* fromView = from->view();
    View* toView = to->view();
    // Read from the current frame, so a pop started by a back swipe continues from where the
    // finger left the screen.
    const QRectF fromFrame = fromView->frame();
    if (direction == Direction::Pop) {
        // Only this animation carries the completion, so finish runs once.
        View::animate(kTransitionDuration, [&] {
            fromView->setFrame(fromFrame.translated(width, 0));
        }, [finish](bool) { finish(); });
        // The screen below comes back from a little to the left.
        toView->setFrame(target.translated(-width / 3, 0));
        View::animate(kTransitionDuration, [&] { toView->setFrame(target); });
    } else {
        // Example with width 320: the new screen starts at x = 320 and the old one ends at about x
        // = -106.7.
        toView->setFrame(target.translated(width, 0));
        View::animate(kTransitionDuration, [&] {
            toView->setFrame(target);
            fromView->setFrame(fromFrame.translated(-width / 3, 0));
        }, [finish](bool) { finish(); });
    }
}

// Moves the top screen with the finger, clamped so a leftward drag does not move it past its
// frame. Example with content width 320: releasing beyond 96 points pops. A shorter, slower
// release, a cancel or a failure snaps the screen back over 0.2 seconds.
void NavigationController::handleEdgePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    ViewController* top = topViewController();
    if (!top || !top->isViewLoaded() || m_stack.size() < 2)
        return;
    const QRectF content = contentFrameFor(top);
    const qreal dx = std::max<qreal>(0, pan->translationInView(view()).x());
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
    case GestureRecognizer::State::Changed:
        top->view()->setFrame(content.translated(dx, 0));
        break;
    case GestureRecognizer::State::Ended:
        if (dx > content.width() * kPopShare || pan->velocityInView(view()).x() > kPopVelocity) {
            popViewController(true);
            break;
        }
        [[fallthrough]];
    default:
        View::animate(0.2, [&] { top->view()->setFrame(content); });
        break;
    }
}

// The back swipe starts only with two or more screens and no slide running; other recognizers are
// not restricted.
bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    if (recognizer == m_edgePan)
        return m_stack.size() > 1 && !m_transitioning;
    return true;
}

// Only the top screen receives forwarded appearance callbacks.
QList<ViewController*> NavigationController::childrenForAppearance() const
{
    ViewController* top = topViewController();
    return top ? QList<ViewController*>{top} : QList<ViewController*>{};
}

bool NavigationController::prefersStatusBarHidden() const
{
    ViewController* visible = visibleViewController();
    return visible ? visible->prefersStatusBarHidden() : ViewController::prefersStatusBarHidden();
}

// When the visible screen is presented over the stack, the top stacked screen decides the style.
StatusBarStyle NavigationController::preferredStatusBarStyle() const
{
    ViewController* visible = visibleViewController();
    if (visible && visible->presentingViewController() && topViewController())
        return topViewController()->preferredStatusBarStyle();
    return visible ? visible->preferredStatusBarStyle() : ViewController::preferredStatusBarStyle();
}

unsigned NavigationController::supportedInterfaceOrientations() const
{
    ViewController* visible = visibleViewController();
    return visible ? visible->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool NavigationController::shouldAutorotate() const
{
    ViewController* visible = visibleViewController();
    return visible ? visible->shouldAutorotate() : ViewController::shouldAutorotate();
}

InterfaceOrientation NavigationController::preferredInterfaceOrientationForPresentation() const
{
    ViewController* visible = visibleViewController();
    // Without a visible screen, portrait is answered rather than the base class's choice.
    return visible ? visible->preferredInterfaceOrientationForPresentation() : InterfaceOrientation::Portrait;
}
