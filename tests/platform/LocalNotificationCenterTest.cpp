// Local notifications kept across starts: those that come due while the app is closed.
#include "platform/core/AppInfo.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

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

// A reminders file that cannot be read whole is kept aside as it was, never written over, and the
// app is told where it went; the next change writes a fresh file beside it.
struct DamagedRemindersCase {
    const char* name;
    enum class Damage { CutShort, Emptied, NoObject, Folder } damage;
};

class DamagedRemindersFile : public LocalNotificationCenterTest, public ::testing::WithParamInterface<DamagedRemindersCase> {};

TEST_P(DamagedRemindersFile, IsKeptAsideAndNotWrittenOver)
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    QString path;
    {
        LocalNotificationCenter before;
        ASSERT_FALSE(before.schedule({QStringLiteral("news"), now.addDays(1), QStringLiteral("《新闻联播》"), {}}).isEmpty());
        path = before.filePath();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray held = file.readAll();
    file.close();
    switch (GetParam().damage) {
    case DamagedRemindersCase::Damage::CutShort:
        held = held.left(held.size() / 2);
        break;
    case DamagedRemindersCase::Damage::Emptied:
        held.clear();
        break;
    case DamagedRemindersCase::Damage::NoObject:
        held = "[1,2,3]";
        break;
    case DamagedRemindersCase::Damage::Folder:
        break;
    }
    if (GetParam().damage == DamagedRemindersCase::Damage::Folder) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(held), held.size());
        file.close();
    }

    LocalNotificationCenter next;
    const QString aside = next.movedAsidePath();
    ASSERT_FALSE(aside.isEmpty()) << "the damaged file was taken as no file";
    EXPECT_NE(aside, path);
    EXPECT_TRUE(next.scheduled().isEmpty());
    ASSERT_FALSE(next.schedule({QStringLiteral("weather"), now.addDays(2), QStringLiteral("《天气预报》"), {}}).isEmpty());
    if (GetParam().damage == DamagedRemindersCase::Damage::Folder) {
        EXPECT_TRUE(QFileInfo(aside + QStringLiteral("/inside")).isDir());
    } else {
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), held) << "what the damaged file held was changed";
    }
    LocalNotificationCenter third;
    EXPECT_TRUE(third.movedAsidePath().isEmpty());
    ASSERT_EQ(third.scheduled().size(), 1);
    EXPECT_EQ(third.scheduled().first().identifier, QStringLiteral("weather"));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedRemindersFile,
                         ::testing::Values(DamagedRemindersCase{"CutShort", DamagedRemindersCase::Damage::CutShort},
                                           DamagedRemindersCase{"Emptied", DamagedRemindersCase::Damage::Emptied},
                                           DamagedRemindersCase{"NoObject", DamagedRemindersCase::Damage::NoObject},
                                           DamagedRemindersCase{"Folder", DamagedRemindersCase::Damage::Folder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reminder (or a cancel) the file cannot take (a folder came in its place) is not kept: the
// caller hears it, the app is told with the file's path, and what was scheduled before stays as
// it was, and still comes due.
TEST_F(LocalNotificationCenterTest, AReminderThatCannotBeWrittenIsRefusedAndTold)
{
    const QDateTime now = Scheduler::instance().currentDateTime();
    LocalNotificationCenter center;
    ASSERT_FALSE(center.schedule({QStringLiteral("news"), now.addSecs(60), QStringLiteral("《新闻联播》"), {}}).isEmpty());
    QStringList told;
    const QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QString::fromLatin1(LocalNotificationCenter::kWriteFailedNotification),
                                                    [&told](const Notification& notification) {
                                                        told << notification.object.toString();
                                                    });
    ASSERT_TRUE(QFile::remove(center.filePath()));
    ASSERT_TRUE(QDir().mkpath(center.filePath()));

    EXPECT_TRUE(center.schedule({QStringLiteral("weather"), now.addSecs(90), QStringLiteral("《天气预报》"), {}}).isEmpty());
    EXPECT_TRUE(center.schedule({QStringLiteral("news"), now.addSecs(120), QStringLiteral("《新闻联播》重播"), {}}).isEmpty())
        << "a replacement that cannot be written was taken";
    EXPECT_FALSE(center.cancel(QStringLiteral("news"))) << "a cancel that cannot be written was taken";
    NotificationCenter::defaultCenter().removeObserver(&listener);
    EXPECT_EQ(told, (QStringList{center.filePath(), center.filePath(), center.filePath()}));
    ASSERT_EQ(center.scheduled().size(), 1);
    EXPECT_EQ(center.scheduled().first().alertBody, QStringLiteral("《新闻联播》"));
    QStringList shown;
    center.setPresenter([&shown](const ScheduledNotification& due) { shown << due.identifier; });
    corvex::test::advance(100.0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("news")}) << "the refused one still came due, or the kept one did not";
}

namespace {

struct ClockJump {
    const char* name;
    qint64 jumpMSecs;      // 25 s after the reminder was made for ten minutes ahead
    double dueAfter;       // seconds after the jump when it shows (the clock is looked at every ten)
    bool missed;           // shown as missed rather than as starting soon
};

std::ostream& operator<<(std::ostream& out, const ClockJump& row)
{
    return out << row.name;
}

} // namespace

class ClockJumpTest : public LocalNotificationCenterTest, public ::testing::WithParamInterface<ClockJump> {};

// A reminder keeps to the wall clock: set an hour forward past it, it is missed and shown at
// once as such; set an hour back, it waits for its own time on the clock; a small step forward
// brings it that much sooner, still as one that starts soon.
TEST_P(ClockJumpTest, AReminderKeepsToTheWallClock)
{
    const ClockJump& row = GetParam();
    const QDateTime fireDate = Scheduler::instance().currentDateTime().addSecs(600);
    LocalNotificationCenter center;
    ASSERT_FALSE(center.schedule({QStringLiteral("news"), fireDate, QStringLiteral("《新闻联播》"), {}}).isEmpty());
    QStringList shownDue;
    QDateTime shownAt;
    center.setPresenter([&](const ScheduledNotification& due) {
        shownDue << due.identifier;
        shownAt = Scheduler::instance().currentDateTime();
    });
    int missedTold = 0;
    const QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener, QString::fromLatin1(LocalNotificationCenter::kMissedNotification),
                                                    [&missedTold](const Notification&) { ++missedTold; });
    corvex::test::advance(25.0);
    corvex::test::jumpWallClock(row.jumpMSecs);

    corvex::test::advance(std::max(0.0, row.dueAfter - 1.0));
    EXPECT_TRUE(shownDue.isEmpty()) << "shown before its time on the wall clock";
    EXPECT_TRUE(center.missed().isEmpty());
    corvex::test::advance(1.0);
    if (row.missed) {
        EXPECT_TRUE(shownDue.isEmpty()) << "a reminder an hour late said its programme starts soon";
        ASSERT_EQ(center.missed().size(), 1);
        EXPECT_EQ(missedTold, 1);
        EXPECT_EQ(LocalNotificationCenter().missed().size(), 1) << "kept missed for the next start";
        center.presentMissed();
        EXPECT_EQ(shownDue, QStringList{QStringLiteral("news")});
    } else {
        EXPECT_EQ(shownDue, QStringList{QStringLiteral("news")});
        EXPECT_EQ(shownAt, fireDate) << "shown off its time on the wall clock";
        EXPECT_EQ(missedTold, 0);
    }
    EXPECT_TRUE(center.scheduled().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumpTest,
                         ::testing::Values(ClockJump{"AnHourForward", 3600 * 1000, 5.0, true},
                                           ClockJump{"AnHourBack", -3600 * 1000, 3600.0 + 575.0, false},
                                           ClockJump{"HalfAMinuteForward", 30 * 1000, 545.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });
