#pragma once

#include "platform/core/LocalNotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

// Shows a due notification to the user: through the desktop's notification service over D-Bus
// when one is reachable, else as a banner across the top of the app's window for a few seconds.
// Banners show one after the other, each for its few seconds.
class DesktopNotifier final {
public:
    enum class Route { Automatic, BannerOnly };
    static constexpr double kBannerSeconds = 4.0;

    explicit DesktopNotifier(QString appName, Route route = Route::Automatic);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    void present(const ScheduledNotification& notification);
    // The D-Bus connection (by its name) to reach the notification service on, instead of the
    // session bus: a private bus of a test.
    void useBusConnection(const QString& connectionName);
    // The banner on screen, if any (tests read it).
    [[nodiscard]] Label* banner() const { return m_banner; }

private:
    bool sendOverDBus(const ScheduledNotification& notification) const;
    void showBanner(const ScheduledNotification& notification);
    void dropBanner();

    QString m_appName;
    QString m_busConnection;
    Route m_route;
    QPointer<Label> m_banner;
    QPointer<Window> m_bannerWindow;
    QList<ScheduledNotification> m_waiting;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
