#include "platform/ui/BackNavigation.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <memory>

namespace {

// The names the app's screens give the button of their own top bar that leaves them.
constexpr const char* kBackControlNames[] = {"backButton", "baseBackButton", "btnBack", "backBtn",
                                             "backItem",   "cancelButton",   "closeButton"};
// The back button a navigation bar makes for a pushed screen.
constexpr auto kBarBackName = "back";
// Marks content whose keys and buttons are looked at before it takes them.
constexpr auto kGoBackBeforeProperty = "corvexGoBackBefore";
// Marks a window whose way back waits for a screen to stop moving.
constexpr auto kBackWaitingProperty = "corvexBackWaiting";
// How often a waiting way back looks whether the screens stopped, and how long it waits at most
// (a slide takes 0.35 s; the load a screen starts as it comes in mostly well under a second).
constexpr double kStillPoll = 1.0 / 60;
constexpr double kLongestWait = 3.0;

// Carries a view's back action; a child of the view, so it goes with it.
class BackActionHolder final : public QObject {
public:
    BackActionHolder(View* view, std::function<void()> action)
        : QObject(view)
        , m_action(std::move(action))
    {
    }
    void run() const
    {
        if (m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

BackActionHolder* holderOf(const QWidget* widget)
{
    // The holder has no meta-object of its own, so it is told from the view's other children by
    // its type.
    for (QObject* child : widget->children()) {
        if (auto* holder = dynamic_cast<BackActionHolder*>(child))
            return holder;
    }
    return nullptr;
}

// Runs `visit` over `widget` and the shown widgets inside it, the front-most first (the later
// of two siblings lies over the earlier, and a child over its parent), until it answers true.
template <typename Visit>
QWidget* frontMostFirst(QWidget* widget, const Visit& visit)
{
    if (!widget || widget->isHidden())
        return nullptr;
    const QObjectList children = widget->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (auto* child = qobject_cast<QWidget*>(*it); child && !child->isWindow()) {
            if (QWidget* found = frontMostFirst(child, visit))
                return found;
        }
    }
    return visit(widget) ? widget : nullptr;
}

// True when a tap in the middle of `widget` would reach it: shown, inside the window, and
// nothing lies over that point.
bool reachable(Window* window, QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    if (!window->rect().contains(middle))
        return false;
    QWidget* top = window->childAt(middle);
    return top == widget || widget->isAncestorOf(top);
}

// The screen `top` and every screen it shows now, outermost first.
QList<ViewController*> shownScreens(ViewController* top)
{
    QList<ViewController*> screens{top};
    for (int i = 0; i < screens.size(); ++i) {
        const QList<ViewController*> children = screens.at(i)->childrenForAppearance();
        for (ViewController* child : children) {
            if (child && !screens.contains(child))
                screens.append(child);
        }
    }
    return screens;
}

// Whether the bar item's view is the first one on the left of a navigation bar.
bool isFirstLeftItem(const QWidget* widget)
{
    auto* bar = qobject_cast<NavigationBar*>(widget->parentWidget());
    if (!bar || !bar->topItem())
        return false;
    BarButtonItem* first = bar->topItem()->leftBarButtonItem();
    return first && bar->viewForBarButtonItem(first) == widget;
}

// The control that leaves the screen the user sees: the navigation bar's back button; beyond
// the root (a pushed or presented screen) also the bar's first left item or a button named as
// the screens name theirs.
Control* backControl(Window* window, View* screenView, bool beyondRoot)
{
    QWidget* found = frontMostFirst(screenView, [&](QWidget* widget) {
        auto* control = qobject_cast<Control*>(widget);
        if (!control || !control->isEnabled())
            return false;
        bool leaves = control->objectName() == QLatin1String(kBarBackName)
            && qobject_cast<NavigationBar*>(control->parentWidget()) != nullptr;
        if (!leaves && beyondRoot) {
            leaves = isFirstLeftItem(control);
            for (const char* name : kBackControlNames)
                leaves = leaves || control->objectName() == QLatin1String(name);
        }
        return leaves && reachable(window, control);
    });
    return static_cast<Control*>(found);
}

// Whether a screen of the window is on its way in or out: a stack sliding a screen in or out, a
// presented screen rising or going down, a drawer sliding.
bool screensMoving(Window* window)
{
    // A presented screen is on its way while it appears or disappears.
    for (ViewController* presented : window->presentedViewControllers()) {
        const ViewController::AppearState state = presented->appearState();
        if (state == ViewController::AppearState::Appearing || state == ViewController::AppearState::Disappearing)
            return true;
    }
    ViewController* top = window->topViewController();
    if (!top)
        return false;
    for (ViewController* screen : shownScreens(top)) {
        if (auto* stack = qobject_cast<NavigationController*>(screen); stack && stack->isTransitioning())
            return true;
        if (auto* drawer = qobject_cast<SideDrawerController*>(screen); drawer && drawer->isSliding())
            return true;
    }
    return false;
}

// The newest shown overlay that decides what a way back does: one with a way back of its own
// (an alert, a sheet) or one that holds every touch (a loading overlay); null when none does.
View* decidingOverlay(Window* window)
{
    const QList<View*> overlays = window->overlays();
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        View* overlay = *it;
        if (!overlay->isVisible())
            continue;
        if (holderOf(overlay) || (overlay->isUserInteractionEnabled() && overlay->frame().contains(window->bounds().center())))
            return overlay;
    }
    return nullptr;
}

// Whether a loading overlay holds the window: nothing under it can be gone back from.
bool heldByOverlay(Window* window)
{
    View* overlay = decidingOverlay(window);
    return overlay && !holderOf(overlay);
}

// Whether the event is a way back: Escape alone, or the mouse's back button.
bool isWayBack(const QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && !key->isAutoRepeat() && key->modifiers() == Qt::NoModifier;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        return static_cast<const QMouseEvent*>(event)->button() == Qt::BackButton;
    return false;
}

// The window of a widget inside content marked to go back first, or null.
Window* windowGoingBackBefore(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property(kGoBackBeforeProperty).toBool())
            return qobject_cast<Window*>(w->window());
    }
    return nullptr;
}

} // namespace

void BackNavigation::goBackBefore(QWidget* content)
{
    if (content)
        content->setProperty(kGoBackBeforeProperty, true);
}

void BackNavigation::install()
{
    static BackNavigation* listener = [] {
        auto* made = new BackNavigation();
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    static_cast<void>(listener);
}

void BackNavigation::setBackAction(View* view, std::function<void()> action)
{
    if (!view)
        return;
    delete holderOf(view);
    if (action)
        new BackActionHolder(view, std::move(action));
}

bool BackNavigation::goBack(Window* window)
{
    if (!window)
        return false;
    // The overlays, newest first: one with a way back goes; one that holds every touch (a
    // loading overlay) leaves nothing under it to go back from.
    if (View* overlay = decidingOverlay(window)) {
        const BackActionHolder* holder = holderOf(overlay);
        if (!holder)
            return false;
        holder->run();
        return true;
    }
    ViewController* top = window->topViewController();
    if (!top || !top->isViewLoaded())
        return false;
    // Something the screen laid over itself (the accessory chooser over the home).
    if (QWidget* marked = frontMostFirst(top->view(), [](QWidget* widget) {
            return widget->isVisible() && holderOf(widget) != nullptr;
        })) {
        holderOf(marked)->run();
        return true;
    }
    const QList<ViewController*> screens = shownScreens(top);
    bool beyondRoot = !window->presentedViewControllers().isEmpty();
    for (ViewController* screen : screens) {
        // An open drawer lies over the screen it slid away: it closes first, as a tap beside it does.
        if (auto* drawer = qobject_cast<SideDrawerController*>(screen)) {
            if (drawer->isSideOpen()) {
                drawer->close(true);
                return true;
            }
            // A page a side opened in the centre (the menu's about or help page) goes back as
            // its back button does (it shows the menu again).
            if (drawer->centerViewController() != drawer->firstCenterViewController())
                beyondRoot = true;
        }
        if (auto* stack = qobject_cast<NavigationController*>(screen); stack && stack->viewControllers().size() > 1)
            beyondRoot = true;
    }
    Control* back = backControl(window, top->view(), beyondRoot);
    if (!back)
        return false;
    // What a tap on it does, so the screen's own way back (a question, a save) runs.
    back->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

void BackNavigation::goBackWhenStill(Window* window)
{
    if (!screensMoving(window)) {
        goBack(window);
        return;
    }
    // Presses made while the screen slides are one wish to leave it, not one step each.
    if (window->property(kBackWaitingProperty).toBool())
        return;
    window->setProperty(kBackWaitingProperty, true);
    QPointer<Window> weak(window);
    const double asked = Scheduler::instance().now();
    auto poll = std::make_shared<Scheduler::TaskId>(0);
    // The screen that came in often starts loading under an overlay that holds the window: the
    // wish to leave it, made before, waits for that too.
    const auto busy = [](Window* w) { return screensMoving(w) || heldByOverlay(w); };
    *poll = Scheduler::instance().every(kStillPoll, [weak, poll, asked, busy] {
        if (weak && busy(weak) && Scheduler::instance().now() - asked < kLongestWait)
            return;
        Scheduler::instance().cancel(*poll);
        if (!weak)
            return;
        weak->setProperty(kBackWaitingProperty, false);
        // A move or a load that never ends takes the wish with it rather than acting on a
        // screen mid-way.
        if (!busy(weak))
            goBack(weak);
    });
}

bool BackNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (!isWayBack(event))
        return false;
    // What reached a window with nobody inside it using it, or what content that would use it
    // was given.
    auto* window = qobject_cast<Window*>(watched);
    if (!window)
        window = windowGoingBackBefore(watched);
    if (!window)
        return false;
    if (event->type() != QEvent::MouseButtonRelease)
        goBackWhenStill(window);
    event->accept();
    return true;
}
