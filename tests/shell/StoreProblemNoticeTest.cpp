// Store and preferences problems found at launch or later: each told once, once the window shows.
#include "tests/shell/AppDelegateFixture.h"
#include "data/DBHelper.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/PlatformReminderScheduler.h"
#include "guide/reservations/ReminderScheduler.h"
#include "tests/support/NoRoomForWrites.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

using StoreProblemNoticeTest = AppDelegateFixture;

TEST_F(StoreProblemNoticeTest, AStoreProblemIsToldOnceTheWindowShows)
{
    delegate = std::make_unique<AppDelegate>();
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(CXDBManager::kStoreProblemNotification),
                                                             QStringLiteral("遥控器数据已损坏，已重新建立"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("遥控器数据已损坏，已重新建立"));
    // The app's stack and the engine's open one file: the second to find the same problem tells nothing new.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(CXDBManager::kStoreProblemNotification),
                                                             QStringLiteral("遥控器数据已损坏，已重新建立"));
    processEvents();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
}

TEST_F(StoreProblemNoticeTest, ADamagedPreferencesFileIsToldOnceTheWindowShows)
{
    const QString path = dataRoot() + QStringLiteral("/damaged.defaults");
    {
        UserDefaults written(path);
        written.setBool(true, QString::fromLatin1(AppConfigure::kHasLaunchedOnceKey));
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const corvex::Scoped<UserDefaults> damaged(std::make_shared<UserDefaults>(path));
    delegate = std::make_unique<AppDelegate>();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("设置文件已损坏，已另存备份：登录和设置已恢复为默认。"));
}

TEST_F(StoreProblemNoticeTest, AFullDiskIsToldOnceForTheStoreAndOnceForTheSettingsNotAsReadOnly)
{
    const corvex::Scoped<CXDBManager> engineStore{nullptr};
    (void)CXDBManager::sharedDBManager(); // the engine's store stack, which speaks for the shared file
    delegate = std::make_unique<AppDelegate>();
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (int save = 0; save < 3; ++save) {
        center.postNotificationName(QLatin1String(PersistentStoreCoordinator::kDiskFullNotification), QStringLiteral("store"));
        center.postNotificationName(QString::fromLatin1(UserDefaults::kDiskFullNotification), QStringLiteral("prefs"));
    }
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts())
        told << alert->message();
    EXPECT_EQ(told, (QStringList{QStringLiteral("存储空间已满：刚才的更改未能保存，请清理空间后再试。"),
                                 QStringLiteral("存储空间已满：设置未能保存，请清理空间后再试。")}));
}

// Preferences whose folder cannot be written (here a file stands in its place, which stops root
// too): the user hears of it once, with the folder, however many writes fail.
TEST_F(StoreProblemNoticeTest, PreferencesThatCannotBeWrittenAreToldOnceWithTheirFolder)
{
    const QString blocked = dataRoot() + QStringLiteral("/blocked");
    {
        QFile placeholder(blocked);
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    const corvex::Scoped<UserDefaults> unwritable(std::make_shared<UserDefaults>(blocked + QStringLiteral("/app.defaults")));
    delegate = std::make_unique<AppDelegate>();
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    for (int write = 0; write < 3; ++write) {
        defaults().setInteger(write, QStringLiteral("probe"));
        EXPECT_FALSE(defaults().synchronize());
    }
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().startsWith(QStringLiteral("设置")))
            told << alert->message();
    }
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(blocked)) << told.first().toStdString();
}

// The reminders file, cut short by a crash, as the app keeps it: the launch keeps it aside, tells
// the user, and the stored reservation still to come reminds again.
TEST_F(StoreProblemNoticeTest, ADamagedRemindersFileIsToldAndTheReservationsStillRemind)
{
    const corvex::Scoped<DBHelper> store{nullptr};
    const corvex::Scoped<ReminderScheduler> reminders{std::make_shared<PlatformReminderScheduler>()};
    LiveProgram program;
    program.cid = 1;
    program.pid = 101;
    program.channel_name = QStringLiteral("CCTV-1 综合");
    program.pgm_name = QStringLiteral("新闻联播");
    program.broadcast_time = QStringLiteral("2036-05-12 20:00:00");
    ASSERT_TRUE(DetailsSetting().orderLivePgmWithLivePgmInfos(program));
    {
        QFile file(LocalNotificationCenter::instance().filePath());
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    markLaunchedBefore();
    launch();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts())
        told << alert->message();
    EXPECT_TRUE(told.contains(QStringLiteral("节目提醒文件已损坏，已另存备份：已按保存的预约重新安排提醒。"))) << told.join(u'|').toStdString();
    const QList<ScheduledNotification> scheduled = LocalNotificationCenter::instance().scheduled();
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled.first().userInfo.value(QStringLiteral("pid")).toLongLong(), 101);
    const corvex::Scoped<LocalNotificationCenter> again{nullptr};
    EXPECT_EQ(LocalNotificationCenter::instance().scheduled().size(), 1) << "the restored reminder was not written";
}

// Reminders that cannot be written (a folder came in the file's place): told once, with the file.
TEST_F(StoreProblemNoticeTest, RemindersThatCannotBeWrittenAreToldOnceWithTheirFile)
{
    markLaunchedBefore();
    launch();
    const QString file = LocalNotificationCenter::instance().filePath();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    const QDateTime later = Scheduler::instance().currentDateTime().addDays(1);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_TRUE(LocalNotificationCenter::instance().schedule({QString(), later, QStringLiteral("《天气预报》"), {}}).isEmpty());
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().startsWith(QStringLiteral("节目提醒")))
            told << alert->message();
    }
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(file))) << told.first().toStdString();
}

// A reservation's reminder the disk has no room for: the reminders file keeps what it held byte
// for byte, and the user hears once, in the words of the other full-disk notices, that the
// reservation was not made.
TEST_F(StoreProblemNoticeTest, RemindersAFullDiskRefusesAreToldOnceAsAFullDisk)
{
    markLaunchedBefore();
    launch();
    LocalNotificationCenter& center = LocalNotificationCenter::instance();
    const QDateTime later = Scheduler::instance().currentDateTime().addDays(1);
    ASSERT_FALSE(center.schedule({QString(), later, QStringLiteral("《新闻联播》"), {}}).isEmpty());
    QFile file(center.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        const corvex::test::NoRoomForWrites full;
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_TRUE(center.schedule({QString(), later.addSecs(attempt), QStringLiteral("《天气预报》"), {}}).isEmpty());
    }
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().contains(QStringLiteral("节目提醒")))
            told << alert->message();
    }
    EXPECT_EQ(told, QStringList{QStringLiteral("存储空间已满：节目提醒未能保存，刚才的预约更改未能完成，请清理空间后再试。")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(center.scheduled().size(), 1);
}
