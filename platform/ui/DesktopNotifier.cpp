/*
 * Presents notifications. On the Automatic route it first tries the desktop notification service
 * over D-Bus and shows an in-window banner when the service is absent or the send fails;
 * BannerOnly always goes to the banner. Only one banner is up at a time: later ones queue, and
 * each shows when the scheduled removal of the one before runs. A shared flag owned by the
 * notifier keeps scheduled callbacks from touching it once it is destroyed.
 */
#include "platform/ui/DesktopNotifier.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopIdentity.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QColor>
#include <QUrl>
#include <QVariantMap>
#ifdef CORVEX_HAS_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace {

constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr int kTimeoutMs = 8000;
constexpr double kBannerHeight = 64.0;
constexpr double kBannerMargin = 8.0;

// Prefers the alert body and falls back to the alert_text entry of userInfo; the result is empty
// when both are missing.
QString textOf(const ScheduledNotification& notification)
{
    if (!notification.alertBody.isEmpty())
        return notification.alertBody;
    return notification.userInfo.value(QStringLiteral("alert_text")).toString();
}

} // namespace

DesktopNotifier::DesktopNotifier(QString appName, Route route)
    : m_appName(std::move(appName))
    , m_route(route)
{
}

DesktopNotifier::~DesktopNotifier()
{
    *m_alive = false;
}

void DesktopNotifier::useBusConnection(const QString& connectionName)
{
    m_busConnection = connectionName;
}

void DesktopNotifier::present(const ScheduledNotification& notification)
{
    if (m_route == Route::Automatic && sendOverDBus(notification))
        return;
    showBanner(notification);
}

bool DesktopNotifier::sendOverDBus([[maybe_unused]] const ScheduledNotification& notification) const
{
#ifdef CORVEX_HAS_DBUS
    // An empty connection name means the session bus; a name picks a connection already opened
    // under that name.
    QDBusConnection bus = m_busConnection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_busConnection);
    // Without a connected bus or a registered service this returns false, so present shows a
    // banner instead.
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                      QString::fromLatin1(kService), QStringLiteral("Notify"));
    // The app's icon, and its desktop entry, by which the desktop groups the app's notifications
    // and finds its settings for them.
    const QString icon = DesktopIdentity::iconPath();
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(DesktopIdentity::kDesktopEntry)}};
    // Arguments follow the Notify signature: app name, replaces-id 0 for a new notification, icon
    // as a file URL or empty, summary (the app name), body, no actions, hints, and the timeout in
    // milliseconds.
    call << m_appName << uint(0) << (icon.isEmpty() ? QString() : QUrl::fromLocalFile(icon).toString()) << m_appName
         << textOf(notification) << QStringList() << hints << kTimeoutMs;
    // True means the message was queued on the bus, not that the service showed it.
    return bus.send(call);
#else
    return false;
#endif
}

void DesktopNotifier::showBanner(const ScheduledNotification& notification)
{
    // While a banner is up this one waits; the timer of the current banner shows the first waiting
    // one.
    if (m_banner) {
        m_waiting.append(notification);
        return;
    }
    Window* window = Application::shared().keyWindow();
    // Without a key window the notification is dropped, not queued.
    if (!window)
        return;
    auto* banner =
        new Label(QRectF(kBannerMargin, kBannerMargin, window->bounds().width() - 2 * kBannerMargin, kBannerHeight));
    banner->setText(m_appName + QLatin1Char('\n') + textOf(notification));
    banner->setNumberOfLines(2);
    banner->setTextColor(Qt::white);
    banner->setBackgroundColor(QColor(0x33, 0x33, 0x33, 0xee));
    banner->setTextAlignment(Qt::AlignCenter);
    window->addOverlay(banner);
    m_banner = banner;
    m_bannerWindow = window;
    // The callback holds only a weak pointer; once the notifier is destroyed its shared flag is
    // freed, lock yields null and the callback returns.
    const std::weak_ptr<bool> alive = m_alive;
    Scheduler::instance().after(kBannerSeconds, [this, alive] {
        if (!alive.lock())
            return;
        dropBanner();
        if (!m_waiting.isEmpty())
            showBanner(m_waiting.takeFirst());
    });
}

void DesktopNotifier::dropBanner()
{
    if (!m_banner)
        return;
    // If the window is already gone the guarded pointer is null, and only the label is deleted.
    if (m_bannerWindow)
        m_bannerWindow->removeOverlay(m_banner);
    m_banner->deleteLater();
    m_banner = nullptr;
}
