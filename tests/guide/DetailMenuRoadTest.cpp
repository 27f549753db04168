// The live programme page's menu inside the real detail, against the stand-in over HTTP: the
// programme ids a real guide sends (over 32 bits), the switch of a detail opened from a hot
// section or a schedule row, the full-screen player and the stand-in's own programme records.
#include "engine/RDeviceLocalControl.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/detail/PlayLivesViewController.h"
#include "guide/reservations/ReminderScheduler.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Window.h"
#include "server/GuideOperations.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QJsonObject>

#include <limits>
#include <optional>

namespace {

using Detail = DetailTabBarViewController;

// The same provider id is used on the stored channel row and on the ProviderModel handed to the
// detail, so the detail can match the row.
constexpr qint64 kProvider = 7;

// The first of the stand-in's thousand local channels (operator 302's long group).
ChannelModel localChannel()
{
    ChannelModel channel;
    // The over-32-bit test builds its schedule entry id from this cid, so the two must agree.
    channel.cid = 10001;
    channel.name = QStringLiteral("地方台0001");
    channel.controlId = 201;
    return channel;
}

class DetailMenuTest : public corvex::test::GuideScreenTest {
protected:
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        // Fixes Beijing time, so what is on now and what can still be reserved come out the same
        // on every run.
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        opener = new ViewController();
        // The detail is pushed on a navigation stack rooted at a plain opener, as from a list, so
        // the back tests can count the stack's depth.
        navigation = new NavigationController(opener);
        window()->setRootViewController(navigation);
    }
    void TearDown() override
    {
        // Closes any alerts a test left visible before the base fixture tears down.
        closeAlerts();
        GuideScreenTest::TearDown();
    }

    // Pushes the detail as a list does and waits for its record; its live page.
    LiveDetailsViewController* open(const ChannelModel& channel, bool isNeedEPG, std::optional<ProviderModel> provider = std::nullopt)
    {
        DetailControllerAdapter adapter;
        adapter.isNeedEPG = isNeedEPG;
        adapter.provider = std::move(provider);
        // Counts the pgm_details answers received so far, so the wait below is satisfied only by
        // this open's answer and not by an earlier one.
        const qsizetype before = answered(QStringLiteral("pgm_details")).size();
        SideDrawerController* drawer = adapter.pushDetailViewController(opener, channel, false);
        // Yields null when there is no drawer or when its centre is not the tab bar controller;
        // callers then get null and stop on their own assertion.
        detail = drawer ? qobject_cast<Detail*>(drawer->centerViewController()) : nullptr;
        EXPECT_TRUE(detail);
        if (!detail)
            return nullptr;
        EXPECT_TRUE(corvex::test::waitUntil(
            [&] { return answered(QStringLiteral("pgm_details")).size() > before && detail->buttomToolView(); }));
        settle();
        EXPECT_TRUE(waitForTouches());
        // The live page is the tab bar's first controller; value(0) gives null if there is none.
        return qobject_cast<LiveDetailsViewController*>(detail->viewControllers().value(0));
    }
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    [[nodiscard]] static QList<qint64> reminderPids()
    {
        QList<qint64> pids;
        for (const LocalNotification& reminder : ReminderScheduler::instance().scheduledLocalNotifications())
            pids << reminder.userInfo.value(QStringLiteral("pid")).toLongLong();
        return pids;
    }

    ViewController* opener = nullptr;
    NavigationController* navigation = nullptr;
    Detail* detail = nullptr;
};

// --- Programme ids over 32 bits ---

TEST_F(DetailMenuTest, AProgrammeWithAnIdOver32BitsIsReservedOnceAndShowsReservedWhenOpenedAgain)
{
    // 晚间新闻 at 22:00 on a local channel: its schedule entry is the programme's id, as a real
    // guide's are (channel × 10^7 + ...), far beyond 32 bits.
    const qint64 entry = GuideOperations::scheduleEntryId(10001, QDate(2026, 12, 14), 12);
    // Guards the test's premise: if the entry fit in 32 bits, nothing here would exercise a wide
    // id.
    ASSERT_GT(entry, qint64(std::numeric_limits<qint32>::max()));
    ChannelModel fromSchedule = localChannel();
    fromSchedule.pid = quint64(entry);
    LiveDetailsViewController* live = open(fromSchedule, true);
    ASSERT_TRUE(live);
    // The id must come back from the server as the same 64-bit value that was sent.
    ASSERT_EQ(live->livePgm()->pid, quint64(entry)) << "the id was not read whole";
    ASSERT_FALSE(live->btnOrder()->isHidden());
    ASSERT_TRUE(driver().tap(live->btnOrder()));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("节目预约成功，将在开播前5分钟提醒您!")});
    closeAlerts();

    const QList<OrderedLivPgmPtr> rows = DBHelper::instance().fetchAllOrderedLivePgms();
    // Exactly one stored reservation and one reminder, each carrying the full id.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->pid(), entry);
    EXPECT_EQ(reminderPids(), QList<qint64>{entry});

    // The reservations list opens it again by its stored id: it shows as reserved.
    ChannelModel fromReservations = localChannel();
    // Reopens with the stored pid and epgId, as the reservations list does. The broadcast time,
    // the selected button, and the unchanged row and reminder counts show that reopening finds the
    // reservation and adds no second one.
    fromReservations.pid = quint64(rows.first()->pid());
    fromReservations.epgId = quint64(rows.first()->epgId());
    LiveDetailsViewController* again = open(fromReservations, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->livePgm()->broadcast_time, QStringLiteral("2026-12-14 22:00:00"));
    EXPECT_TRUE(again->btnOrder()->isSelected()) << "a reserved programme shows as not reserved";
    EXPECT_EQ(DBHelper::instance().fetchAllOrderedLivePgms().size(), 1);
    EXPECT_EQ(reminderPids(), QList<qint64>{entry});
}

// --- The switch of a detail opened without the channel list ---

struct SwitchCase {
    const char* name;
    quint64 itemNumber;   // the number the opener handed over (0: none)
    qint64 storedNumber;  // the operator's stored row's number (-1: no row)
    const char* feedback; // empty: no switch offered
};

class DetailMenuSwitch : public DetailMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(DetailMenuSwitch, SwitchesWhereTheNumberIsKnownAndIsNotOfferedOtherwise)
{
    const SwitchCase& c = GetParam();
    QJsonObject keys;
    // Only keys 0 to 3 and ok are saved, which is enough to dial 12 or 23. Each code string ends
    // with the key's own name, so ok sends "1,38000,ok".
    for (const char* name : {"0", "1", "2", "3", "ok"})
        keys.insert(QString::fromLatin1(name), key(QStringLiteral("1,38000,%1").arg(QString::fromLatin1(name))));
    RDeviceLocalControl::sharedManager().setDevice(saveRemote(1, keys));
    // A row is stored only when the case gives a number. It uses cid 12 and kProvider, so it
    // matches the item and provider opened below.
    if (c.storedNumber >= 0) {
        ChannelPtr row = DBHelper::instance().insertChannel();
        row->setCid(12);
        row->setProviderId(kProvider);
        row->setControlId(c.storedNumber);
        ASSERT_TRUE(DBHelper::instance().saveContext());
    }
    ProviderModel provider;
    provider.prov_id = kProvider;
    // A hot section's item: the detail stands in for a schedule (no schedule, no stream).
    ChannelModel item;
    item.cid = 12;
    item.name = QStringLiteral("湖南卫视");
    item.pid = 101;
    item.controlId = c.itemNumber;
    LiveDetailsViewController* live = open(item, true, provider);
    ASSERT_TRUE(live);
    // An empty feedback string means no switch may be offered: the test checks that the button is
    // hidden and stops there.
    if (!*c.feedback) {
        EXPECT_TRUE(live->remoteButton()->isHidden()) << "a switch that cannot switch is offered";
        return;
    }
    ASSERT_FALSE(live->remoteButton()->isHidden());
    ASSERT_TRUE(driver().tap(live->remoteButton()));
    ASSERT_TRUE(live->rcStatusLabel()) << "the switch said nothing";
    EXPECT_EQ(live->rcStatusLabel()->text(), QString::fromUtf8(c.feedback));
    // Checks only that something was sent; the exact codes are not compared here.
    EXPECT_FALSE(recorder.records().empty()) << "nothing was sent";
}

INSTANTIATE_TEST_SUITE_P(Openers, DetailMenuSwitch,
                         ::testing::Values(SwitchCase{"NumberOfTheItem", 12, -1, "正在换台：湖南卫视 12"},
                                           SwitchCase{"NumberOfTheOperatorsTable", 0, 23, "正在换台：湖南卫视 23"},
                                           SwitchCase{"NoNumber", 0, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The full-screen player ---

TEST_F(DetailMenuTest, TheFullScreenPlayerHidesTheBottomBarAndCoversItsPlace)
{
    ChannelModel cctv1;
    cctv1.cid = 1;
    cctv1.name = QStringLiteral("CCTV-1 综合");
    cctv1.pid = 101;
    cctv1.controlId = 1;
    // Opened without EPG: the full-screen test needs only the player and the bottom bar.
    LiveDetailsViewController* live = open(cctv1, false);
    ASSERT_TRUE(live && live->playLivesView());
    ASSERT_FALSE(detail->buttomToolView()->isHidden());
    ASSERT_TRUE(driver().tap(live->playLivesView()->btnPlayerScreenControl()));
    settle();
    ASSERT_TRUE(live->isFullScreen());
    EXPECT_TRUE(detail->buttomToolView()->isHidden()) << "the bottom bar stays over the player";
    // Both rects are mapped into window coordinates, so the comparison does not depend on where
    // each view sits in its parent. Equal rects mean the player covers the whole detail, including
    // the bar's place.
    const QRect player(live->playLivesView()->view()->mapTo(window(), QPoint(0, 0)), live->playLivesView()->view()->size());
    const QRect whole(detail->view()->mapTo(window(), QPoint(0, 0)), detail->view()->size());
    EXPECT_EQ(player, whole);
    corvex::test::grabPng(window(), QStringLiteral("LiveDetailsViewController_fullscreen"));

    // A second tap on the same button leaves the full screen and brings the bottom bar back.
    ASSERT_TRUE(driver().tap(live->playLivesView()->btnPlayerScreenControl()));
    settle();
    EXPECT_FALSE(live->isFullScreen());
    EXPECT_FALSE(detail->buttomToolView()->isHidden());
}

// Escape, or the mouse's back button, leaves the full screen as its button does; the detail
// stays. Once the player is small again the same key leaves the detail.
enum class BackWay { Escape, MouseBack };

class FullScreenBack : public DetailMenuTest, public ::testing::WithParamInterface<BackWay> {};

TEST_P(FullScreenBack, LeavesTheFullScreenFirstThenTheDetail)
{
    ChannelModel cctv1;
    cctv1.cid = 1;
    cctv1.name = QStringLiteral("CCTV-1 综合");
    cctv1.pid = 101;
    cctv1.controlId = 1;
    LiveDetailsViewController* live = open(cctv1, false);
    ASSERT_TRUE(live && live->playLivesView());
    ASSERT_TRUE(driver().tap(live->playLivesView()->btnPlayerScreenControl()));
    settle();
    ASSERT_TRUE(live->isFullScreen());
    // The stack depth is taken while full screen, so the first back must keep it and the second
    // must pop the detail.
    const qsizetype depth = navigation->viewControllers().size();
    const auto goBack = [&] {
        if (GetParam() == BackWay::Escape)
            driver().pressKey(Qt::Key_Escape);
        else
            driver().pressMouseBackButton();
        // Advances the test clock and settles, so the key's effects are done before the checks.
        corvex::test::advance(1);
        settle();
    };

    goBack();
    EXPECT_FALSE(live->isFullScreen()) << "the player stays full screen";
    EXPECT_FALSE(detail->buttomToolView()->isHidden());
    ASSERT_EQ(navigation->viewControllers().size(), depth) << "the key left the detail, not the full screen";
    // The control button shows the enter-full-screen image again, confirming the player really
    // left the full screen.
    EXPECT_EQ(live->playLivesView()->btnPlayerScreenControl()->currentImage().toImage(),
              ImageView::imageNamed(QString::fromLatin1(PlayLivesViewController::kFullScreenImage)).toImage())
        << "the button still offers to leave the full screen";

    goBack();
    EXPECT_EQ(navigation->viewControllers().size(), depth - 1) << "the small player kept the key";
}

// Names each instance after the way back it uses.
INSTANTIATE_TEST_SUITE_P(Ways, FullScreenBack, ::testing::Values(BackWay::Escape, BackWay::MouseBack),
                         [](const auto& info) { return std::string(info.param == BackWay::Escape ? "Escape" : "MouseBack"); });

// --- The stand-in's own records ---

TEST_F(DetailMenuTest, TonightsShowingOfTheSampleRecordCanBeReservedWhateverTheDay)
{
    // Moves the clock to another day, before the evening showing. The expected broadcast time
    // falls on that same day, so the sample record's showing follows the current day.
    corvex::test::setBeijingNow(QStringLiteral("2027-03-02 18:00:00"));
    ChannelModel cctv1;
    cctv1.cid = 1;
    cctv1.name = QStringLiteral("CCTV-1 综合");
    cctv1.pid = 101;
    cctv1.controlId = 1;
    LiveDetailsViewController* live = open(cctv1, true);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->livePgm()->pgm_name, QStringLiteral("新闻联播"));
    EXPECT_EQ(live->livePgm()->broadcast_time, QStringLiteral("2027-03-02 19:00:00"));
    ASSERT_FALSE(live->btnOrder()->isHidden()) << "tonight's showing cannot be reserved";
    ASSERT_TRUE(driver().tap(live->btnOrder()));
    EXPECT_TRUE(live->btnOrder()->isSelected());
    // The reservation is stored under pid 101, channel 1 and that day's broadcast time.
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(101, 1, QStringLiteral("2027-03-02 19:00:00")));
}

} // namespace
