#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

class PanGestureRecognizer;
class TapGestureRecognizer;
class View;

// A centre screen with a side screen under it on the left: opening slides the centre to the
// right, leaving a strip of it (the left size) in view. Panning the centre can open and close it.
class SideDrawerController : public ViewController, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kSlideDuration = 0.25;

    // Where a pan may start: nowhere, on the centre's navigation bar, or anywhere on the centre.
    enum class PanMode { None, NavigationBar, FullView };
    // What the visible strip of the centre does while the side is open.
    enum class CenterHiddenInteraction { None = 0, Full = 1, TapToClose = 2 };

    SideDrawerController(ViewController* center = nullptr, ViewController* left = nullptr, QObject* parent = nullptr);

    [[nodiscard]] ViewController* centerViewController() const { return m_center; }
    void setCenterViewController(ViewController* controller);
    [[nodiscard]] ViewController* leftViewController() const { return m_left; }
    void setLeftViewController(ViewController* controller);

    // The part of the centre that stays visible while the left side is open.
    [[nodiscard]] qreal leftSize() const { return m_leftSize; }
    void setLeftSize(qreal size);
    [[nodiscard]] qreal leftDrawerWidth() const;

    [[nodiscard]] bool isLeftOpen() const { return m_open; }
    void openLeft(bool animated = true);
    void close(bool animated = true);
    void toggleLeft(bool animated = true);

    [[nodiscard]] PanMode panMode() const { return m_panMode; }
    void setPanMode(PanMode mode) { m_panMode = mode; }
    [[nodiscard]] CenterHiddenInteraction centerHiddenInteraction() const { return m_hiddenInteraction; }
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
    void layoutPanels();
    void slide(bool open, bool animated);
    void handlePan(GestureRecognizer* recognizer);
    [[nodiscard]] QRectF centerFrame(bool open) const;

    ViewController* m_center = nullptr;
    ViewController* m_left = nullptr;
    View* m_shield = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    qreal m_leftSize = 60;
    qreal m_panStartX = 0;
    PanMode m_panMode = PanMode::FullView;
    CenterHiddenInteraction m_hiddenInteraction = CenterHiddenInteraction::TapToClose;
    bool m_open = false;
    bool m_sliding = false;
};
