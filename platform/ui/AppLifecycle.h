#pragma once

#include <QObject>

#include <functional>

// The app's life cycle as the phone tells it, read from the desktop window's state: the window
// deactivated or minimised is the background; activated again is the foreground, then active;
// quitting is the end.
class AppLifecycle final : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void()> didEnterBackground;
        std::function<void()> willEnterForeground;
        std::function<void()> didBecomeActive;
        std::function<void()> willTerminate;
    };

    explicit AppLifecycle(Handlers handlers, QObject* parent = nullptr);

    // What the application's state change means (also called by tests).
    void applicationStateChanged(Qt::ApplicationState state);
    void aboutToQuit();

private:
    Handlers m_handlers;
    bool m_inBackground = false;
    bool m_terminated = false;
};
