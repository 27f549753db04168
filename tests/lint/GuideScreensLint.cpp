// The guide's module pages in the set-top box's tab container, and the screens a user reaches
// from them (a channel's schedule, a programme's detail and its pages, the reserved programmes),
// all with the stand-in's sample operator, channels and schedules.
#include "guide/GuideInstall.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveViewController.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/ChannelEPGViewController.h"
#include "guide/schedule/EpgTabCell.h"
#include "panels/home/CustomTabBarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/lint/LintPaths.h"

namespace corvex::test {
namespace {

// Reserves the next programmes of the schedule by their reserve buttons, then opens the list.
void openReservations(ScreenLintTest& t)
{
    openSchedule(t);
    // The schedule pushed by openSchedule must be the shown controller; otherwise the case stops
    // here.
    auto* schedule = shown<ChannelEPGForIphoneViewController>(t);
    ASSERT_TRUE(schedule);
    TableView* table = schedule->epgController()->channelEpgTabView();
    int reserved = 0;
    // Reserves at most four programmes so the list has a few rows without tapping through the
    // whole schedule.
    for (int row = 0; row < table->numberOfRows(0) && reserved < 4; ++row) {
        // Each row is scrolled into view and laid out first, so the table has a cell for it to
        // return.
        table->scrollToRow(IndexPath::forRow(row, 0), false);
        table->layoutIfNeeded();
        auto* cell = qobject_cast<EpgTabCell*>(table->cellForRow(IndexPath::forRow(row, 0)));
        // Rows with no cell or a hidden reserve button (for example programmes that cannot be
        // reserved) are skipped without counting.
        if (!cell || cell->btnOrder()->isHidden())
            continue;
        ASSERT_TRUE(t.driver().tap(cell->btnOrder()));
        // Waits two settle periods after each reservation so it completes before the next row is
        // tapped.
        t.settle(2);
        ++reserved;
    }
    // The reservations list must have at least one entry, or its screen would be linted empty.
    ASSERT_GT(reserved, 0);
    // The list is built from its nib through the scene registry and pushed on top of the schedule.
    t.push(SceneRegistry::instance().controllerFromNib(QString::fromLatin1(OrderProgramsViewController::kNibName)));
}

// Each case has a name, the identifiers of the screens it covers (module, storyboard scene or nib)
// and a function that brings the screen up.
std::vector<LintCase> makeCases()
{
    std::vector<LintCase> cases;
    cases.push_back({"PGMViewController", {"module:pg_ctrl"}, [](ScreenLintTest& t) { openBoxTab(t, Grid); }});
    cases.push_back({"LiveViewController", {"module:ch_ctrl"}, [](ScreenLintTest& t) { openBoxTab(t, LiveList); }});
    cases.push_back({"HotsViewController", {"module:hot_lanmu"}, [](ScreenLintTest& t) { openBoxTab(t, Hots); }});
    // A storyboard scene is identified as the storyboard's name and the scene's name joined by a
    // slash.
    cases.push_back({"ChannelEPGForIphoneViewController",
                     {QStringLiteral("scene:%1/%2").arg(QString::fromLatin1(kGuideStoryboard),
                                                        QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName))},
                     openSchedule});
    cases.push_back({"DetailTabBarViewController", {"nib:LiveDetailsViewController"}, [](ScreenLintTest& t) {
                         ASSERT_TRUE(openDetail(t));
                     }});
    cases.push_back({"DetailControllerAdapter_side", {"nib:DetailRightSideViewController"}, [](ScreenLintTest& t) {
                         DetailTabBarViewController* detail = openDetail(t);
                         ASSERT_TRUE(detail);
                         // The remote side panel the detail's drawer holds on its right.
                         ASSERT_TRUE(detail->sideDrawerController());
                         // Opens the right drawer without animation, then settles, so the side
                         // panel is fully shown before the check that it is open.
                         detail->sideDrawerController()->openRight(false);
                         t.settle();
                         ASSERT_TRUE(detail->sideDrawerController()->isRightOpen());
                     }});
    cases.push_back(detailPage("DetailTabBarViewController_schedule", DetailTabBarViewController::kScheduleTitle, {}));
    cases.push_back({"OrderProgramsViewController", {"nib:OrderProgramsViewController"}, openReservations});
    // This case covers no further screen identifier, only the reservations list's edit state,
    // reached by tapping the edit button.
    cases.push_back({"OrderProgramsViewController_edit", {}, [](ScreenLintTest& t) {
                         openReservations(t);
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("编辑")));
                         t.settle();
                     }});
    return cases;
}

} // namespace

// Built once on first call and kept in a static, so every caller and each test instantiation
// shares the same vector and its references stay valid.
const std::vector<LintCase>& guideLintCases()
{
    static const std::vector<LintCase> cases = makeCases();
    return cases;
}

} // namespace corvex::test
