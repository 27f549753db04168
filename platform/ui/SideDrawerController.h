#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class PanGestureRecognizer;
class TapGestureRecognizer;
class View;

// A centre screen with a side screen under it on the left, on the right, or both: opening a side
// slides the centre away from it, leaving a strip of the centre (that side's size) in view. One
// side is open at a time. Panning the centre can open and close a side.
class SideDrawerController : public ViewController, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.25;
    // The visible strip of the centre while the right side is open, until a size is set.
    static constexpr qreal kDefaultRightSize = 44;

    // Where a pan may start: nowhere, on the centre's navigation bar, or anywhere on the centre.
    enum class PanMode { None, NavigationBar, FullView };
    // What the visible strip of the centre does while the side is open.
    enum class CenterHiddenInteraction { None = 0, Full = 1, TapToClose = 2 };

    explicit SideDrawerController(ViewController* center = nullptr, ViewController* left = nullptr, QObject* parent = nullptr);

    [[nodiscard]] ViewController* centerViewController() const { return m_center; }
    void setCenterViewController(ViewController* controller);
    // The first screen the centre showed (the home); another one there was opened from a side,
    // and going back from it is its own back control's, not nothing.
    [[nodiscard]] ViewController* firstCenterViewController() const { return m_firstCenter; }
    void setLeftViewController(ViewController* controller);
    [[nodiscard]] ViewController* rightViewController() const { return m_right; }
    void setRightViewController(ViewController* controller);

    // The part of the centre that stays visible while the left side is open.
    [[nodiscard]] qreal leftSize() const { return m_leftSize; }
    void setLeftSize(qreal size);
    [[nodiscard]] qreal leftDrawerWidth() const;
    // The part of the centre that stays visible while the right side is open.
    [[nodiscard]] qreal rightSize() const { return m_rightSize; }
    void setRightSize(qreal size);
    [[nodiscard]] qreal rightDrawerWidth() const;

    [[nodiscard]] bool isLeftOpen() const { return m_open && m_openSide == Side::Left; }
    [[nodiscard]] bool isRightOpen() const { return m_open && m_openSide == Side::Right; }
    [[nodiscard]] bool isSideOpen() const { return m_open; }
    // True while the centre slides (on its own or under the finger).
    [[nodiscard]] bool isSliding() const { return m_sliding; }
    void openLeft(bool animated = true);
    void openRight(bool animated = true);
    void close(bool animated = true);
    void toggleLeft(bool animated = true);
    void toggleRight(bool animated = true);

    void setPanMode(PanMode mode) { m_panMode = mode; }
    void setCenterHiddenInteraction(CenterHiddenInteraction mode);

    void loadView() override;
    void viewDidLayoutSubviews() override { layoutPanels(); }
    [[nodiscard]] QList<ViewController*> childrenForAppearance() const override;
    [[nodiscard]] bool prefersStatusBarHidden() const override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override;

    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View* touched) override;

private:
    enum class Side { Left, Right };

    void layoutPanels();
    void attachSide(ViewController*& slot, ViewController* controller);
    [[nodiscard]] ViewController* sideController(Side side) const { return side == Side::Left ? m_left : m_right; }
    [[nodiscard]] qreal boundsWidth() const;
    void slide(bool open, bool animated);
    void handlePan(GestureRecognizer* recognizer);
    [[nodiscard]] QRectF centerFrame(bool open) const;

    ViewController* m_center = nullptr;
    QPointer<ViewController> m_firstCenter;
    ViewController* m_left = nullptr;
    ViewController* m_right = nullptr;
    View* m_shield = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    qreal m_leftSize = 60;
    qreal m_rightSize = kDefaultRightSize;
    Side m_openSide = Side::Left;
    qreal m_panStartX = 0;
    PanMode m_panMode = PanMode::FullView;
    CenterHiddenInteraction m_hiddenInteraction = CenterHiddenInteraction::TapToClose;
    bool m_open = false;
    bool m_sliding = false;
};
