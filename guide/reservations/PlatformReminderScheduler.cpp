/*
 * Bridges the reminder interface to the platform notification center, whose identifiers are
 * strings. Numbers are written as decimal text and read back, and entries whose identifier is not
 * a number are left out of the list.
 */
#include "guide/reservations/PlatformReminderScheduler.h"

#include "platform/core/LocalNotificationCenter.h"

#include <algorithm>

qint64 PlatformReminderScheduler::scheduleLocalNotification(LocalNotification notification)
{
    LocalNotificationCenter& center = LocalNotificationCenter::instance();
    // The new identifier is one past the largest already waiting: with "3" and "7" scheduled it is
    // 8, and with none it is 1. A non-numeric identifier reads as 0, so it never raises the count.
    qint64 last = 0;
    for (const ScheduledNotification& kept : center.scheduled())
        last = std::max(last, kept.identifier.toLongLong());
    notification.identifier = last + 1;
    ScheduledNotification scheduled;
    scheduled.identifier = QString::number(notification.identifier);
    scheduled.fireDate = notification.fireDate;
    scheduled.alertBody = notification.alertBody;
    scheduled.userInfo = notification.userInfo;
    // An empty answer from the center means nothing was scheduled, and that is reported as 0.
    if (center.schedule(scheduled).isEmpty())
        return 0;
    return notification.identifier;
}

QList<LocalNotification> PlatformReminderScheduler::scheduledLocalNotifications() const
{
    QList<LocalNotification> list;
    for (const ScheduledNotification& kept : LocalNotificationCenter::instance().scheduled()) {
        bool numeric = false;
        const qint64 identifier = kept.identifier.toLongLong(&numeric);
        if (!numeric)
            continue;
        LocalNotification notification;
        notification.identifier = identifier;
        notification.fireDate = kept.fireDate;
        notification.alertBody = kept.alertBody;
        notification.userInfo = kept.userInfo;
        list.append(notification);
    }
    return list;
}

bool PlatformReminderScheduler::cancelLocalNotification(qint64 identifier)
{
    LocalNotificationCenter& center = LocalNotificationCenter::instance();
    const QString key = QString::number(identifier);
    const auto scheduled = center.scheduled();
    // The result is true only when the key was waiting before the cancel and the cancel succeeded;
    // the cancel is still asked for when nothing matched.
    const bool waiting = std::any_of(scheduled.begin(), scheduled.end(),
                                     [&](const ScheduledNotification& n) { return n.identifier == key; });
    return center.cancel(key) && waiting;
}
