// A drag up or a swipe that starts on a button of a guide screen (a card of the programme grid,
// a channel's row of the live list, a programme's reserve button in a schedule, a reserved
// programme's tile, a hot section's card) scrolls the list or turns the page, fires nothing, sends no code to the TV
// and opens nothing; a tap on the same button still fires it. Through real mouse events on the
// window.
#include "data/DBHelper.h"
#include "data/records/ChannelModel.h"
#include "data/records/LiveProgram.h"
#include "engine/RDeviceLocalControl.h"
#include "guide/GuideInstall.h"
#include "guide/grid/PGMCollectionViewCell.h"
#include "guide/hots/HotsSectionItemView.h"
#include "guide/hots/HotsViewController.h"
#include "guide/grid/PGMViewController.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveViewController.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/reservations/PGMItemView.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/ChannelEPG.h"
#include "guide/schedule/ChannelEPGViewController.h"
#include "guide/schedule/EpgTabCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "server/GuideOperations.h"
#include "tests/guide/GuideScreenFixture.h"
#include "tests/support/ButtonDrags.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <string>

namespace {

using corvex::test::ButtonGesture;
using corvex::test::ButtonInView;

// The five guide screens the gestures run on, each built by its own open routine.
enum class GuideScreen { Grid, LiveList, Schedule, Reservations, Hots };

// Enough reserved programmes to fill more than the window.
constexpr int kReservations = 15;
// Enough hot sections for a header and rows of two below it that fill more than the window.
constexpr int kHotSections = 13;
// The tag of a hot sections row's left card.
constexpr int kLeftHotCardTag = 500;

// Which button of a card or a row the gesture starts on.
enum class CardPart { Detail, Remote, Schedule };

// One run: the screen, which button of the card or row the gesture starts on, and the gesture.
struct GuideDragCase {
    const char* name;
    GuideScreen screen;
    CardPart part;
    ButtonGesture gesture;
};

class GuideDragFromButtons : public corvex::test::OperatorRemoteTest, public ::testing::WithParamInterface<GuideDragCase> {
protected:
    void SetUp() override
    {
        OperatorRemoteTest::SetUp();
        // The local control talks to the fixture's device, so a code fired by a button shows in
        // the recorder.
        RDeviceLocalControl::sharedManager().setDevice(device);
        chooseOperator(corvex::test::gehua(corvex::test::Cooperation::Yes));
        // The operator and the sample table are set before any screen opens, since the screens
        // load from them.
        loadSampleTable();
    }

    // Returns the button, the list it scrolls and the paging view; an empty result means the
    // screen did not build the target, which the test asserts against.
    ButtonInView open(GuideScreen screen, CardPart part)
    {
        switch (screen) {
        case GuideScreen::Grid: return openGrid(part);
        case GuideScreen::LiveList: return openLiveList(part);
        case GuideScreen::Schedule: return openSchedule();
        case GuideScreen::Reservations: return openReservations(part);
        case GuideScreen::Hots: return openHots();
        }
        return {};
    }

    // The grid opens on its second category (a page to its right to swipe to); the gesture
    // starts on the second card of the first line.
    ButtonInView openGrid(CardPart part)
    {
        auto* page = new PGMViewController(device);
        show(page);
        EXPECT_TRUE(corvex::test::waitUntil([page] { return !page->categories().isEmpty(); }));
        settlePictures();
        CollectionView* grid = page->existingPage(page->indexOfCurCategory());
        if (!grid)
            return {};
        EXPECT_GT(grid->maximumOffset().y(), 200) << "the grid must be taller than its page";
        // Section 0, item 1: the second card of the first line.
        auto* card = qobject_cast<PGMCollectionViewCell*>(grid->cellForItem(IndexPath{0, 1}));
        if (!card)
            return {};
        // Remote picks the card's remote button; Detail and Schedule both take the detail button.
        return {part == CardPart::Remote ? card->rcButton() : card->detailButton(), grid, page->pgmContentView()};
    }

    ButtonInView openLiveList(CardPart part)
    {
        auto* page = new LiveViewController(device);
        show(page);
        const qint64 category = page->currentCategoryId();
        TableView* table = page->tableForCategory(category);
        if (!table)
            return {};
        EXPECT_GT(table->maximumOffset().y(), 200) << "the list must be taller than its page";
        // Row 1 of the current category's table, the second channel; its view is found by
        // LiveViewController's row tag inside the cell.
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(1, 0));
        auto* row = cell ? qobject_cast<ChannelItemView*>(cell->contentView()->viewWithTag(LiveViewController::kRowViewTag)) : nullptr;
        if (!row)
            return {};
        // Schedule maps to the schedule button, Remote to the remote button, Detail to the row's
        // action button.
        Button* button = part == CardPart::Remote ? row->rcButton() : part == CardPart::Schedule ? row->epgButton() : row->actionBtn();
        return {button, table, page->channelContentView()};
    }

    // CCTV-1's schedule of the day (at 19:10): the reserve button of the first programme to come.
    ButtonInView openSchedule()
    {
        // The screen is built from the guide storyboard by scene name, as the app builds it.
        auto* screen = SceneRegistry::instance().scene<ChannelEPGForIphoneViewController>(
            QString::fromLatin1(kGuideStoryboard), QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName));
        if (!screen)
            return {};
        ChannelModel channel;
        channel.cid = 1;
        channel.name = QStringLiteral("CCTV-1 综合");
        channel.controlId = 1;
        // The schedule id comes from GuideOperations for channel 1 on the test's day; the screen
        // then loads that day's programmes from the server.
        channel.epgId = GuideOperations::scheduleEntryId(1, QDate(2026, 12, 14), 7);
        ChannelEPG epg;
        epg.cid = channel.cid;
        epg.epg_id = channel.epgId;
        epg.pdate = QStringLiteral("2026-12-14");
        epg.title = channel.name;
        screen->setupWithChannelEpg(epg, channel, std::make_shared<LiveProgram>(), 0);
        show(screen);
        EXPECT_TRUE(corvex::test::waitUntil([screen] { return !screen->epgController()->marrEpgList().isEmpty(); }));
        settle();
        TableView* table = screen->epgController()->channelEpgTabView();
        // Scrolling to the top and laying out makes the first rows' cells exist before the search.
        table->setContentOffset(QPointF(0, 0));
        table->layoutIfNeeded();
        // The first programme still to come whose button lies in the window's upper part.
        for (int row = 0; row < screen->epgController()->marrEpgList().size(); ++row) {
            auto* cell = qobject_cast<EpgTabCell*>(table->cellForRow(IndexPath::forRow(row, 0)));
            Button* order = cell ? cell->btnOrder() : nullptr;
            // Takes the first row whose reserve button is visible in the window; the schedule has
            // no paging view, so nullptr is passed.
            if (order && order->isVisibleTo(window()))
                return {order, table, nullptr};
        }
        return {};
    }

    // A reserved programme's tile on the second line of many.
    ButtonInView openReservations(CardPart part)
    {
        // Fifteen reservations on channel 1, one per hour, give the page more tiles than the
        // window shows.
        for (int i = 0; i < kReservations; ++i) {
            LiveProgram program;
            program.cid = 1;
            program.pid = 9000 + i;
            program.channel_name = QStringLiteral("CCTV-1 综合");
            program.channel_controlId = QStringLiteral("1");
            program.epg_id = qint64(program.pid) * 10;
            program.pgm_name = QStringLiteral("节目%1").arg(i);
            // The hour is padded to two digits: i = 0 gives 08, i = 14 gives 22.
            program.broadcast_time = QStringLiteral("2026-12-15 %1:00:00").arg(8 + i, 2, 10, QLatin1Char('0'));
            DBHelper::instance().saveOneOrderLivePgmWithDatas(program);
        }
        auto* page = SceneRegistry::instance().nib<OrderProgramsViewController>(QString::fromLatin1(OrderProgramsViewController::kNibName));
        show(page);
        // tileAt(4) is the fifth tile.
        PGMItemView* tile = page->tileAt(4);
        if (!tile)
            return {};
        EXPECT_GT(page->mainTabView()->maximumOffset().y(), 100) << "the tiles must fill more than the window";
        return {part == CardPart::Remote ? tile->rcButton() : tile->detailButton(), page->mainTabView(), nullptr};
    }

    // The hot sections open on their first category (a page to its right to swipe to); the
    // gesture starts on the left card of the second row, a view whose tap opens its programme.
    ButtonInView openHots()
    {
        // The server answers rec_lanmu with thirteen sections on channel 1, each still displayed
        // at the test's clock, enough rows to scroll.
        server.setOperation(QStringLiteral("rec_lanmu"), [](const StandInRequest&) {
            QJsonArray sections;
            for (int i = 0; i < kHotSections; ++i) {
                const QString name = QStringLiteral("栏目%1").arg(i);
                sections.append(QJsonObject{{QStringLiteral("channel_id"), QStringLiteral("1")},
                                            {QStringLiteral("lanmu_id"), 7000 + i},
                                            {QStringLiteral("lanmu_name"), name},
                                            {QStringLiteral("curr_column_name"), name},
                                            {QStringLiteral("curr_column_time"), QStringLiteral("2026-12-14 20:00:00")},
                                            {QStringLiteral("display"), 1},
                                            {QStringLiteral("dateline"), QStringLiteral("2026-12-31 23:59:59")}});
            }
            return StandInResponse::json(QJsonDocument(sections).toJson(QJsonDocument::Compact));
        });
        auto* page = new HotsViewController(device);
        show(page);
        // Waits for more than one category, so there is a page to swipe to, and for the current
        // category's data to be cached.
        EXPECT_TRUE(corvex::test::waitUntil([page] { return page->categories().size() > 1 && page->isCached(page->currentCategoryId()); }));
        settle();
        TableView* table = page->currentTable();
        if (!table)
            return {};
        EXPECT_GT(table->maximumOffset().y(), 200) << "the sections must be taller than the page";
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(1, 0));
        // The left card of row 1, found by its tag; the card itself is the target, not a button
        // inside it.
        auto* card = cell ? qobject_cast<HotsSectionItemView*>(cell->contentView()->viewWithTag(kLeftHotCardTag)) : nullptr;
        if (!card)
            return {};
        return {card, table, page->mainContentView()};
    }

    void show(ViewController* page)
    {
        // Each screen becomes the root of a new navigation controller, so a stack of one means
        // nothing was pushed.
        navigation = new NavigationController(page);
        window()->setRootViewController(navigation);
        settle();
    }

    NavigationController* navigation = nullptr;
};

TEST_P(GuideDragFromButtons, ScrollsOrPagesAndOnlyATapFires)
{
    const GuideDragCase& c = GetParam();
    const ButtonInView target = open(c.screen, c.part);
    ASSERT_TRUE(target.button && target.list);
    // The gesture is made of mouse events sent to the window; the outcome says whether the target
    // counted a firing.
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    settle();
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    if (c.gesture == ButtonGesture::Tap) {
        // A card that is no control counts its tap by what it opens.
        if (!outcome.counted)
            EXPECT_EQ(details->opened.size(), 1u) << "a tap on the card opens its programme";
        return;
    }
    // After a drag or swipe nothing may have fired: no TV code, no detail, no pushed screen, no
    // reservation confirmation.
    EXPECT_TRUE(recorder.records().empty()) << "a drag sent a code to the TV";
    EXPECT_TRUE(details->opened.empty()) << "a drag opened a programme's detail";
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "a drag opened a screen";
    EXPECT_FALSE(driver().findByText(QStringLiteral("节目预约成功，将在开播前5分钟提醒您!"))) << "a drag reserved a programme";
}

// Not every screen has every part and gesture; the live list's schedule button, for one, is only
// swiped left.
INSTANTIATE_TEST_SUITE_P(
    Screens, GuideDragFromButtons,
    ::testing::Values(GuideDragCase{"GridCardDragUp", GuideScreen::Grid, CardPart::Detail, ButtonGesture::DragUp},
                      GuideDragCase{"GridCardSwipeLeft", GuideScreen::Grid, CardPart::Detail, ButtonGesture::SwipeLeft},
                      GuideDragCase{"GridCardTap", GuideScreen::Grid, CardPart::Detail, ButtonGesture::Tap},
                      GuideDragCase{"GridSwitchDragUp", GuideScreen::Grid, CardPart::Remote, ButtonGesture::DragUp},
                      GuideDragCase{"GridSwitchSwipeLeft", GuideScreen::Grid, CardPart::Remote, ButtonGesture::SwipeLeft},
                      GuideDragCase{"GridSwitchTap", GuideScreen::Grid, CardPart::Remote, ButtonGesture::Tap},
                      GuideDragCase{"LiveRowDragUp", GuideScreen::LiveList, CardPart::Detail, ButtonGesture::DragUp},
                      GuideDragCase{"LiveRowSwipeLeft", GuideScreen::LiveList, CardPart::Detail, ButtonGesture::SwipeLeft},
                      GuideDragCase{"LiveRowTap", GuideScreen::LiveList, CardPart::Detail, ButtonGesture::Tap},
                      GuideDragCase{"LiveScheduleSwipeLeft", GuideScreen::LiveList, CardPart::Schedule, ButtonGesture::SwipeLeft},
                      GuideDragCase{"LiveSwitchDragUp", GuideScreen::LiveList, CardPart::Remote, ButtonGesture::DragUp},
                      GuideDragCase{"LiveSwitchSwipeLeft", GuideScreen::LiveList, CardPart::Remote, ButtonGesture::SwipeLeft},
                      GuideDragCase{"LiveSwitchTap", GuideScreen::LiveList, CardPart::Remote, ButtonGesture::Tap},
                      GuideDragCase{"ScheduleReserveDragUp", GuideScreen::Schedule, CardPart::Detail, ButtonGesture::DragUp},
                      GuideDragCase{"ScheduleReserveSwipeLeft", GuideScreen::Schedule, CardPart::Detail, ButtonGesture::SwipeLeft},
                      GuideDragCase{"ScheduleReserveTap", GuideScreen::Schedule, CardPart::Detail, ButtonGesture::Tap},
                      GuideDragCase{"ReservedTileDragUp", GuideScreen::Reservations, CardPart::Detail, ButtonGesture::DragUp},
                      GuideDragCase{"ReservedTileSwipeLeft", GuideScreen::Reservations, CardPart::Detail, ButtonGesture::SwipeLeft},
                      GuideDragCase{"ReservedTileTap", GuideScreen::Reservations, CardPart::Detail, ButtonGesture::Tap},
                      GuideDragCase{"ReservedSwitchSwipeLeft", GuideScreen::Reservations, CardPart::Remote, ButtonGesture::SwipeLeft},
                      GuideDragCase{"HotCardDragUp", GuideScreen::Hots, CardPart::Detail, ButtonGesture::DragUp},
                      GuideDragCase{"HotCardSwipeLeft", GuideScreen::Hots, CardPart::Detail, ButtonGesture::SwipeLeft},
                      GuideDragCase{"HotCardTap", GuideScreen::Hots, CardPart::Detail, ButtonGesture::Tap}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
