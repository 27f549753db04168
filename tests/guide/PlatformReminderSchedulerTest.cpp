// The guide's reminders kept by the platform's notification center.
#include "guide/reservations/PlatformReminderScheduler.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class PlatformReminderSchedulerTest : public corvex::test::AppTest {
protected:
    // Builds a reminder due inSeconds after the scheduler's current time, for example 3600 for one
    // hour ahead. The text goes into alertBody and also into userInfo under "alert_text", which
    // the restart test reads back.
    static LocalNotification reminder(const QString& text, qint64 inSeconds)
    {
        LocalNotification notification;
        notification.fireDate = Scheduler::instance().currentDateTime().addSecs(inSeconds);
        notification.alertBody = text;
        notification.userInfo = {{QStringLiteral("alert_text"), text}};
        return notification;
    }

    corvex::Scoped<LocalNotificationCenter> center{nullptr};
};

TEST_F(PlatformReminderSchedulerTest, RemindersSurviveARestartAndCancelByTheirNumber)
{
    qint64 first = 0;
    qint64 second = 0;
    {
        PlatformReminderScheduler scheduler;
        first = scheduler.scheduleLocalNotification(reminder(QStringLiteral("《新闻联播》"), 3600));
        second = scheduler.scheduleLocalNotification(reminder(QStringLiteral("《焦点访谈》"), 7200));
        EXPECT_NE(first, second);
    }
    // The test makes a second center from nullptr next to the fixture's and treats it as the
    // center after a restart: both reminders are still expected afterwards.
    corvex::Scoped<LocalNotificationCenter> restarted(nullptr);
    PlatformReminderScheduler scheduler;
    const auto kept = scheduler.scheduledLocalNotifications();
    ASSERT_EQ(kept.size(), 2);
    // The reminder due in one hour is expected ahead of the one due in two hours.
    EXPECT_EQ(kept.first().identifier, first);
    EXPECT_EQ(kept.first().userInfo.value(QStringLiteral("alert_text")).toString(), QStringLiteral("《新闻联播》"));
    EXPECT_TRUE(scheduler.cancelLocalNotification(first));
    // Cancelling a number that is already cancelled returns false, and the other reminder stays
    // scheduled.
    EXPECT_FALSE(scheduler.cancelLocalNotification(first));
    ASSERT_EQ(scheduler.scheduledLocalNotifications().size(), 1);
    EXPECT_EQ(scheduler.scheduledLocalNotifications().first().identifier, second);
}
