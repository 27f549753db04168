/*
 * Drives the channel schedule screen through the guide screen fixture. Each test sets a Beijing
 * clock, opens the screen for channel 1 on a day inside a navigation stack, and reads rows through
 * the screen's EPG controller and its table cells. Parameterised suites check a row's state
 * against the clock, the notice shown for failing or empty schedule answers, and the cell layout
 * at three screen widths. Other tests tap reservation buttons and rows, then check alerts, the
 * progress overlay status, saved reservations, scheduled notifications and what the detail
 * registry recorded. ScheduleToDetailTest keeps the guide's own detail opener in scope and follows
 * a tap into the real detail screen.
 */
#include "helpers/DateUtils.h"
#include "guide/GuideInstall.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/reservations/PlatformReminderScheduler.h"
#include "guide/reservations/ReminderScheduler.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/EpgTabCell.h"
#include "platform/core/AppInfo.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "server/GuideOperations.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using corvex::test::setBeijingNow;

// Monday 14 December 2026 in Beijing; CCTV-1's schedule has 新闻联播 19:00, 天气预报 19:31,
// 焦点访谈 19:38.
constexpr auto kToday = "2026-12-14";

// The stand-in's schedule entry of CCTV-1 on that day at a row (0 starts at 00:00, 10 is 焦点访谈
// at 19:38, 12 晚间新闻 at 22:00).
qint64 cctv1Entry(int row)
{
    // Channel 1 and the fixed date are baked in, so the id changes only with the row index; tests
    // compare these ids with what a tap reports.
    return GuideOperations::scheduleEntryId(1, QDate(2026, 12, 14), row);
}

// The default channel for open(); the tests that need another channel, or another remembered
// entry, copy it and change fields.
ChannelModel cctv1()
{
    ChannelModel channel;
    channel.cid = 1;
    channel.name = QStringLiteral("CCTV-1 综合");
    channel.controlId = 1;
    // The remembered entry decides where the list opens: row 7 by default, while other tests use
    // row 0 to open at the top or row 12 to open at the day's last entry.
    channel.epgId = cctv1Entry(7);
    channel.icon = QStringLiteral("http://logo/1.png");
    return channel;
}

// Adds to the guide fixture a helper that opens the screen, a helper that finds a row by title,
// and a helper that fetches a laid-out cell; open() fills in navigation, which later tests hand to
// the sheet so that row taps have a stack to push onto.
class ScheduleTest : public corvex::test::GuideScreenTest {
protected:
    // Opens the schedule of a channel for a day in a navigation stack, the way the live list does.
    ChannelEPGForIphoneViewController* open(const ChannelModel& channel = cctv1(), const QString& day = QString::fromLatin1(kToday))
    {
        // The screen comes from the guide storyboard's registry under its scene name; a null
        // screen fails the expectation, and the null return lets each caller stop at its own
        // ASSERT.
        auto* screen = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
            QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        ChannelEPG epg;
        epg.cid = channel.cid;
        epg.epg_id = channel.epgId;
        epg.pdate = day;
        epg.title = channel.name;
        // The screen is given the channel and the day before it goes on screen, because loading
        // starts once it is shown in the window.
        screen->setupWithChannelEpg(epg, channel, std::make_shared<LiveProgram>(), 0);
        navigation = new NavigationController(screen);
        window()->setRootViewController(navigation);
        // The wait ends on either outcome: rows have arrived, or a visible notice reports a
        // failure or an empty day, so the failure tests use the same helper.
        EXPECT_TRUE(corvex::test::waitUntil([&] {
            ChannelEPGViewController* epg = screen->epgController();
            return !epg || !epg->marrEpgList().isEmpty() || (epg->noticeView() && !epg->noticeView()->isHidden());
        }));
        settle();
        return screen;
    }
    [[nodiscard]] EpgTabCell* cell(ChannelEPGForIphoneViewController* screen, int row) const
    {
        TableView* table = screen->epgController()->channelEpgTabView();
        // The row is scrolled into view and the table laid out first, so that cellForRow has a
        // cell to return; a row that has no cell, or a cell of another class, yields null.
        table->scrollToRow(IndexPath::forRow(row, 0), false);
        table->layoutIfNeeded();
        return qobject_cast<EpgTabCell*>(table->cellForRow(IndexPath::forRow(row, 0)));
    }
    // Returns the first row whose title matches exactly, or -1 when no row does; callers ASSERT on
    // the result before they use it.
    [[nodiscard]] static int rowNamed(ChannelEPGForIphoneViewController* screen, const QString& title)
    {
        const auto& list = screen->epgController()->marrEpgList();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).title == title)
                return i;
        }
        return -1;
    }

    NavigationController* navigation = nullptr;
};

// One clock case: at the wall time now, the row titled programme should show or hide its
// reservation button, carry the state text, and be grey only when it has already aired.
struct RowCase {
    const char* name;
    const char* now;       // Beijing wall time
    const char* programme; // the row looked at
    bool button;
    const char* state;
    bool grey; // an aired row: grey at full opacity, readable
};

class ScheduleRows : public ScheduleTest, public ::testing::WithParamInterface<RowCase> { };

// Every case expects title and time at full opacity; an aired row is marked only by the grey
// colour (110, 110, 110), never by fading.
TEST_P(ScheduleRows, MarkAiredOnAirAndReservable)
{
    setBeijingNow(QString::fromLatin1(GetParam().now));
    ChannelEPGForIphoneViewController* screen = open();
    ASSERT_TRUE(screen);
    const int row = rowNamed(screen, QString::fromUtf8(GetParam().programme));
    ASSERT_GE(row, 0);
    EpgTabCell* shown = cell(screen, row);
    ASSERT_TRUE(shown);
    EXPECT_EQ(!shown->btnOrder()->isHidden(), GetParam().button);
    EXPECT_EQ(shown->live()->text(), QString::fromUtf8(GetParam().state));
    EXPECT_DOUBLE_EQ(shown->title()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(shown->time()->alpha(), 1.0);
    EXPECT_EQ(shown->title()->textColor() == QColor(110, 110, 110), GetParam().grey);
    EXPECT_EQ(shown->time()->textColor() == QColor(110, 110, 110), GetParam().grey);
}

// The first two cases bracket the reservation cutoff for the 19:31 programme: at 19:26:00 it
// starts in exactly 300 seconds and gets no button, while at 19:25:59, 301 seconds before, it
// does, so the button needs strictly more than five minutes.
INSTANTIATE_TEST_SUITE_P(
    Clock, ScheduleRows,
    ::testing::Values(RowCase{"Exactly300sAhead", "2026-12-14 19:26:00", "天气预报", false, "", false},
                      RowCase{"301sAhead", "2026-12-14 19:25:59", "天气预报", true, "", false},
                      RowCase{"OnAir", "2026-12-14 19:10:00", "新闻联播", false, "正在播出", false},
                      RowCase{"Aired", "2026-12-14 19:10:00", "新闻30分", false, "已播出", true}),
    [](const auto& info) { return std::string(info.param.name); });

// At 19:10 the 19:00 programme is on air, and both its title and its state label use the colour
// (38, 98, 170).
TEST_F(ScheduleTest, OnAirRowIsBlue)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    EpgTabCell* live = cell(screen, rowNamed(screen, QStringLiteral("新闻联播")));
    ASSERT_TRUE(live);
    EXPECT_EQ(live->title()->textColor(), QColor(38, 98, 170));
    EXPECT_EQ(live->live()->textColor(), QColor(38, 98, 170));
}

// For channel 5, the list's last entry stores the placeholder text in its time field, yet its cell
// shows 00:00 with no state text, full opacity and a hidden button.
TEST_F(ScheduleTest, ANullStartShowsMidnightWithoutStateOrButton)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelModel fifth = cctv1();
    fifth.cid = 5;
    fifth.name = QStringLiteral("CCTV-5 体育");
    ChannelEPGForIphoneViewController* screen = open(fifth);
    const auto& list = screen->epgController()->marrEpgList();
    ASSERT_FALSE(list.isEmpty());
    // The last row is taken from the list's size rather than from a title, since the test is about
    // the final entry whatever its name.
    const int last = int(list.size()) - 1;
    EXPECT_EQ(list.at(last).time, QStringLiteral("暂无数据"));
    EpgTabCell* shown = cell(screen, last);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->time()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(shown->live()->text().isEmpty());
    EXPECT_DOUBLE_EQ(shown->title()->alpha(), 1.0);
    EXPECT_TRUE(shown->btnOrder()->isHidden());
}

// One bad answer to epg_list: the HTTP status, the JSON body, the notice text expected, and
// whether the notice offers a reload button.
struct FailureCase {
    const char* name;
    int status;
    const char* body;
    const char* notice;
    bool retry; // the notice offers 重新加载
};

class ScheduleFailure : public ScheduleTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ScheduleFailure, SaysSoWithoutARowThatOpensAProgramme)
{
    const FailureCase& c = GetParam();
    // googletest makes GetParam static, so the captureless handler reads the current case
    // directly; every epg_list call answers with its body and status until the operations are
    // installed again.
    server.setOperation(QStringLiteral("epg_list"), [](const StandInRequest&) {
        return StandInResponse::json(QByteArray(GetParam().body), GetParam().status);
    });
    ChannelEPGForIphoneViewController* screen = open();
    ASSERT_TRUE(screen);
    // The sheet gets the stack so that a row tap could really open a detail; the later tap at
    // (100, 20) then shows that an empty table opens nothing.
    sheet->setNavigationController(navigation);
    EXPECT_TRUE(corvex::test::waitUntil([&] { return !answered("epg_list").isEmpty(); }));
    settle();
    ChannelEPGViewController* epg = screen->epgController();
    EXPECT_TRUE(epg->marrEpgList().isEmpty());
    EXPECT_EQ(epg->channelEpgTabView()->numberOfRows(0), 0);
    // A failure must not leave a placeholder row, an empty table, the notice with the expected
    // text, or a spinner still showing.
    EXPECT_FALSE(driver().findByText(QStringLiteral("暂无数据")));
    ASSERT_TRUE(epg->noticeView());
    EXPECT_TRUE(epg->noticeView()->isVisible());
    EXPECT_EQ(epg->noticeView()->messageLabel()->text(), QString::fromUtf8(c.notice));
    EXPECT_FALSE(ProgressOverlay::shared().isVisible() && ProgressOverlay::shared().kind() == ProgressOverlay::Kind::Spinner);
    // A tap where the rows would be opens nothing.
    driver().tapAt(epg->channelEpgTabView(), QPointF(100, 20));
    EXPECT_TRUE(details->opened.empty());
    // A reload button is expected only where the case's retry flag is set; of the three cases,
    // only the empty list (200 with []) sets it false and stops here.
    if (!c.retry) {
        EXPECT_FALSE(epg->noticeView()->actionButton());
        return;
    }
    corvex::test::grabPng(window(), QStringLiteral("ChannelEPGForIphoneViewController_failed"));

    // The server is back: 重新加载 brings the day.
    GuideOperations::install(server);
    const qsizetype before = answered("epg_list").size();
    ASSERT_TRUE(epg->noticeView()->actionButton());
    ASSERT_TRUE(driver().tap(epg->noticeView()->actionButton()));
    // Counting answers from before the tap proves that the reload sent a new request instead of
    // reusing the failed one.
    EXPECT_TRUE(corvex::test::waitUntil([&] { return answered("epg_list").size() > before && !epg->marrEpgList().isEmpty(); }));
    settle();
    EXPECT_FALSE(epg->noticeView() && epg->noticeView()->isVisible());
    EXPECT_EQ(epg->marrEpgList().size(), 13);
}

// Both a 500 and a 200 carrying a JSON object count as load failures with a retry, while a 200
// carrying an empty array counts as an empty day without one.
INSTANTIATE_TEST_SUITE_P(Answers, ScheduleFailure,
                         ::testing::Values(FailureCase{"ServerError", 500, "{}", "加载失败", true},
                                           FailureCase{"EmptyList", 200, "[]", "暂无节目", false},
                                           FailureCase{"Dictionary", 200, "{\"a\":1}", "加载失败", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reminders file cannot be written (a folder came in its place while the app ran): the tap
// is told as a failed reservation, not as a success, and neither the row nor a reminder is kept.
TEST_F(ScheduleTest, AReservationWhoseReminderCannotBeWrittenIsToldAsFailed)
{
    // Both Scoped values live until the end of the test body; the reminders file path is read from
    // the notification center only after they are set up.
    const corvex::Scoped<ReminderScheduler> keptReminders{std::make_shared<PlatformReminderScheduler>()};
    const corvex::Scoped<LocalNotificationCenter> center{nullptr};
    const QString file = LocalNotificationCenter::instance().filePath();
    // Deleting the file and creating a directory at its path makes any write of the reminders
    // fail.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    EpgTabCell* shown = cell(screen, rowNamed(screen, QStringLiteral("焦点访谈")));
    ASSERT_TRUE(shown);

    ASSERT_TRUE(driver().tap(shown->btnOrder()));
    // The overlay status must begin with the failure text, and the stream shows the actual status
    // when it does not; no success alert, selected button, saved row or notification may follow.
    EXPECT_TRUE(ProgressOverlay::shared().status().startsWith(QStringLiteral("节目预约失败")))
        << ProgressOverlay::shared().status().toStdString();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << "the reservation was told as made";
    EXPECT_FALSE(shown->btnOrder()->isSelected());
    EXPECT_TRUE(DBHelper::instance().fetchAllOrderedLivePgms().isEmpty());
    EXPECT_TRUE(ReminderScheduler::instance().scheduledLocalNotifications().isEmpty());
}

// At 19:10 the 19:38 programme is 28 minutes away, more than the 300-second cutoff, so its button
// is shown and reserving it succeeds.
TEST_F(ScheduleTest, ReserveThenCancelFromARow)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    const int row = rowNamed(screen, QStringLiteral("焦点访谈"));
    EpgTabCell* shown = cell(screen, row);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(shown->btnOrder()->isHidden());

    ASSERT_TRUE(driver().tap(shown->btnOrder()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("节目预约成功，将在开播前5分钟提醒您!"));
    // Dismissing the alert through button 0 comes before the checks, and the saved reservation is
    // then looked up by the row's pid, channel 1 and the 19:38 start.
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    EXPECT_TRUE(shown->btnOrder()->isSelected());
    ASSERT_EQ(ReminderScheduler::instance().scheduledLocalNotifications().size(), 1);
    EXPECT_EQ(ReminderScheduler::instance().scheduledLocalNotifications().first().alertBody,
              QStringLiteral("《CCTV-1 综合:焦点访谈》将在五分钟后开播，请注意收看!"));
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(screen->epgController()->marrEpgList().at(row).pid, 1,
                                                                QStringLiteral("2026-12-14 19:38:00")));

    // Pending events are handled before the second tap, which then works as a cancel: the status
    // reports it, and the button, the notification and the saved row are all cleared.
    corvex::test::processEvents();
    ASSERT_TRUE(driver().tap(shown->btnOrder()));
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("节目预约取消成功"));
    EXPECT_FALSE(shown->btnOrder()->isSelected());
    EXPECT_TRUE(ReminderScheduler::instance().scheduledLocalNotifications().isEmpty());
    EXPECT_TRUE(DBHelper::instance().fetchAllOrderedLivePgms().isEmpty());
}

TEST_F(ScheduleTest, ChoosingTheChosenDaySendsNothingAndAnotherDayLoadsIt)
{
    setBeijingNow(QStringLiteral("2026-12-16 10:00:00")); // Wednesday
    ChannelEPGForIphoneViewController* screen = open(cctv1(), QStringLiteral("2026-12-16"));
    ChannelEPGViewController* epg = screen->epgController();
    // The day strip counts from Monday: Wednesday 16 December is index 2 and Monday the 14th is
    // index 0.
    ASSERT_EQ(epg->selectedDay(), 2);
    const qsizetype before = answered("epg_list").size();

    // Tapping the day that is already chosen must add no epg_list request; the count taken before
    // the tap proves it.
    ASSERT_TRUE(driver().tap(epg->arrWeekDayViews().at(2)));
    settle();
    EXPECT_EQ(answered("epg_list").size(), before);

    // Tapping index 0 sends exactly one request, with pdate 2026-12-14; the chosen day turns (38,
    // 98, 170) and the old one (100, 100, 100).
    ASSERT_TRUE(driver().tap(epg->arrWeekDayViews().at(0)));
    EXPECT_TRUE(corvex::test::waitUntil([&] { return answered("epg_list").size() > before; }));
    settle();
    ASSERT_EQ(answered("epg_list").size(), before + 1);
    EXPECT_EQ(answered("epg_list").last().queryValue("pdate"), QStringLiteral("2026-12-14"));
    EXPECT_EQ(epg->arrWeekDayViews().at(0)->week()->textColor(), QColor(38, 98, 170));
    EXPECT_EQ(epg->arrWeekDayViews().at(2)->week()->textColor(), QColor(100, 100, 100));
}

// The tap goes to the detail registry and not straight onto the stack: details records the
// request, with entry id row 10, the 19:38 time and the channel tab hidden.
TEST_F(ScheduleTest, ATappedRowOpensItsDetailOnTheLiveListsStack)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    sheet->setNavigationController(navigation);
    const int row = rowNamed(screen, QStringLiteral("焦点访谈"));
    ASSERT_TRUE(driver().tapRow(screen->epgController()->channelEpgTabView(), IndexPath::forRow(row, 0)));
    ASSERT_EQ(details->opened.size(), 1u);
    EXPECT_EQ(details->opened.front().channel.epgId, quint64(cctv1Entry(10)));
    EXPECT_EQ(details->opened.front().channel.curPGMTime, QStringLiteral("2026-12-14 19:38:00"));
    EXPECT_EQ(details->opened.front().channelTab, ProgrammeDetailRegistry::Tab::Hidden);
}

TEST_F(ScheduleTest, ASelectionBlockTakesTheRowInsteadOfADetail)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    sheet->setNavigationController(navigation);
    QList<qint64> chosen;
    // Once a selection callback is set, a tap on row 0 passes that row's entry id to it, and
    // details records nothing.
    screen->didSelectedEPG([&](const ProgramEPG& row) { chosen << row.epg_id; });
    ASSERT_TRUE(driver().tapRow(screen->epgController()->channelEpgTabView(), IndexPath::forRow(0, 0)));
    EXPECT_EQ(chosen, QList<qint64>{cctv1Entry(0)});
    EXPECT_TRUE(details->opened.empty());
}

struct CellGeometryCase {
    const char* name;
    qreal width;
    qreal column;
    qreal buttonCentre;
};

// Uses the plain app fixture, because the cell is built and laid out directly with no screen,
// schedule or server.
class EpgCellGeometry : public corvex::test::AppTest, public ::testing::WithParamInterface<CellGeometryCase> { };

TEST_P(EpgCellGeometry, FollowsTheScreenWidth)
{
    const qreal s = GetParam().width;
    AppInfo::instance().setScreenSize(QSizeF(s, 667));
    EpgTabCell cell(QStringLiteral("epgListCell"));
    cell.setFrame(QRectF(0, 0, s, 50));
    cell.layoutSubviews();
    const qreal c = GetParam().column;
    EXPECT_DOUBLE_EQ(cell.time()->frame().width(), c);
    EXPECT_DOUBLE_EQ(cell.title()->frame().x(), c + 10);
    // The title starts 10 past the time column and leaves 80 on the right, and the state label
    // starts 100 from the right edge; at width 320 the column is 45, the title runs from 55 for
    // 185, and the state label starts at 220.
    EXPECT_DOUBLE_EQ(cell.title()->frame().width(), s - (c + 10) - 80);
    EXPECT_DOUBLE_EQ(cell.live()->frame().x(), s - 100);
    EXPECT_DOUBLE_EQ(cell.btnOrder()->frame().center().x(), GetParam().buttonCentre);
    EXPECT_EQ(cell.btnOrder()->frame().size(), QSizeF(50, 50));
}

// The column scales with the width as 45/320 of it (375 gives 52.734375, 414 gives 58.21875), and
// the 50 by 50 button is centred at 0.9 of the width (288, 337.5, 372.6).
INSTANTIATE_TEST_SUITE_P(Widths, EpgCellGeometry,
                         ::testing::Values(CellGeometryCase{"W320", 320, 45, 288},
                                           CellGeometryCase{"W375", 375, 52.734375, 337.5},
                                           CellGeometryCase{"W414", 414, 58.21875, 372.6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row the user sees of a programme, fully inside the window, or null.
EpgTabCell* shownRow(ChannelEPGForIphoneViewController* screen, int row, QWidget* window)
{
    // Returns null when the table has no cell for the row, when the cell is hidden, or when any
    // part of it lies outside the window; only a fully visible row counts.
    auto* shown = qobject_cast<EpgTabCell*>(screen->epgController()->channelEpgTabView()->cellForRow(IndexPath::forRow(row, 0)));
    if (!shown || !shown->isVisibleTo(window))
        return nullptr;
    const QRect inWindow(shown->mapTo(window, QPoint(0, 0)), shown->size());
    return window->rect().contains(inWindow) ? shown : nullptr;
}

TEST_F(ScheduleTest, TheDaysLastProgrammeScrollsIntoSightAndCanBeReserved)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelModel channel = cctv1();
    channel.epgId = cctv1Entry(0); // the day's first entry is the remembered one: the list opens at its top
    ChannelEPGForIphoneViewController* screen = open(channel);
    ASSERT_TRUE(screen);
    const int last = rowNamed(screen, QStringLiteral("晚间新闻"));
    ASSERT_FALSE(shownRow(screen, last, window()));
    // The last row must also be the final index of the list, so that the drags that follow reach
    // the end of the day.
    ASSERT_EQ(last, screen->epgController()->marrEpgList().size() - 1);
    // Three upward drags of 400 points, each followed by a second of animation time, scroll the
    // table towards its end.
    for (int i = 0; i < 3; ++i) {
        driver().drag(QPointF(187, 600), QPointF(187, 200));
        corvex::test::advance(1);
    }
    EpgTabCell* lastRow = shownRow(screen, last, window());
    ASSERT_TRUE(lastRow) << "22:00 stays below the window's edge";
    // At 19:10 the 22:00 programme is well past the cutoff, so the row, once in sight, can be
    // reserved.
    ASSERT_TRUE(driver().tap(lastRow->btnOrder()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("节目预约成功，将在开播前5分钟提醒您!"));
}

TEST_F(ScheduleTest, TheRememberedEntryOpensInSight)
{
    setBeijingNow(QStringLiteral("2026-12-14 08:00:00"));
    ChannelModel channel = cctv1();
    // At 08:00, with row 12 remembered, the list must open scrolled so that its last row is fully
    // in the window after one second.
    channel.epgId = cctv1Entry(12); // 晚间新闻, the day's last
    ChannelEPGForIphoneViewController* screen = open(channel);
    ASSERT_TRUE(screen);
    corvex::test::advance(1);
    EXPECT_TRUE(shownRow(screen, rowNamed(screen, QStringLiteral("晚间新闻")), window()));
}

TEST_F(ScheduleTest, PictureOfTodayWithOnAirAndReservedRows)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    LiveProgram reserved;
    reserved.cid = 1;
    reserved.pid = 110;
    reserved.channel_name = QStringLiteral("CCTV-1 综合");
    reserved.pgm_name = QStringLiteral("焦点访谈");
    reserved.broadcast_time = QStringLiteral("2026-12-14 19:38:00");
    // Saving the 19:38 reservation before the screen opens shows that row as reserved in the
    // picture, next to the on-air 19:00 row.
    DBHelper::instance().saveOneOrderLivePgmWithDatas(reserved);
    ChannelEPGForIphoneViewController* screen = open();
    ASSERT_TRUE(screen);
    // A second of animation and twenty rounds of events let the layout settle before the window is
    // grabbed; an empty path means nothing was written.
    corvex::test::advance(1);
    corvex::test::processEvents(20);
    const QString path = corvex::test::grabPng(window(), QStringLiteral("ChannelEPGForIphoneViewController"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace

namespace {

// The schedule opening the programme detail the guide really opens.
class ScheduleToDetailTest : public ScheduleTest {
protected:
    // Taps the row named title and returns the first tab of the side drawer pushed onto the stack,
    // or null if the row, the drawer or that tab is missing.
    LiveDetailsViewController* openRow(ChannelEPGForIphoneViewController* screen, const QString& title)
    {
        sheet->setNavigationController(navigation);
        const int row = rowNamed(screen, title);
        EXPECT_GE(row, 0);
        if (row < 0)
            return nullptr;
        EXPECT_TRUE(driver().tapRow(screen->epgController()->channelEpgTabView(), IndexPath::forRow(row, 0)));
        auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
        EXPECT_TRUE(drawer);
        if (!drawer)
            return nullptr;
        // The drawer's centre tab controller fills its tabs later, so the wait comes before
        // settling, advancing the clock and reading tab 0.
        EXPECT_TRUE(corvex::test::waitUntil([drawer] {
            auto* tabs = qobject_cast<TabBarController*>(drawer->centerViewController());
            return tabs && !tabs->viewControllers().isEmpty();
        }));
        settle();
        corvex::test::advance(1.0);
        auto* tabs = qobject_cast<TabBarController*>(drawer->centerViewController());
        return tabs ? qobject_cast<LiveDetailsViewController*>(tabs->viewControllers().value(0)) : nullptr;
    }

    corvex::Scoped<ProgrammeDetailRegistry> realDetails; // the guide's own opener, not the recorder
};

} // namespace

TEST_F(ScheduleTest, ARowThatStartedWhileShownIsNotReservedAndSaysWhy)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    EpgTabCell* shown = cell(screen, rowNamed(screen, QStringLiteral("焦点访谈")));
    ASSERT_TRUE(shown);
    ASSERT_FALSE(shown->btnOrder()->isHidden());

    // Thirty minutes on, the clock reads 19:40 and the 19:38 programme has begun, while the cell
    // still shows the button it got at 19:10.
    corvex::test::advance(30 * 60); // 19:40: 焦点访谈 (19:38) is on
    ASSERT_TRUE(driver().tap(shown->btnOrder()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // The tap is refused with an alert, and afterwards the button is hidden and unselected, with
    // nothing saved or scheduled.
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("该节目已开播，不能预约"));
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    EXPECT_FALSE(shown->btnOrder()->isSelected());
    EXPECT_TRUE(shown->btnOrder()->isHidden());
    EXPECT_TRUE(DBHelper::instance().fetchAllOrderedLivePgms().isEmpty());
    EXPECT_TRUE(ReminderScheduler::instance().scheduledLocalNotifications().isEmpty());
}

TEST_F(ScheduleToDetailTest, APastDaysRowOpensThatDaysShowingWithItsDateAndNoReservation)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    // The screen is opened on the 13th while the clock stays at 19:10 on the 14th, so every row of
    // that day has already aired.
    ChannelEPGForIphoneViewController* screen = open(cctv1(), QStringLiteral("2026-12-13"));
    ASSERT_TRUE(screen);
    LiveDetailsViewController* detail = openRow(screen, QStringLiteral("焦点访谈"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->livePgm()->broadcast_time, QStringLiteral("2026-12-13 19:38:00")) << "another day's showing";
    ASSERT_TRUE(detail->lblShowing());
    EXPECT_TRUE(detail->lblShowing()->isVisibleTo(window()));
    // The detail takes its date from the schedule's day, not from the clock: the label shows 12.13
    // with the aired mark, and it offers no reservation.
    EXPECT_EQ(detail->lblShowing()->text(), QStringLiteral("播出时间：12.13 19:38 周日（已播出）"));
    EXPECT_TRUE(detail->btnOrder()->isHidden()) << "a showing of yesterday offered for reservation";
    corvex::test::grabPng(window(), QStringLiteral("LiveDetailsViewController_PastShowing"));
}

TEST_F(ScheduleToDetailTest, TodaysLaterRowOpensWithItsTimeAndCanBeReserved)
{
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    ChannelEPGForIphoneViewController* screen = open();
    ASSERT_TRUE(screen);
    LiveDetailsViewController* detail = openRow(screen, QStringLiteral("晚间新闻"));
    ASSERT_TRUE(detail);
    // A later showing on the current day carries no aired mark, and reserving it from the detail
    // saves its pid, channel 1 and 22:00.
    EXPECT_EQ(detail->lblShowing()->text(), QStringLiteral("播出时间：12.14 22:00 周一"));
    ASSERT_FALSE(detail->btnOrder()->isHidden());
    ASSERT_TRUE(driver().tap(detail->btnOrder()));
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(detail->livePgm()->pid), 1, QStringLiteral("2026-12-14 22:00:00")));
}
