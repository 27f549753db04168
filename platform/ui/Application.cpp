/*
 * Keeps the app's windows as weak pointers, so a destroyed window drops out without being
 * unregistered, and records the status bar's settings, emitting statusBarChanged only on a real
 * change.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Window.h"

Application& Application::shared()
{
    return *seam().get();
}

corvex::Seam<Application>& Application::seam()
{
    static corvex::Seam<Application> seam([] { return std::make_shared<Application>(); });
    return seam;
}

Window* Application::keyWindow() const
{
    // The window made key wins; with none, or once it is destroyed, the newest registered window
    // still alive is the key.
    if (m_key)
        return m_key;
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<Window*> Application::windows() const
{
    QList<Window*> list;
    for (const auto& w : m_windows) {
        if (w)
            list.append(w);
    }
    return list;
}

void Application::registerWindow(Window* window)
{
    if (!m_windows.contains(window))
        m_windows.append(window);
}

void Application::unregisterWindow(Window* window)
{
    m_windows.removeAll(window);
    if (m_key == window)
        m_key = nullptr;
}

void Application::setKeyWindow(Window* window)
{
    // Registering first keeps a key window in windows() even when it was never registered; a
    // window already known is not added twice.
    registerWindow(window);
    m_key = window;
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation)
{
    if (m_statusBarHidden == hidden)
        return;
    m_statusBarHidden = hidden;
    emit statusBarChanged();
}

void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    if (m_statusBarStyle == style)
        return;
    m_statusBarStyle = style;
    emit statusBarChanged();
}

double Application::statusBarHeight() const
{
    return m_statusBarHidden ? 0.0 : kStatusBarHeight;
}
