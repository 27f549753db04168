/*
 * Makes the stack the delegate of its own interactive pop gesture, so gestureRecognizerShouldBegin
 * decides when the back swipe may start. fromScene also changes the back-button appearance for the
 * whole app and lays a full-size picture behind the stack; viewDidLayoutSubviews keeps that
 * picture matched to the view's bounds.
 */
#include "kit/PanNavigationController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace {

// Back-button titles move this far up, out of sight.
constexpr QPointF kHiddenBackTitleOffset(0, -60);

} // namespace

PanNavigationController::PanNavigationController(ViewController* root, QObject* parent)
    : NavigationController(root, parent)
{
    // The delegate is set here, and again in viewDidLoad once the view exists.
    makeSelfPopDelegate();
}

PanNavigationController* PanNavigationController::fromScene(ViewController* root)
{
    auto* nav = new PanNavigationController(root);
    nav->m_fromScene = true;
    // These appearance setters are static, so they reach every back button in the app, not only
    // this stack.
    BarButtonItem::setAppearanceBackButtonTitleOffset(kHiddenBackTitleOffset);
    BarButtonItem::setAppearanceBackButtonBackgroundVerticalOffset(0);
    View* view = nav->view();
    nav->m_background = new ImageView(view->bounds());
    nav->m_background->setName(QStringLiteral("rDBg"));
    nav->m_background->setImageNamed(QStringLiteral("rDBg@3x.png"));
    nav->m_background->setContentMode(ContentMode::ScaleToFill);
    view->addSubview(nav->m_background);
    // Sent to the back so the stack's pages draw above it.
    view->sendSubviewToBack(nav->m_background);
    return nav;
}

void PanNavigationController::makeSelfPopDelegate()
{
    interactivePopGestureRecognizer()->setDelegate(this);
}

void PanNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // Assigned again after the base class has set up the view, and skipped when there is no pop
    // gesture.
    if (isViewLoaded() && interactivePopGestureRecognizer())
        interactivePopGestureRecognizer()->setDelegate(this);
}

void PanNavigationController::viewDidLayoutSubviews()
{
    NavigationController::viewDidLayoutSubviews();
    if (m_background)
        m_background->setFrame(view()->bounds());
}

bool PanNavigationController::gestureRecognizerShouldBegin(GestureRecognizer*)
{
    // A stack of one page has nothing to go back to, so the swipe is refused; any other count,
    // zero included, lets it begin.
    return viewControllers().size() != 1;
}

ScreenEdgePanGestureRecognizer* PanNavigationController::screenEdgePanGestureRecognizer()
{
    // Returns the first match in the order of the view's recognizer list.
    for (GestureRecognizer* recognizer : view()->gestureRecognizers()) {
        if (auto* edge = qobject_cast<ScreenEdgePanGestureRecognizer*>(recognizer))
            return edge;
    }
    return nullptr;
}
