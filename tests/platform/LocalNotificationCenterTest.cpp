// Local notifications kept across starts: those that come due while the app is closed.
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "tests/support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

class LocalNotificationCenterTest : public corvex::test::AppTest {};

TEST_F(LocalNotificationCenterTest, OnesDueWhileClosedAreShownOnceAtTheNextStartInTheirOrder)
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    {
        // The run before: two reminders that come due after it ended, one for tomorrow.
        LocalNotificationCenter before;
        before.schedule({QStringLiteral("late"), now.addSecs(90), QStringLiteral("《焦点访谈》"), {}});
        before.schedule({QStringLiteral("early"), now.addSecs(30), QStringLiteral("《新闻联播》"), {}});
        before.schedule({QStringLiteral("tomorrow"), now.addDays(1), QStringLiteral("《天气预报》"), {}});
    }
    corvex::test::advance(120.0);

    QStringList shown;
    const auto record = [&shown](const ScheduledNotification& due) { shown << due.alertBody; };
    {
        LocalNotificationCenter next;
        next.setPresenter(record);
        EXPECT_EQ(next.missed().size(), 2);
        next.presentMissed();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("《新闻联播》"), QStringLiteral("《焦点访谈》")}));
        next.presentMissed();
        EXPECT_EQ(shown.size(), 2) << "each is shown once";
        EXPECT_TRUE(next.missed().isEmpty());
        ASSERT_EQ(next.scheduled().size(), 1);
        EXPECT_EQ(next.scheduled().first().identifier, QStringLiteral("tomorrow"));
    }
    // Nor again at the start after.
    LocalNotificationCenter third;
    third.setPresenter(record);
    third.presentMissed();
    EXPECT_EQ(shown.size(), 2);
}
