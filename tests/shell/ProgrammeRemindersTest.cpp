// Programme reminders: one that comes due while the app runs, and those missed while it was
// closed, shown on the home once and saying when their programme started.
#include "tests/shell/AppDelegateFixture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

using ProgrammeRemindersTest = RunningPushFixture;

TEST_F(ProgrammeRemindersTest, ReminderShowsItsTextAndIsRemoved)
{
    ScheduledNotification reminder;
    reminder.identifier = QStringLiteral("r1");
    reminder.fireDate = Scheduler::instance().currentDateTime().addSecs(60);
    reminder.userInfo = {{QStringLiteral("alert_text"), QStringLiteral("《新闻联播》就要开始了")}};
    LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
        delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
    });
    LocalNotificationCenter::instance().schedule(reminder);
    advance(60.0);
    AlertView* alert = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("《新闻联播》就要开始了"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道了"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_TRUE(LocalNotificationCenter::instance().scheduled().isEmpty());
    EXPECT_TRUE(LocalNotificationCenter::instance().delivered().isEmpty());

    // Without a text the alert shows no message.
    driver().tapText(QStringLiteral("我知道了"));
    delegate->didReceiveLocalNotification(QStringLiteral("r2"), {});
    alert = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().isEmpty());
}

namespace {

// A reminder of the reservations: its whole text is in the user info, the body is the banner's.
ScheduledNotification reminder(const QString& identifier, const QDateTime& due, const QString& text)
{
    return {identifier, due, text, {{QStringLiteral("alert_text"), text}}};
}

// The reminders the file keeps as missed, as the next start would read them.
QStringList keptMissed()
{
    QStringList identifiers;
    for (const ScheduledNotification& n : LocalNotificationCenter().missed())
        identifiers << n.identifier;
    return identifiers;
}

} // namespace

class MissedReminderTest : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        AppDelegateFixture::SetUp();
        const QDateTime now = Scheduler::instance().currentDateTime();
        setUpAt = now;
        {
            // The run before: one reminder for tomorrow, two that come due while the app is closed.
            LocalNotificationCenter before;
            before.schedule(reminder(QStringLiteral("tomorrow"), now.addDays(1), QStringLiteral("明天的节目")));
            before.schedule(reminder(QStringLiteral("soon"), now.addSecs(30), kSoonText));
            before.schedule(reminder(QStringLiteral("later"), now.addSecs(45), QStringLiteral("《焦点访谈》马上开始")));
            before.setBadgeNumber(3);
        }
        advance(60.0);
    }

    // The next start, wired as the entry point wires it: due reminders show on a banner (no
    // notification service here) and reach the app.
    void start()
    {
        LocalNotificationCenter::instance().setPresenter([this](const ScheduledNotification& due) { notifier.present(due); });
        LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
            if (delegate)
                delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
        });
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
    }

    const QString kSoonText = QStringLiteral("《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!");
    QDateTime setUpAt;
    corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    DesktopNotifier notifier{QStringLiteral("CorVexTV"), DesktopNotifier::Route::BannerOnly};
};

TEST_F(MissedReminderTest, TheHomeShowsEachInAnAlertThatSaysWhenItsProgrammeStartedOnce)
{
    start();
    ASSERT_FALSE(homeShown());
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "nothing over the splash";
    EXPECT_EQ(keptMissed(), (QStringList{QStringLiteral("soon"), QStringLiteral("later")})) << "kept until shown";

    advance(3.0);
    ASSERT_TRUE(homeShown());
    advance(1.0); // a moment after the home, once nothing else asks for an answer
    QList<AlertView*> alerts;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->title() == QStringLiteral("提醒"))
            alerts << alert;
    }
    ASSERT_EQ(alerts.size(), 2);
    // The one that came due last lies on top; neither says its programme starts soon.
    const QString soon = missedText(QStringLiteral("《CCTV-1 综合:新闻联播》"), setUpAt, 30);
    EXPECT_EQ(alerts.first()->message(), soon);
    EXPECT_EQ(alerts.last()->message(), missedText(QStringLiteral("《焦点访谈》"), setUpAt, 45));
    EXPECT_TRUE(keptMissed().isEmpty());
    corvex::test::grabPng(delegate->window(), QStringLiteral("AppDelegate-missed-reminder"));

    ASSERT_TRUE(driver().tapAlertButton(alerts.last(), 0));
    ASSERT_TRUE(driver().findByText(soon));
    ASSERT_TRUE(driver().tapText(QStringLiteral("我知道了")));
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr);

    const auto scheduled = LocalNotificationCenter::instance().scheduled();
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled.first().identifier, QStringLiteral("tomorrow"));
    EXPECT_EQ(LocalNotificationCenter::instance().badgeNumber(), 0);
    EXPECT_TRUE(LocalNotificationCenter::instance().delivered().isEmpty());
}

// The app is closed on the splash: the reminders were never seen, and the start after shows them.
TEST_F(MissedReminderTest, ClosedBeforeTheHomeTheyWaitForTheNextStart)
{
    start();
    ASSERT_FALSE(homeShown());
    delegate.reset();
    processEvents();
    EXPECT_EQ(keptMissed(), (QStringList{QStringLiteral("soon"), QStringLiteral("later")}));

    corvex::Scoped<LocalNotificationCenter> again(nullptr);
    start();
    advance(3.0);
    ASSERT_TRUE(homeShown());
    advance(1.0);
    EXPECT_NE(alertTitled(QStringLiteral("提醒")), nullptr);
    EXPECT_TRUE(keptMissed().isEmpty());
}

// The clock set an hour forward while the app runs (a correction, a laptop waking) past a
// reminder: it does not say its programme starts in five minutes but when it started, in an
// alert on the home, and is not kept as missed once shown.
TEST_F(MissedReminderTest, OneTheClockJumpsOverWhileTheAppRunsSaysWhenItsProgrammeStarted)
{
    start();
    advance(3.0);
    ASSERT_TRUE(homeShown());
    advance(1.0);
    // The two missed at the start, each answered from the top.
    while (!AlertView::visibleAlerts().isEmpty())
        ASSERT_TRUE(driver().tapAlertButton(AlertView::visibleAlerts().last(), 0));
    const QDateTime now = Scheduler::instance().currentDateTime();
    ASSERT_FALSE(LocalNotificationCenter::instance().schedule(reminder(QStringLiteral("tonight"), now.addSecs(600), kSoonText)).isEmpty());

    corvex::test::jumpWallClock(3600 * 1000);
    advance(11.0);
    AlertView* alert = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), missedText(QStringLiteral("《CCTV-1 综合:新闻联播》"), now, 600));
    EXPECT_TRUE(keptMissed().isEmpty());
    const auto scheduled = LocalNotificationCenter::instance().scheduled();
    EXPECT_TRUE(std::none_of(scheduled.begin(), scheduled.end(),
                             [](const ScheduledNotification& n) { return n.identifier == QStringLiteral("tonight"); }));
}
