/*
 * Implements the screen base class: lazy creation of the root view, a containment tree mirrored in
 * QObject parents, presentation routed through the hosting Window, and appearance callbacks passed
 * down to the children that are shown. Presenting starts at the root of the container chain and
 * climbs to the topmost screen already presented; dismissal finds the presenter from the root's
 * m_presenting. Window sets m_presenting and m_presented through friend access. A four-state
 * appearance machine ignores a repeated begin in the same direction and an end that has no begin.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// The root view of a screen: tells its screen when it lays out.
class ControllerRootView final : public View {
public:
    explicit ControllerRootView(ViewController* owner)
        : m_owner(owner)
    {
    }
    void layoutSubviews() override
    {
        // Checked again before the second call because viewWillLayoutSubviews may delete the
        // owner.
        if (m_owner)
            m_owner->viewWillLayoutSubviews();
        if (m_owner)
            m_owner->viewDidLayoutSubviews();
    }

private:
    QPointer<ViewController> m_owner;
};

} // namespace

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // Deletes the presented screen only when this screen is its QObject parent.
    if (m_presented && m_presented->parent() == this)
        delete m_presented.data();
    delete m_view.data();
    delete m_navigationItem;
}

View* ViewController::view()
{
    // m_loading makes a view() call from inside loadView return null instead of recursing.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        // If an overridden loadView sets no view, a plain root view takes its place.
        if (!m_view)
            setView(new ControllerRootView(this));
        m_loading = false;
        // viewDidLoad runs after m_loading is cleared, so it can call view() and get the loaded
        // root.
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(View* view)
{
    if (m_view == view)
        return;
    // The old view is deleted only if nothing parents it; a parented view is left to its parent.
    if (m_view && m_view->parent() == nullptr)
        delete m_view.data();
    m_view = view;
}

void ViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new ControllerRootView(this);
    root->setFrame(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(Qt::white);
    setView(root);
}

void ViewController::setTitle(const QString& title)
{
    // The title is copied into the navigation item (created if missing) and the tab item; later
    // edits to either are not copied back.
    m_title = title;
    navigationItem()->setTitle(title);
    m_tabBarItem.title = title;
}

NavigationItem* ViewController::navigationItem()
{
    // Created with the current title on first use and deleted in the destructor.
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(m_title);
    return m_navigationItem;
}

void ViewController::setTabBarItem(const TabBarItem& item)
{
    m_tabBarItem = item;
    if (auto* tabs = tabBarController())
        tabs->tabItemsChanged();
}

ViewController* ViewController::parentViewController() const
{
    return m_parentController;
}

void ViewController::addChildViewController(ViewController* child)
{
    // Null, self and a child already present are ignored.
    if (!child || child == this || m_children.contains(child))
        return;
    // A child moving between containers is detached first, which sends
    // didMoveToParentViewController(nullptr) to it.
    if (child->m_parentController)
        child->removeFromParentViewController();
    // willMove comes before the child is listed; this method sends no
    // didMoveToParentViewController for the new parent.
    child->willMoveToParentViewController(this);
    m_children.append(child);
    child->m_parentController = this;
    child->setParent(this);
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parentController;
    if (!parent)
        return;
    parent->m_children.removeAll(this);
    m_parentController = nullptr;
    // The QObject parent is cleared only if it is the old container, so an owner set elsewhere is
    // kept.
    if (QObject::parent() == parent)
        setParent(nullptr);
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* c = m_parentController; c; c = c->m_parentController) {
        if (auto* nav = qobject_cast<NavigationController*>(c))
            return nav;
    }
    if (m_presenting == nullptr)
        return nullptr;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* c = m_parentController; c; c = c->m_parentController) {
        if (auto* tabs = qobject_cast<TabBarController*>(c))
            return tabs;
    }
    return nullptr;
}

SideDrawerController* ViewController::sideDrawerController() const
{
    for (ViewController* c = m_parentController; c; c = c->m_parentController) {
        if (auto* drawer = qobject_cast<SideDrawerController*>(c))
            return drawer;
    }
    return nullptr;
}

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller)
        return;
    // The screen at the root of this one's containers presents, over what it already presents.
    ViewController* host = this;
    while (host->m_parentController)
        host = host->m_parentController;
    // E.g. if root A, whose child B calls present, already presents C, the new screen goes over C.
    while (host->m_presented)
        host = host->m_presented;
    // Uses the host's window only if its view is already loaded, so presenting never forces a
    // load; with no window at all the call does nothing and completion is never called.
    Window* window = host->isViewLoaded() ? host->view()->hostWindow() : nullptr;
    if (!window)
        window = Application::shared().keyWindow();
    if (!window)
        return;
    window->present(host, controller, animated, std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController* presenting = this;
    if (!m_presented) {
        ViewController* top = this;
        while (top->m_parentController)
            top = top->m_parentController;
        // A screen that presents nothing dismisses its root's own presentation; if the root is not
        // presented but presents, the root dismisses what it presents.
        presenting = top->m_presenting;
        if (!presenting)
            presenting = top->m_presented ? top : nullptr;
    }
    if (!presenting || !presenting->m_presented) {
        // Nothing to dismiss: completion runs at once, synchronously.
        if (completion)
            completion();
        return;
    }
    Window* window = presenting->m_presented->isViewLoaded() ? presenting->m_presented->view()->hostWindow() : nullptr;
    if (!window)
        window = Application::shared().keyWindow();
    if (!window)
        return;
    window->dismiss(presenting, animated, std::move(completion));
}

ViewController* ViewController::presentedViewController() const
{
    // Walks up the containers and returns the first presentation found.
    for (const ViewController* c = this; c; c = c->m_parentController) {
        if (c->m_presented)
            return c->m_presented;
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const
{
    const ViewController* top = this;
    while (top->m_parentController)
        top = top->m_parentController;
    return top->m_presenting;
}

unsigned ViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::AllButUpsideDown;
}

InterfaceOrientation ViewController::preferredInterfaceOrientationForPresentation() const
{
    return InterfaceOrientation::Portrait;
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    Window* window = isViewLoaded() ? m_view->hostWindow() : nullptr;
    if (!window)
        window = Application::shared().keyWindow();
    if (window)
        window->updateStatusBarAppearance();
}

void ViewController::setEditing(bool editing, bool)
{
    m_editing = editing;
}

QList<ViewController*> ViewController::childrenForAppearance() const
{
    QList<ViewController*> shown;
    // A screen without a loaded view reports no shown children; a child counts only if its view is
    // loaded, lies inside this view and is not hidden.
    if (!m_view)
        return shown;
    for (ViewController* child : m_children) {
        if (child->isViewLoaded() && child->m_view->isDescendantOfView(m_view) && !child->m_view->isHidden())
            shown.append(child);
    }
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Stored so endAppearanceTransition reports the same flag.
    m_lastAnimated = animated;
    if (appearing) {
        // A repeated begin returns before the callbacks and does not reach the children.
        if (m_appearState == AppearState::Appeared || m_appearState == AppearState::Appearing)
            return;
        // Loads the view before viewWillAppear.
        view();
        m_appearState = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        if (m_appearState == AppearState::Disappeared || m_appearState == AppearState::Disappearing)
            return;
        m_appearState = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    for (ViewController* child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_lastAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        return;
    }
    // Copied because the callbacks may change m_children while the loop runs.
    const auto children = m_children;
    for (ViewController* child : children)
        child->endAppearanceTransition();
}

void ViewController::releaseLater(ViewController* controller)
{
    if (!controller)
        return;
    QPointer<ViewController> weak(controller);
    // The QPointer skips a controller already deleted; the queued call runs at the next turn of
    // the event loop and deletes only a controller that has no QObject parent, no container and no
    // presenter.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            if (weak && !weak->parent() && !weak->m_parentController && !weak->m_presenting)
                delete weak.data();
        },
        Qt::QueuedConnection);
}
