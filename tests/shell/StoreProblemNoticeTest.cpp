// Store and preferences problems found at launch or later: each told once, once the window shows.
#include "tests/shell/AppDelegateFixture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

TEST_F(AppDelegateTest, AStoreProblemIsToldOnceTheWindowShows)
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

TEST_F(AppDelegateTest, ADamagedPreferencesFileIsToldOnceTheWindowShows)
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

TEST_F(AppDelegateTest, AFullDiskIsToldOnceForTheStoreAndOnceForTheSettingsNotAsReadOnly)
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
TEST_F(AppDelegateTest, PreferencesThatCannotBeWrittenAreToldOnceWithTheirFolder)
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
