#pragma once

#include "guide/reservations/ReminderScheduler.h"

// The reminders kept by the platform's notification center: they survive a restart and show on
// the desktop when they come due. Identifiers are the center's, read as numbers.
class PlatformReminderScheduler final : public ReminderScheduler {
public:
    qint64 scheduleLocalNotification(LocalNotification notification) override;
    [[nodiscard]] QList<LocalNotification> scheduledLocalNotifications() const override;
    bool cancelLocalNotification(qint64 identifier) override;
};
