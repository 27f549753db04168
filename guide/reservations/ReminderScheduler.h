#pragma once

#include "guide/reservations/LocalNotification.h"
#include "platform/core/Seam.h"

#include <QList>

// Where the guide hands its programme reminders: schedule one, list those waiting, cancel one.
// The app installs the platform's persisted notification service here at start-up; until one
// is installed (and in tests) a plain in-memory list stands in, so nothing is ever lost within
// a run. Main thread only.
class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;

    [[nodiscard]] static ReminderScheduler& instance();
    [[nodiscard]] static corvex::Seam<ReminderScheduler>& seam();

    // Keeps the reminder and answers the identifier it gave it; 0 when it could not be kept (the
    // reminders file could not be written), with nothing scheduled.
    virtual qint64 scheduleLocalNotification(LocalNotification notification);
    [[nodiscard]] virtual QList<LocalNotification> scheduledLocalNotifications() const;
    // Cancels the reminder of that identifier; false when none waits, or when the cancel could not
    // be kept (the reminder then still waits).
    virtual bool cancelLocalNotification(qint64 identifier);

private:
    QList<LocalNotification> m_scheduled;
    qint64 m_lastIdentifier = 0;
};
