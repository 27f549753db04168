#pragma once

#include "platform/ui/NavigationController.h"

class ImageView;
class ScreenEdgePanGestureRecognizer;

// The navigation stack of a remote's module pages (and of stacks a scene declares with this
// class): it answers its own back swipe, so the swipe works although the pages draw their own
// bars, and never starts it on the root page.
class PanNavigationController final : public NavigationController {
    Q_OBJECT

public:
    // Made in code around a root page.
    explicit PanNavigationController(ViewController* root, QObject* parent = nullptr);
    // Made from a scene: also hides every back button's title (for the whole app) and lays
    // the picture "rDBg@3x.png" behind the stack.
    [[nodiscard]] static PanNavigationController* fromScene(ViewController* root = nullptr);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // True unless the stack holds exactly one page.
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    // The view's first screen-edge pan (the back swipe), or null.
    [[nodiscard]] ScreenEdgePanGestureRecognizer* screenEdgePanGestureRecognizer();

    [[nodiscard]] ImageView* backgroundView() const { return m_background; }

private:
    void makeSelfPopDelegate();

    ImageView* m_background = nullptr;
    bool m_fromScene = false;
};
