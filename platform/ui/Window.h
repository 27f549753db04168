#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

// The phone's one window, the size of its screen: it shows the root screen, the screens
// presented over it, and above them the overlays (alerts, sheets, the progress overlay) and the
// status bar.
class Window : public View {
    Q_OBJECT

public:
    static constexpr double kCrossFadeDuration = 0.3;
    static constexpr double kPresentDuration = 0.35;

    // A window of the screen's size (AppInfo::screenSize()).
    Window();
    ~Window() override;

    void makeKeyAndVisible();

    [[nodiscard]] ViewController* rootViewController() const { return m_root; }
    // Replaces the root; animated, a picture of the old look fades out over the new one.
    void setRootViewController(ViewController* controller, bool animated = false);

    // The screens presented over the root, bottom first.
    [[nodiscard]] QList<ViewController*> presentedViewControllers() const;
    // The screen the user sees: the top presented one or the root.
    [[nodiscard]] ViewController* topViewController() const;

    // Overlays stay above every screen, newest on top.
    void addOverlay(View* overlay);
    void removeOverlay(View* overlay);
    [[nodiscard]] QList<View*> overlays() const;

    // Applies the status bar answers of the visible screen.
    void updateStatusBarAppearance();

    void layoutSubviews() override;

    // Used by ViewController.
    void present(ViewController* presenting, ViewController* presented, bool animated, std::function<void()> completion);
    void dismiss(ViewController* presenting, bool animated, std::function<void()> completion);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void raiseOverlays();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
    QList<QPointer<View>> m_overlays;
    View* m_statusBar = nullptr;
};
