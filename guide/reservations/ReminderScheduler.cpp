/*
 * Keeps reminders in a plain in-memory list, the default behind the seam, and hands out
 * identifiers from a counter.
 */
#include "guide/reservations/ReminderScheduler.h"

#include <algorithm>

ReminderScheduler& ReminderScheduler::instance()
{
    return *seam().get();
}

corvex::Seam<ReminderScheduler>& ReminderScheduler::seam()
{
    // The seam's default factory makes this in-memory scheduler; instance() answers whatever the
    // seam currently holds.
    static corvex::Seam<ReminderScheduler> seam([] { return std::make_shared<ReminderScheduler>(); });
    return seam;
}

qint64 ReminderScheduler::scheduleLocalNotification(LocalNotification notification)
{
    // Pre-increment makes the first identifier 1, and a cancelled identifier is never handed out
    // again in the same run.
    notification.identifier = ++m_lastIdentifier;
    m_scheduled.append(notification);
    return notification.identifier;
}

QList<LocalNotification> ReminderScheduler::scheduledLocalNotifications() const
{
    return m_scheduled;
}

bool ReminderScheduler::cancelLocalNotification(qint64 identifier)
{
    const auto it = std::find_if(m_scheduled.begin(), m_scheduled.end(),
                                 [identifier](const LocalNotification& n) { return n.identifier == identifier; });
    if (it == m_scheduled.end())
        return false;
    m_scheduled.erase(it);
    return true;
}
