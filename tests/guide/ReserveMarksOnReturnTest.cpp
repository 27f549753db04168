// The lists with reserve marks, back from a programme detail opened from one of their rows in
// which the user reserved or cancelled that showing: each shows what is stored, so a tap on its
// mark does what the mark says. Driven through the window, with the detail the guide really
// opens, on the stand-in over HTTP.
#include "guide/GuideInstall.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/reservations/PGMItemView.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/EpgTabCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <string>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// CCTV-1's 晚间新闻 tonight at 22:00, seen at 19:10.
constexpr auto kNow = "2026-12-14 19:10:00";
// The schedule is set up for this date and must be the date part of kNow and kShowing, so the row
// of the 22:00 showing is in the list that loads.
constexpr auto kToday = "2026-12-14";
constexpr auto kProgramme = "晚间新闻";
// This is the start time that stored() passes to the database with the row's pid and channel 1, so
// it has to be the time of the row that findTheRow picks.
constexpr auto kShowing = "2026-12-14 22:00:00";

// Schedule opens the detail by tapping the programme's row. Reservations opens it from the first
// tile of the reservations list, which needs a reservation to exist already.
enum class ListScreen { Schedule, Reservations };
// Reserve taps the detail's button while nothing is stored. Cancel first reserves from the
// schedule's own mark, then taps the detail's button to remove that reservation.
enum class InTheDetail { Reserve, Cancel };

// The name field becomes the parameter's suffix in the test name, through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct ReturnCase {
    const char* name;
    ListScreen list;
    InTheDetail change;
};

class ReserveMarksOnReturn : public corvex::test::GuideScreenTest, public ::testing::WithParamInterface<ReturnCase> {
protected:
    // The clock is pinned to kNow before any screen is built, so the schedule and the detail both
    // read the same day and time.
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        corvex::test::setBeijingNow(QString::fromLatin1(kNow));
        // A blank root view controller sits under the pushed screens, so each of them has a screen
        // to go back to; sheet is tied to the same stack.
        navigation = new NavigationController(new ViewController);
        window()->setRootViewController(navigation);
        sheet->setNavigationController(navigation);
        settle();
    }
    void TearDown() override
    {
        // Alerts left open by a step that failed are closed before the base fixture tears down.
        closeAlerts();
        GuideScreenTest::TearDown();
    }

    // CCTV-1's schedule of today, pushed as the live list pushes it.
    void openSchedule()
    {
        // ASSERT_* inside a void helper only returns from the helper, which is why callers wrap
        // openSchedule and findTheRow in ASSERT_NO_FATAL_FAILURE.
        ChannelEPGForIphoneViewController* made = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
            QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
        ASSERT_TRUE(made);
        ChannelModel channel;
        channel.cid = 1;
        channel.name = QStringLiteral("CCTV-1 综合");
        channel.controlId = 1;
        ChannelEPG epg;
        epg.cid = channel.cid;
        epg.pdate = QString::fromLatin1(kToday);
        epg.title = channel.name;
        made->setupWithChannelEpg(epg, channel, std::make_shared<LiveProgram>(), 0);
        navigation->pushViewController(made, false);
        ASSERT_NO_FATAL_FAILURE(findTheRow(made));
    }
    // The schedule on screen, once its rows have come, and the row of the showing in it.
    void findTheRow(ChannelEPGForIphoneViewController* shown)
    {
        schedule = shown;
        // The rows arrive after the push, so the helper waits until the list is non-empty, then
        // settles so the table has cells to find.
        ASSERT_TRUE(waitUntil([this] { return !schedule->epgController()->marrEpgList().isEmpty(); }));
        settle();
        const auto& rows = schedule->epgController()->marrEpgList();
        // If the title occurs twice, the later row wins. If it never occurs, row stays -1 and the
        // ASSERT_GE below stops the test.
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).title == QString::fromUtf8(kProgramme))
                row = i;
        }
        ASSERT_GE(row, 0);
        // The pid of the matching row is what stored() looks up.
        pid = rows.at(row).pid;
    }
    // cellForRow gives no cell for a row that is off screen, so this can be nullptr.
    // tapScheduleMark drags the row into view before it asks for the mark.
    [[nodiscard]] Button* scheduleMark() const
    {
        TableView* table = schedule->epgController()->channelEpgTabView();
        auto* cell = qobject_cast<EpgTabCell*>(table->cellForRow(IndexPath::forRow(row, 0)));
        return cell ? cell->btnOrder() : nullptr;
    }
    // Slides the row into sight and taps its mark, then closes what the tap said.
    void tapScheduleMark()
    {
        TableView* table = schedule->epgController()->channelEpgTabView();
        ASSERT_TRUE(driver().dragIntoView(table, table->rectForRow(IndexPath::forRow(row, 0))));
        settle();
        ASSERT_TRUE(scheduleMark());
        ASSERT_TRUE(driver().tap(scheduleMark()));
        dismissAlerts();
    }
    // The alert list is read again on every pass, so an alert opened by tapping another alert's
    // first button is also closed before the clock advances.
    void dismissAlerts()
    {
        while (!AlertView::visibleAlerts().isEmpty())
            tapAlertButton(AlertView::visibleAlerts().first(), 0);
        advance(3);
    }
    // The detail pushed by the last tap, once its record has arrived.
    LiveDetailsViewController* openedDetail()
    {
        SideDrawerController* drawer = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
            auto* tabs = drawer ? qobject_cast<TabBarController*>(drawer->centerViewController()) : nullptr;
            return tabs && !tabs->viewControllers().isEmpty();
        }));
        settle();
        advance(1.0);
        EXPECT_TRUE(waitForTouches());
        auto* tabs = drawer ? qobject_cast<TabBarController*>(drawer->centerViewController()) : nullptr;
        return tabs ? qobject_cast<LiveDetailsViewController*>(tabs->viewControllers().value(0)) : nullptr;
    }
    // The arguments 1 and kShowing match the channel set up in openSchedule (cid and controlId 1)
    // and tonight's 22:00 showing.
    [[nodiscard]] bool stored() const
    {
        return DBHelper::instance().fetchOrderPgmIsSaveWithPid(pid, 1, QString::fromLatin1(kShowing));
    }

    NavigationController* navigation = nullptr;
    ChannelEPGForIphoneViewController* schedule = nullptr;
    OrderProgramsViewController* reservations = nullptr;
    int row = -1;
    qint64 pid = 0;
    corvex::Scoped<ProgrammeDetailRegistry> realDetails; // the guide's own opener, not the recorder
};

} // namespace

TEST_P(ReserveMarksOnReturn, ShowWhatTheDetailStored)
{
    const ReturnCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openSchedule());
    // After this step the showing is reserved, so the detail must open with its button selected.
    if (c.change == InTheDetail::Cancel) {
        // Reserved first from the schedule's own mark.
        ASSERT_NO_FATAL_FAILURE(tapScheduleMark());
        ASSERT_TRUE(stored());
    }

    // The schedule is popped first, so the reservations list is the only screen above the root and
    // the detail is pushed from it. Tile 0 exists only because the Cancel step reserved the
    // showing.
    if (c.list == ListScreen::Reservations) {
        ASSERT_TRUE(driver().tap(schedule->baseBackButton()));
        advance(1.0);
        reservations = SceneRegistry::instance().nib<OrderProgramsViewController>(
            QString::fromLatin1(OrderProgramsViewController::kNibName));
        navigation->pushViewController(reservations, false);
        settle();
        ASSERT_TRUE(reservations->tileAt(0));
        ASSERT_TRUE(driver().tap(reservations->tileAt(0)->titleLabel()));
    } else {
        ASSERT_TRUE(driver().tapRow(schedule->epgController()->channelEpgTabView(), IndexPath::forRow(row, 0)));
    }
    LiveDetailsViewController* detail = openedDetail();
    ASSERT_TRUE(detail);
    ASSERT_FALSE(detail->btnOrder()->isHidden());
    // The detail's button must be selected exactly when the showing is reserved: selected in the
    // Cancel cases, unselected in the Reserve case.
    ASSERT_EQ(detail->btnOrder()->isSelected(), c.change == InTheDetail::Cancel);
    ASSERT_TRUE(driver().tap(detail->btnOrder()));
    dismissAlerts();
    ASSERT_EQ(stored(), c.change == InTheDetail::Reserve);

    ASSERT_TRUE(driver().tap(detail->btnBack()));
    advance(1.0);
    settle();

    // After the cancel the reservation's tile has to be gone. There is no schedule to check here,
    // because it was popped earlier.
    if (c.list == ListScreen::Reservations) {
        ASSERT_EQ(navigation->topViewController(), reservations);
        EXPECT_FALSE(reservations->tileAt(0)) << "the cancelled reservation still shows";
        return;
    }
    ASSERT_EQ(navigation->topViewController(), schedule);
    // Worked through: after Reserve, stored() is true, so the mark must be selected, and the tap
    // then cancels, making stored() false, which equals change == Cancel (false). After Cancel,
    // stored() is false, and the tap reserves, making it true.
    Button* mark = scheduleMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->isSelected(), stored()) << "the row's mark says the opposite of what is stored";
    // A tap on the mark now does what it shows.
    ASSERT_NO_FATAL_FAILURE(tapScheduleMark());
    EXPECT_EQ(stored(), c.change == InTheDetail::Cancel);
    EXPECT_EQ(scheduleMark()->isSelected(), stored());
}

// Each name becomes the test's suffix, for example
// Lists/ReserveMarksOnReturn.ShowWhatTheDetailStored/ScheduleAfterCancelling.
INSTANTIATE_TEST_SUITE_P(Lists, ReserveMarksOnReturn,
                         ::testing::Values(ReturnCase{"ScheduleAfterReserving", ListScreen::Schedule, InTheDetail::Reserve},
                                           ReturnCase{"ScheduleAfterCancelling", ListScreen::Schedule, InTheDetail::Cancel},
                                           ReturnCase{"ReservationsAfterCancelling", ListScreen::Reservations, InTheDetail::Cancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// The detail's own reserve button, back from its schedule (节目单) in which the user cancelled
// the showing the detail is of.
TEST_F(ReserveMarksOnReturn, TheDetailsOwnMarkAfterItsScheduleCancelledTheShowing)
{
    // This test reserves from the schedule, reaches the detail through the reservations list, and
    // finds its button selected. It then opens the schedule again from inside the detail.
    ASSERT_NO_FATAL_FAILURE(openSchedule());
    ASSERT_NO_FATAL_FAILURE(tapScheduleMark());
    ASSERT_TRUE(stored());
    ASSERT_TRUE(driver().tap(schedule->baseBackButton()));
    advance(1.0);
    reservations = SceneRegistry::instance().nib<OrderProgramsViewController>(QString::fromLatin1(OrderProgramsViewController::kNibName));
    navigation->pushViewController(reservations, false);
    settle();
    ASSERT_TRUE(reservations->tileAt(0));
    ASSERT_TRUE(driver().tap(reservations->tileAt(0)->titleLabel()));
    LiveDetailsViewController* detail = openedDetail();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->btnOrder()->isSelected());

    // The schedule opened from the detail is looked for as the window's top view controller, not
    // on navigation.
    ASSERT_TRUE(driver().tapText(QStringLiteral("节目单")));
    settle();
    advance(1.0);
    auto* presented = qobject_cast<ChannelEPGForIphoneViewController*>(window()->topViewController());
    ASSERT_TRUE(presented) << "no schedule came up";
    // findTheRow sets schedule to the presented screen, so the mark helpers below act on that
    // screen rather than on the one popped earlier.
    ASSERT_NO_FATAL_FAILURE(findTheRow(presented));
    ASSERT_TRUE(scheduleMark() && scheduleMark()->isSelected());
    ASSERT_NO_FATAL_FAILURE(tapScheduleMark());
    ASSERT_FALSE(stored());
    ASSERT_TRUE(driver().tap(presented->baseBackButton()));
    advance(1.0);
    settle();

    // Back on the detail, its button has to show the cancel made in the schedule. Tapping it then
    // reserves, so stored() turns true again.
    EXPECT_FALSE(detail->btnOrder()->isSelected()) << "the detail still shows the cancelled reservation";
    ASSERT_TRUE(driver().tap(detail->btnOrder()));
    dismissAlerts();
    EXPECT_TRUE(stored()) << "the tap did the opposite of what the button showed";
}
