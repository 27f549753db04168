// 换台 from every place that opens a programme detail sends the number the current operator's
// channel table holds for the channel at the moment of the tap: after the user renumbered the
// channel in the channel editor, after the remote was given another operator that numbers it
// otherwise, and (where the place can still show the channel) after one that does not carry it,
// when nothing is sent and the switch says so.

#include "data/DBHelper.h"
#include "data/db/Channel.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/grid/PGMCollectionViewCell.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsHeaderView.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveViewController.h"
#include "guide/models/LiveProgram.h"
#include "guide/models/OperatorChannelTable.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/reservations/PGMItemView.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/ChannelEPGViewController.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::kOperator;
using corvex::test::setBeijingNow;
using corvex::test::waitUntil;

// Each place opens the detail through its own user path; Push differs because it opens the detail
// straight from a programme id, with no list involved.
enum class Place { Reservations, Schedule, Grid, LiveList, Hots, Push };
// With Menu the detail's remote button is tapped. With SidePanel the drawer's right panel is
// swiped open and its programme button is tapped.
enum class Way { Menu, SidePanel };
enum class Change {
    Renumbered,      // the channel editor gave the channel another number on the same operator
    OperatorNumbers, // the remote now has 华数电视, which numbers the channel otherwise
    OperatorLacks,   // the remote now has 浙江电信IPTV, whose table has not the channel
};

// One parameter row: a readable name plus the place, way and change that the test combines.
struct SwitchCase {
    const char* name;
    Place place;
    Way way;
    Change change;
};

// gtest calls PrintTo to show a parameter in failure output; printing only the name keeps messages
// short.
void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

// kIptvOperator is used both as the prov_id of the operator built by iptv() and as the table that
// makeTheChange loads for it.
constexpr qint64 kIptvOperator = 302;
constexpr quint64 kHunan = 12;      // 湖南卫视: 12 in Beijing, 23 in Hangzhou, not on the IPTV
constexpr quint64 kFinance = 2;     // CCTV-2 财经, the push's programme's channel: 2, 2, not on the IPTV
constexpr qint64 kPushedProgramme = 201;
// kRenumbered is the number that the Renumbered change stores, and the number expected to be sent
// afterwards.
constexpr qint64 kRenumbered = 45;

// Builds the operator that lacks the channel by copying another test operator's model and
// replacing its name, prov_id and local_type.
ProviderModel iptv()
{
    ProviderModel provider = corvex::test::huashu();
    provider.provider = QStringLiteral("浙江电信IPTV");
    provider.prov_id = kIptvOperator;
    provider.local_type = QStringLiteral("2");
    return provider;
}

// Expected codes for a channel number: one "1,38000,<digit>" for each decimal digit in order, then
// "1,38000,99". For 23 that gives "1,38000,2", "1,38000,3" and "1,38000,99".
QStringList codesOf(qint64 number)
{
    QStringList codes;
    for (const QChar digit : QString::number(number))
        codes << QStringLiteral("1,38000,%1").arg(digit);
    codes << QStringLiteral("1,38000,99");
    return codes;
}

// Each instance sets the starting operator and its table, saves a reservation, applies one change,
// and opens the detail from one place. It then switches one way, and the recorder shows what was
// sent.
class SwitchFromEveryPlace : public corvex::test::OperatorRemoteTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // The push case uses kFinance because the pushed programme is on that channel; every other
    // place uses kHunan.
    [[nodiscard]] quint64 channelId() const { return GetParam().place == Place::Push ? kFinance : kHunan; }
    [[nodiscard]] QString channelName() const
    {
        return GetParam().place == Place::Push ? QStringLiteral("CCTV-2 财经") : QStringLiteral("湖南卫视");
    }

    // A reservation made while the channel was Beijing's number 12, as the detail makes it.
    void reserveHunan()
    {
        // The reservation stores channel_controlId "12" from before the change. Reservations
        // therefore sends the right number only if the current table is read at tap time, not the
        // stored number.
        LiveProgram program;
        program.cid = kHunan;
        program.pid = 1201;
        program.epg_id = 12001;
        program.channel_name = QStringLiteral("湖南卫视");
        program.channel_controlId = QStringLiteral("12");
        program.pgm_name = QStringLiteral("快乐大本营");
        program.broadcast_time = QStringLiteral("2026-12-14 20:10:00");
        DBHelper::instance().saveOneOrderLivePgmWithDatas(program);
    }

    void makeTheChange()
    {
        switch (GetParam().change) {
        // The control id is changed in the starting operator's row for the channel and saved, the
        // same way the editor stores it; the operator stays the same.
        case Change::Renumbered: {
            // What the channel editor's number wheels store.
            const ChannelPtr row = DBHelper::instance().channelWithCid(QVariant::fromValue(channelId()), kOperator);
            ASSERT_TRUE(row);
            row->setControlId(kRenumbered);
            DBHelper::instance().saveContext();
            return;
        }
        // Under the other operator, kHunan is numbered 23 and kFinance 2, as the constants'
        // comments record.
        case Change::OperatorNumbers:
            chooseOperator(corvex::test::huashu());
            loadSampleTable(corvex::test::kHangzhouOperator);
            return;
        // The IPTV table carries neither kHunan nor kFinance.
        case Change::OperatorLacks:
            chooseOperator(iptv());
            loadSampleTable(kIptvOperator);
            return;
        }
    }

    NavigationController* showOnOwnStack(ViewController* root)
    {
        // root is put on a fresh stack as the window's root; navigation is kept so that later
        // steps can read its top controller.
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        settle();
        return navigation;
    }

    // The row of the channel in the live list's 卫视 category, scrolled into sight.
    ChannelItemView* liveRow(LiveViewController* page)
    {
        // Category index 2 is the 卫视 category; tableForCategory below must use the same index.
        EXPECT_TRUE(driver().tap(page->categoryButton(2)));
        settle();
        const QList<ChannelPtr> list = page->currentList();
        int index = -1;
        // Scans the whole list and keeps the last match, so if the channel appeared twice the
        // later row would be used.
        for (int i = 0; i < list.size(); ++i) {
            if (quint64(list.at(i)->cid()) == kHunan)
                index = i;
        }
        EXPECT_GE(index, 0) << "the live list has not the channel";
        if (index < 0)
            return nullptr;
        TableView* table = page->tableForCategory(2);
        // The row is dragged into view and the view settles before the cell is looked up; a row
        // that is not shown yields no cell and so a null return.
        EXPECT_TRUE(driver().dragIntoView(table, table->rectForRow(IndexPath::forRow(index, 0))));
        settle();
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(index, 0));
        // Inside the cell's content, the channel row view is found by kRowViewTag.
        return cell ? qobject_cast<ChannelItemView*>(cell->contentView()->viewWithTag(LiveViewController::kRowViewTag)) : nullptr;
    }

    // Opens the channel's programme detail from the place as a user does.
    void openDetailFromPlace()
    {
        switch (GetParam().place) {
        case Place::Reservations: {
            // The reservations page is pushed over a plain root, so the detail it opens lands on
            // the same navigation stack; its first tile is expected to be the reservation from
            // reserveHunan.
            auto* page = SceneRegistry::instance().nib<OrderProgramsViewController>(QString::fromLatin1(OrderProgramsViewController::kNibName));
            ASSERT_TRUE(page);
            showOnOwnStack(new ViewController);
            navigation->pushViewController(page, false);
            settle();
            ASSERT_TRUE(page->tileAt(0));
            ASSERT_TRUE(driver().tap(page->tileAt(0)->detailButton()));
            return;
        }
        case Place::Hots: {
            // The hot sections module is built with 14 and brings its own stack. The header check
            // below confirms that the tapped programme is on kHunan before the detail is opened.
            navigation = qobject_cast<NavigationController*>(CorvexSDK::controllerWithModName(QStringLiteral("hot_lanmu"), 14, device));
            ASSERT_TRUE(navigation);
            window()->setRootViewController(navigation);
            auto* page = qobject_cast<HotsViewController*>(navigation->topViewController());
            ASSERT_TRUE(page);
            ASSERT_TRUE(waitUntil([page] { return page->isCached(page->currentCategoryId()); }));
            settle();
            ASSERT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("金鹰独播剧场")}); // on 湖南卫视
            ASSERT_TRUE(driver().tap(page->currentHeader()));
            return;
        }
        case Place::LiveList: {
            auto* page = new LiveViewController(device);
            showOnOwnStack(page);
            ChannelItemView* row = liveRow(page);
            ASSERT_TRUE(row);
            ASSERT_TRUE(driver().tap(row->actionBtn()));
            return;
        }
        case Place::Schedule: {
            auto* page = new LiveViewController(device);
            showOnOwnStack(page);
            ChannelItemView* row = liveRow(page);
            ASSERT_TRUE(row);
            ASSERT_TRUE(driver().tap(row->epgButton()));
            // The epg button pushes the schedule; waiting for a second controller and advancing
            // time lets the push finish before the top controller is read.
            ASSERT_TRUE(waitUntil([this] { return navigation->viewControllers().size() == 2; }));
            advance(1.0);
            auto* schedule = qobject_cast<ChannelEPGForIphoneViewController*>(navigation->topViewController());
            ASSERT_TRUE(schedule);
            ASSERT_TRUE(waitUntil([schedule] { return !schedule->epgController()->marrEpgList().isEmpty(); }));
            settle();
            // The schedule's first row, loaded for the channel, is the programme whose detail is
            // opened.
            ASSERT_TRUE(driver().tapRow(schedule->epgController()->channelEpgTabView(), IndexPath::forRow(0, 0)));
            return;
        }
        case Place::Grid: {
            auto* page = new PGMViewController(device);
            showOnOwnStack(page);
            // Waits for the categories, picks index 2, finds kHunan's position, scrolls the grid
            // there without animation, and taps that card's detail button.
            ASSERT_TRUE(waitUntil([page] { return !page->categories().isEmpty(); }));
            settle();
            ASSERT_TRUE(driver().tap(page->categoryButton(2)));
            settle();
            const QList<ChannelPtr> list = page->currentList();
            int index = -1;
            for (int i = 0; i < list.size(); ++i) {
                if (quint64(list.at(i)->cid()) == kHunan)
                    index = i;
            }
            ASSERT_GE(index, 0) << "the grid has not the channel";
            // The collection view for the current category must already exist, because a null page
            // fails the test here.
            CollectionView* grid = page->existingPage(page->indexOfCurCategory());
            ASSERT_TRUE(grid);
            grid->scrollToItem(IndexPath{0, index}, false);
            grid->layoutIfNeeded();
            auto* card = qobject_cast<PGMCollectionViewCell*>(grid->cellForItem(IndexPath{0, index}));
            ASSERT_TRUE(card);
            ASSERT_TRUE(driver().tap(card->detailButton()));
            return;
        }
        case Place::Push: {
            // What a programme push opens: the detail of the programme alone, over the home.
            showOnOwnStack(new ViewController);
            // The request carries only the programme's pid, so the channel and its number must
            // come from what the detail loads.
            ProgrammeDetailRegistry::Request request;
            request.channel.pid = quint64(kPushedProgramme);
            ProgrammeDetailRegistry::instance().pushDetailViewController(navigation->topViewController(), request, true);
            return;
        }
        }
    }

    // The detail on top, once its programme record has arrived.
    SideDrawerController* openedDetail()
    {
        // The detail is a SideDrawerController on top of the stack; it counts as loaded once its
        // centre TabBarController has view controllers.
        auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
        EXPECT_TRUE(drawer) << "no detail was opened";
        if (!drawer)
            return nullptr;
        EXPECT_TRUE(waitUntil([drawer] {
            auto* tabs = qobject_cast<TabBarController*>(drawer->centerViewController());
            return tabs && !tabs->viewControllers().isEmpty();
        }));
        settle();
        advance(1.0);
        return drawer;
    }

    NavigationController* navigation = nullptr;
    corvex::Scoped<ProgrammeDetailRegistry> realDetails; // the guide's own opener, not the recorder
};

} // namespace

TEST_P(SwitchFromEveryPlace, SendsTheCurrentOperatorsNumberOrSaysItHasNotTheChannel)
{
    const SwitchCase& c = GetParam();
    // A fixed local time keeps the sample schedule and the reservation's start time in the same
    // relation on every run.
    setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
    // The fixture's device is registered with the shared local control before any switch is
    // tapped.
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator(corvex::test::gehua(corvex::test::Cooperation::No));
    loadSampleTable(kOperator);
    // The order matters: the reservation is saved under the starting operator while the channel
    // still has number 12, and only then is the change applied. Every place must therefore look
    // the number up after the change.
    reserveHunan();
    makeTheChange();
    openDetailFromPlace();
    // openDetailFromPlace uses ASSERT, which returns only from that helper; HasFatalFailure stops
    // the test here as well.
    if (HasFatalFailure())
        return;
    SideDrawerController* drawer = openedDetail();
    ASSERT_TRUE(drawer);
    // The first tab in the drawer's centre is the live detail, which holds the remote button and
    // the status label.
    auto* live = qobject_cast<LiveDetailsViewController*>(qobject_cast<TabBarController*>(drawer->centerViewController())->viewControllers().value(0));
    ASSERT_TRUE(live);
    ASSERT_TRUE(waitForTouches());

    QString said;
    if (c.way == Way::Menu) {
        ASSERT_FALSE(live->remoteButton()->isHidden()) << "no switch is offered";
        ASSERT_TRUE(driver().tap(live->remoteButton()));
        ASSERT_TRUE(live->rcStatusLabel()) << "the switch said nothing";
        said = live->rcStatusLabel()->text();
    } else {
        // A leftward drag from x 300 to 80 opens the drawer's right side.
        driver().drag(QPointF(300, 150), QPointF(80, 150));
        advance(1.0);
        ASSERT_TRUE(drawer->isRightOpen());
        auto* panel = qobject_cast<DetailRightSideViewController*>(drawer->rightViewController());
        ASSERT_TRUE(panel);
        ASSERT_TRUE(driver().tap(panel->programButton()));
        // The side panel reports through the shared progress overlay rather than through the
        // detail's status label.
        said = ProgressOverlay::shared().status();
    }

    // When the operator lacks the channel, nothing may be sent, and the text must name both the
    // channel and that operator.
    if (c.change == Change::OperatorLacks) {
        EXPECT_TRUE(recorder.records().empty()) << "a number that is not the operator's was sent";
        EXPECT_EQ(said, QStringLiteral("%1不在浙江电信IPTV的频道表中").arg(channelName()));
        return;
    }
    // The expected number is kRenumbered after renumbering; otherwise it is the other operator's
    // number, which is 23 for kHunan and 2 for kFinance.
    const qint64 number = c.change == Change::Renumbered ? kRenumbered : (channelId() == kHunan ? 23 : 2);
    // Exactly one send must be recorded, and its codes are compared with the digit sequence that
    // codesOf builds.
    ASSERT_EQ(recorder.records().size(), 1u) << "codes sent " << recorder.records().size() << " times";
    EXPECT_EQ(recorder.records().front().codes, codesOf(number));
    // Only the menu's label is checked against switchingText; when a number was sent, the overlay
    // text from the side panel is not compared.
    if (c.way == Way::Menu)
        EXPECT_EQ(said, LiveDetailsViewController::switchingText(channelName(), quint64(number)));
}

// The listed rows are a chosen subset of combinations, and OperatorLacks appears only with
// Reservations and Push.
INSTANTIATE_TEST_SUITE_P(
    Places, SwitchFromEveryPlace,
    ::testing::Values(SwitchCase{"ReservationsRenumbered", Place::Reservations, Way::Menu, Change::Renumbered},
                      SwitchCase{"ReservationsOtherOperator", Place::Reservations, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"ReservationsOperatorLacks", Place::Reservations, Way::Menu, Change::OperatorLacks},
                      SwitchCase{"ReservationsPanelRenumbered", Place::Reservations, Way::SidePanel, Change::Renumbered},
                      SwitchCase{"ReservationsPanelOtherOperator", Place::Reservations, Way::SidePanel, Change::OperatorNumbers},
                      SwitchCase{"ReservationsPanelOperatorLacks", Place::Reservations, Way::SidePanel, Change::OperatorLacks},
                      SwitchCase{"ScheduleRenumbered", Place::Schedule, Way::Menu, Change::Renumbered},
                      SwitchCase{"ScheduleOtherOperator", Place::Schedule, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"SchedulePanelRenumbered", Place::Schedule, Way::SidePanel, Change::Renumbered},
                      SwitchCase{"GridRenumbered", Place::Grid, Way::Menu, Change::Renumbered},
                      SwitchCase{"GridOtherOperator", Place::Grid, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"GridPanelOtherOperator", Place::Grid, Way::SidePanel, Change::OperatorNumbers},
                      SwitchCase{"LiveListRenumbered", Place::LiveList, Way::Menu, Change::Renumbered},
                      SwitchCase{"LiveListOtherOperator", Place::LiveList, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"LiveListPanelRenumbered", Place::LiveList, Way::SidePanel, Change::Renumbered},
                      SwitchCase{"HotsRenumbered", Place::Hots, Way::Menu, Change::Renumbered},
                      SwitchCase{"HotsOtherOperator", Place::Hots, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"HotsPanelRenumbered", Place::Hots, Way::SidePanel, Change::Renumbered},
                      SwitchCase{"PushRenumbered", Place::Push, Way::Menu, Change::Renumbered},
                      SwitchCase{"PushOtherOperator", Place::Push, Way::Menu, Change::OperatorNumbers},
                      SwitchCase{"PushOperatorLacks", Place::Push, Way::Menu, Change::OperatorLacks},
                      SwitchCase{"PushPanelRenumbered", Place::Push, Way::SidePanel, Change::Renumbered},
                      SwitchCase{"PushPanelOperatorLacks", Place::Push, Way::SidePanel, Change::OperatorLacks}),
    [](const auto& info) { return std::string(info.param.name); });
