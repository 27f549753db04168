/*
 * Turns the Qt application's state changes and its quit into the four optional handlers: any state
 * other than active enters the background once, active again runs will-enter-foreground and then
 * did-become-active, and after quitting nothing more runs.
 */
#include "platform/ui/AppLifecycle.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle(Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
{
    // Without a GUI application, as in a test, nothing is connected and only direct calls drive
    // the handlers.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::applicationStateChanged);
        connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycle::aboutToQuit);
    }
}

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_terminated)
        return;
    if (state == Qt::ApplicationActive) {
        if (m_inBackground) {
            m_inBackground = false;
            if (m_handlers.willEnterForeground)
                m_handlers.willEnterForeground();
        }
        if (m_handlers.didBecomeActive)
            m_handlers.didBecomeActive();
        return;
    }
    if (m_inBackground)
        return;
    m_inBackground = true;
    if (m_handlers.didEnterBackground)
        m_handlers.didEnterBackground();
}

void AppLifecycle::aboutToQuit()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_handlers.willTerminate)
        m_handlers.willTerminate();
}
