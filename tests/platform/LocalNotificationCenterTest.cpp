// Local notifications kept across starts: those that come due while the app is closed.
#include "platform/core/AppInfo.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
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

// Taken off the missed list only once something showed them: a call before the app could show
// anything keeps them for a later call, in the file too.
TEST_F(LocalNotificationCenterTest, MissedOnesStayUntilSomethingShowsThem)
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    {
        LocalNotificationCenter before;
        before.schedule({QStringLiteral("early"), now.addSecs(30), QStringLiteral("《新闻联播》"), {}});
    }
    corvex::test::advance(60.0);
    {
        LocalNotificationCenter start;
        start.presentMissed();
        EXPECT_EQ(start.missed().size(), 1);
    }
    LocalNotificationCenter next;
    ASSERT_EQ(next.missed().size(), 1);
    QStringList handled;
    next.setHandler([&handled](const ScheduledNotification& due) { handled << due.identifier; });
    next.presentMissed();
    EXPECT_EQ(handled, QStringList{QStringLiteral("early")}) << "handled as one that comes due now";
    EXPECT_TRUE(next.missed().isEmpty());
    EXPECT_TRUE(LocalNotificationCenter().missed().isEmpty());
}

// A start clears the badge and what was delivered; when there is nothing to clear, the kept
// file is not written again (each write is flushed to the disk before the first picture).
TEST_F(LocalNotificationCenterTest, AStartWithNothingToClearWritesNothing)
{
    {
        LocalNotificationCenter before;
        before.setBadgeNumber(2);
        before.schedule({QStringLiteral("later"), Scheduler::instance().currentDateTime().addDays(1), QStringLiteral("《天气预报》"), {}});
    }
    const QDir documents(AppInfo::instance().documentsPath());
    const QStringList kept = documents.entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString file = documents.filePath(kept.first());
    {
        LocalNotificationCenter start;
        ASSERT_TRUE(QFile::remove(file));
        start.presentMissed();
        start.clearDelivered();
        start.setBadgeNumber(2);
        EXPECT_FALSE(QFile::exists(file)) << "written though nothing changed";
        start.setBadgeNumber(-1);
        start.setBadgeNumber(0);
        EXPECT_TRUE(QFile::exists(file));
    }
    LocalNotificationCenter next;
    EXPECT_EQ(next.badgeNumber(), 0);
    EXPECT_EQ(next.scheduled().size(), 1);
}
