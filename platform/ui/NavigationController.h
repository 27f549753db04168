#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <QList>

#include <functional>

class NavigationBar;
class NavigationController;
class ScreenEdgePanGestureRecognizer;

// Hears a navigation stack change the screen it shows.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController* /*nav*/, ViewController* /*controller*/, bool /*animated*/)
    {
    }
    virtual void didShowViewController(NavigationController* /*nav*/, ViewController* /*controller*/, bool /*animated*/)
    {
    }
};

// A stack of screens under a navigation bar: push slides a screen in from the right, pop
// slides it out; the bar shows the top screen's navigation item and a back button. A swipe
// from the left edge goes back. Orientation and status bar questions go to the visible screen.
class NavigationController : public ViewController, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // The popped screen (released at the next turn of the event loop unless kept), or null on the root.
    ViewController* popViewController(bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);
    [[nodiscard]] QList<ViewController*> viewControllers() const { return m_stack; }
    [[nodiscard]] ViewController* topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }
    // The top screen, or what it presents.
    [[nodiscard]] ViewController* visibleViewController() const;
    [[nodiscard]] bool isTransitioning() const { return m_transitioning; }

    [[nodiscard]] NavigationBar* navigationBar();
    [[nodiscard]] bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // The back swipe from the left edge; its delegate is the stack itself unless replaced.
    [[nodiscard]] ScreenEdgePanGestureRecognizer* interactivePopGestureRecognizer();

    void setDelegate(NavigationControllerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] NavigationControllerDelegate* delegate() const { return m_delegate; }

    // Where a screen's view goes: below the bar unless the screen lays out under it.
    [[nodiscard]] QRectF contentFrameFor(ViewController* controller) const;
    void layoutContent();

    void loadView() override;
    // A stack given another size (a tab container's page area) gives its top screen the new room.
    void viewDidLayoutSubviews() override { layoutContent(); }
    [[nodiscard]] QList<ViewController*> childrenForAppearance() const override;
    [[nodiscard]] bool prefersStatusBarHidden() const override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override;
    [[nodiscard]] InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // The default answer for the back swipe: only with more than one screen on the stack.
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

private:
    enum class Direction { Push, Pop, Replace };
    void transition(ViewController* from, ViewController* to, Direction direction, bool animated,
                     std::function<void()> done);
    void updateBar();
    void handleEdgePan(GestureRecognizer* recognizer);

    QList<ViewController*> m_stack;
    NavigationBar* m_bar = nullptr;
    ScreenEdgePanGestureRecognizer* m_edgePan = nullptr;
    NavigationControllerDelegate* m_delegate = nullptr;
    bool m_barHidden = false;
    bool m_transitioning = false;
};
