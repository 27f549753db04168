#pragma once

#include "platform/core/Seam.h"
#include "platform/ui/ScreenTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>

class Window;

// The running app as the screens see it: its windows, the key window and the status bar.
// The status bar is drawn by each window; its settings are recorded here.
class Application final : public QObject {
    Q_OBJECT

public:
    // No windows known, a visible default status bar.
    Application() = default;

    [[nodiscard]] static Application& shared();
    // Where shared() comes from; a screen test scopes a fresh one.
    [[nodiscard]] static corvex::Seam<Application>& seam();

    [[nodiscard]] Window* keyWindow() const;
    [[nodiscard]] QList<Window*> windows() const;
    void registerWindow(Window* window);
    void unregisterWindow(Window* window);
    void setKeyWindow(Window* window);

    [[nodiscard]] bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    [[nodiscard]] StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    [[nodiscard]] InterfaceOrientation statusBarOrientation() const { return m_orientation; }
    void setStatusBarOrientation(InterfaceOrientation orientation) { m_orientation = orientation; }
    // The status bar's height now: 0 while it is hidden.
    [[nodiscard]] double statusBarHeight() const;

signals:
    void statusBarChanged();

private:
    QList<QPointer<Window>> m_windows;
    QPointer<Window> m_key;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
};
