/*
 * Exercises the live channel list page through its real widgets under gtest. LiveTest chooses an
 * operator, loads that operator's sample channel table into the database helper, then builds a
 * LiveViewController inside a NavigationController as the window's root. It drives the page with
 * taps, keys and drags, and reads back what it shows: the ids of the current list, the row view of
 * a cell, overlay status and focus. Timing-dependent tests move a simulated clock with advance,
 * poll with waitUntil, and check server traffic through answered(). Parameterised suites cover the
 * opening category, empty categories, the progress rule and program card layouts, while plain
 * tests check pure rules, font scaling and a lone week-day view.
 */
#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/RDeviceLocalControl.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveItemView.h"
#include "guide/live/LiveRules.h"
#include "guide/live/LiveViewController.h"
#include "guide/live/ProgramView.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "guide/schedule/WeekDayView.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "server/GuideOperations.h"
#include "server/StandInSwitches.h"
#include "setup/channels/ProviderFinderRegistry.h"
#include "tests/guide/GuideScreenFixture.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace {

using corvex::test::kDeviceId;
using corvex::test::kOperator;
using corvex::test::setBeijingNow;

// Shortcut for the operator most tests choose; the Cooperation::Yes flag is passed on to the
// shared test helper unchanged.
ProviderModel gehua()
{
    return corvex::test::gehua(corvex::test::Cooperation::Yes);
}

// Hands the operator the test chooses, when the test chooses, and counts the questions.
class RecordingChooser final : public ProviderFinderRegistry {
public:
    // Stores the completion instead of calling it, so the test decides when the page's request is
    // answered and with which ProviderModel; each call replaces any earlier pending completion and
    // raises the count.
    void fetchProviderWithCompletion(ViewController*, Completion completion) override
    {
        pending = std::move(completion);
        ++asked;
    }
    // Holds the latest completion handed in by the page; tests call it with a ProviderModel to
    // answer.
    Completion pending;
    // How often the page asked for an operator; tests compare it with 1 after show and with 2
    // after the hint's button is tapped.
    int asked = 0;
};

// The helpers must run in order: chooseOperator, then loadSampleTable, then show. The page pointer
// is only set by show, so shownIds, row and selectCategory need show to have run first.
class LiveTest : public corvex::test::OperatorRemoteTest {
protected:
    // Adds an assertion that the area channel table for kOperator was stored, so a bad load fails
    // here rather than as an empty list later; a failed ASSERT only leaves this helper, and the
    // test goes on.
    void loadSampleTable()
    {
        OperatorRemoteTest::loadSampleTable();
        ASSERT_TRUE(DBHelper::instance().didAreaChannelUpdate(kOperator));
    }
    void chooseOperator() { OperatorRemoteTest::chooseOperator(gehua()); }
    // Builds a new page for the fixture's device and makes its navigation stack the window root,
    // then settles so that what the page does on appearing (asking the chooser, starting the
    // refresh timer, its first refresh) has happened before the test looks.
    LiveViewController* show()
    {
        page = new LiveViewController(device);
        navigation = new NavigationController(page);
        window()->setRootViewController(navigation);
        settle();
        return page;
    }
    // Channel ids in the order currentList holds them, which tests compare with exact expected
    // sequences such as {11, 20, 28, 29, 30, 31, 35}.
    [[nodiscard]] QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const ChannelPtr& channel : page->currentList())
            ids << channel->cid();
        return ids;
    }
    // Scrolls the row into view without animation and forces layout so the cell exists, then finds
    // the row view by kRowViewTag in its content view. It returns nullptr if no cell is made or
    // the tagged view is not a ChannelItemView. Because it scrolls, calling it also moves the
    // list.
    [[nodiscard]] ChannelItemView* row(int index) const
    {
        TableView* table = page->tableForCategory(page->currentCategoryId());
        table->scrollToRow(IndexPath::forRow(index, 0), false);
        table->layoutIfNeeded();
        TableViewCell* cell = table->cellForRow(IndexPath::forRow(index, 0));
        return cell ? qobject_cast<ChannelItemView*>(cell->contentView()->viewWithTag(LiveViewController::kRowViewTag)) : nullptr;
    }
    // Writes a channel's status straight into the store and saves it; tests call it before show so
    // the page's first read sees the change.
    void setStatus(qint64 cid, qint64 status)
    {
        DBHelper::instance().channelWithCid(cid, kOperator)->setStatus(status);
        DBHelper::instance().saveContext();
    }
    // Taps the category's button in the bar as a user would and settles, so the list for that
    // category is loaded; ids used include -1 for the liked category and 0 for the recent one.
    void selectCategory(qint64 id)
    {
        ASSERT_TRUE(driver().tap(page->categoryButton(id)));
        settle();
    }

    // Set by show; null before it.
    LiveViewController* page = nullptr;
    NavigationController* navigation = nullptr;
    // Sets up a second operator by hand with prov_id 302 and area 85, loads the sample table for
    // that prov_id and shows the page; tests using it find the recent and HD categories empty.
    void showZhejiangIptv()
    {
        ProviderModel provider;
        provider.provider = QStringLiteral("浙江电信IPTV");
        provider.prov_id = 302;
        provider.area_id = 85;
        provider.area_name = QStringLiteral("杭州");
        provider.local_type = QStringLiteral("2");
        OperatorRemoteTest::chooseOperator(provider);
        OperatorRemoteTest::loadSampleTable(provider.prov_id);
        show();
    }
    // True only when the no-channels text is found, is visible relative to the window, and its
    // rectangle in window coordinates overlaps the window, so a notice laid out off screen counts
    // as not shown.
    [[nodiscard]] bool saysNoChannels()
    {
        View* shown = driver().findByText(QStringLiteral("暂无频道"));
        return shown && shown->isVisibleTo(window()) && window()->rect().intersects(QRect(shown->mapTo(window(), QPoint(0, 0)), shown->size()));
    }
};

// One opening case: the category id stored under the device's key before show (nothing when
// nullopt), and the category the page must open on.
struct OpeningCase {
    const char* name;
    std::optional<qint64> stored;
    qint64 shown;
};

class LiveOpening : public LiveTest, public ::testing::WithParamInterface<OpeningCase> {};

// Checks three things for each case: the current category, that the stored value is rewritten to
// the shown id (a stored 0 becomes 3), and that the shown category's button is disabled as the
// mark of the chosen one.
TEST_P(LiveOpening, OpensOnTheStoredCategoryOrLocal)
{
    chooseOperator();
    loadSampleTable();
    const QString key = LiveViewController::categoryKey(kDeviceId);
    if (GetParam().stored)
        UserDefaults::standardUserDefaults().setInteger(*GetParam().stored, key);
    show();
    EXPECT_EQ(page->currentCategoryId(), GetParam().shown);
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(key), GetParam().shown);
    EXPECT_FALSE(page->categoryButton(GetParam().shown)->isEnabled());
}

// Nothing stored and a stored 0 both fall back to category 3, while a stored 2 is kept; the name
// field becomes the instance's test name.
INSTANTIATE_TEST_SUITE_P(Stored, LiveOpening,
                         ::testing::Values(OpeningCase{"Nothing", std::nullopt, 3}, OpeningCase{"Recent", 0, 3},
                                           OpeningCase{"Satellite", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening the list is counted for the analytics, and a normal run's terminal hears nothing of it.
TEST_F(LiveTest, OpeningTheListIsCountedWithoutALogLine)
{
    // The capture must exist before show so any log line written while the page opens is caught;
    // on failure all captured lines are printed.
    const corvex::test::LogCapture log;
    show();
    EXPECT_TRUE(log.categoriesOf(QStringLiteral("Live_listin")).isEmpty()) << log.all().toStdString();
    EXPECT_TRUE(Analytics::instance().events().contains(QStringLiteral("Live_listin")));
}

TEST_F(LiveTest, WithoutOperatorTheChooserLeadsToADownloadedLocalList)
{
    // No operator is chosen before show, so the page must ask the recording chooser held by
    // Scoped, and the list stays empty until it is answered.
    corvex::Scoped<RecordingChooser> chooser;
    show();
    ASSERT_GE(chooser->asked, 1);
    EXPECT_TRUE(page->currentList().isEmpty());

    // Answering the pending completion starts the download; the status is checked at once, before
    // any event processing, so the answer itself must set the loading text.
    chooser->pending(gehua());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("加载中"));
    // Waits on the finished status instead of a fixed pause; the chosen operator must then be
    // stored as JSON in the device's source and category 3 filled.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return ProgressOverlay::shared().status() == QStringLiteral("更新完成"); }));
    settle();
    EXPECT_EQ(ProviderModel::fromJsonText(device->source()), gehua());
    EXPECT_EQ(page->currentCategoryId(), 3);
    EXPECT_FALSE(page->currentList().isEmpty());
}

TEST_F(LiveTest, RightAfterTheDownloadARowsSwitchTakesTheFirstTap)
{
    // The remote control manager needs this device for a tap on a row's switch button to record a
    // command.
    RDeviceLocalControl::sharedManager().setDevice(device);
    corvex::Scoped<RecordingChooser> chooser;
    show();
    chooser->pending(gehua());
    ASSERT_TRUE(corvex::test::waitUntil([&] { return ProgressOverlay::shared().status() == QStringLiteral("更新完成"); }));
    settle();
    ChannelItemView* first = row(0);
    ASSERT_TRUE(first);
    // The overlay must still be visible when the tap comes, because the test is about a tap
    // landing while it fades; exactly one command must be recorded.
    ASSERT_TRUE(ProgressOverlay::shared().isVisible()) << "the message has gone before the tap";

    ASSERT_TRUE(driver().tap(first->rcButton()));

    EXPECT_EQ(recorder.records().size(), 1u) << "the fading 更新完成 takes the tap";
}

// A chooser that ends without a choice (a cancelled sheet) never answers: the page says why it
// lists nothing, and its button asks again.
TEST_F(LiveTest, WithoutAnAnswerFromTheChooserAHintExplainsAndAsksAgain)
{
    corvex::Scoped<RecordingChooser> chooser;
    show();
    // Exactly one question on show; the count only reaches 2 after the hint's button is tapped
    // below.
    ASSERT_EQ(chooser->asked, 1);
    EXPECT_TRUE(page->currentList().isEmpty());
    EXPECT_TRUE(driver().findByText(QStringLiteral("还没有选择所在地的电视运营商，\n所以这里没有节目。")));
    // The hint is the operator pages' own (the live list's and the programme page's).
    corvex::test::grabPng(window(), QStringLiteral("OperatorChannelsViewController"));
    // Even in the liked category, no introduction view is shown while no operator exists, so
    // nothing covers the hint.
    selectCategory(-1); // 喜欢
    EXPECT_FALSE(page->favoriteIntroView()) << "no liking tip over the hint";

    // The button with this text must ask the chooser again; answering it downloads the operator's
    // table, after which the button is gone.
    ASSERT_TRUE(driver().tapText(QStringLiteral("选择运营商")));
    EXPECT_EQ(chooser->asked, 2);
    chooser->pending(gehua());
    ASSERT_TRUE(corvex::test::waitUntil([&] { return DBHelper::instance().didAreaChannelUpdate(kOperator); }));
    settle();
    EXPECT_FALSE(driver().findByText(QStringLiteral("选择运营商")));
}

TEST_F(LiveTest, WithoutOperatorTheSetupsFinderOffersTheLocatedCitysOperators)
{
    // The desktop's location service places the phone in 杭州.
    show();
    // No chooser is replaced here, so the page uses the setup's finder; wait until it queries
    // provider_list with the located city as area_name.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("provider_list").isEmpty(); }));
    EXPECT_EQ(answered("provider_list").first().queryValue("area_name"), QStringLiteral("杭州"));
    ActionSheet* sheet = nullptr;
    // Polls every ActionSheet under the window and keeps the last one that is showing, since
    // sheets that are no longer shown may still be children of the window.
    ASSERT_TRUE(corvex::test::waitUntil([&] {
        for (ActionSheet* shown : window()->findChildren<ActionSheet*>())
            sheet = shown->isShowing() ? shown : sheet;
        return sheet != nullptr;
    }));
    settle();
    EXPECT_EQ(sheet->title(), QStringLiteral("所在地电视运营商选择"));
    // Choosing this operator by its shown name must store prov_id 301 in the device source, send
    // it in the last default request, and store that operator's area channel table.
    ASSERT_TRUE(driver().tapText(QStringLiteral("华数电视")));

    ASSERT_TRUE(corvex::test::waitUntil([&] { return ProgressOverlay::shared().status() == QStringLiteral("更新完成"); }));
    settle();
    const auto stored = ProviderModel::fromJsonText(device->source());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->prov_id, 301);
    EXPECT_EQ(answered("default").last().queryValue("prov_id"), QStringLiteral("301"));
    EXPECT_TRUE(DBHelper::instance().didAreaChannelUpdate(301));
}

TEST_F(LiveTest, LocalListsShownChannelsByNumberAndLikedOnesAreAlsoFavourites)
{
    chooseOperator();
    loadSampleTable();
    setStatus(18, 2); // hidden
    setStatus(19, 4); // removed
    setStatus(20, 1); // liked
    setStatus(27, 3); // hidden and liked
    show();
    // Of the four changed channels only 20 (status 1) stays in the local list, placed by number
    // among the rest; 18 (2), 19 (4) and 27 (3) are gone, and only 20 is listed under liked.
    EXPECT_EQ(shownIds(), (QList<qint64>{11, 20, 28, 29, 30, 31, 35}));
    selectCategory(-1);
    EXPECT_EQ(shownIds(), (QList<qint64>{20}));
    // A non-empty liked list shows no introduction view.
    EXPECT_FALSE(page->favoriteIntroView());
}

// By the keyboard each row is its three buttons, the middle one (the programme) standing for the
// row: the row itself is no stop of its own that would look the same.
TEST_F(LiveTest, EachRowIsOneStopPerButtonAndNoneForTheRowItself)
{
    chooseOperator();
    loadSampleTable();
    show();
    ChannelItemView* first = row(0);
    ASSERT_NE(first, nullptr);
    // Walks up the parents from the row view to the enclosing TableViewCell, because focus stops
    // are matched against the cell and everything inside it.
    QWidget* cell = first->parentWidget();
    while (cell && !qobject_cast<TableViewCell*>(cell))
        cell = cell->parentWidget();
    ASSERT_NE(cell, nullptr);
    QList<View*> inRow;
    // Collects every focus stop that is the cell itself or inside it; exactly three must remain
    // and all three buttons must be among them, which leaves no room for the cell as a stop.
    for (View* stop : KeyboardFocus::order(window())) {
        if (stop == cell || cell->isAncestorOf(stop))
            inRow.append(stop);
    }
    ASSERT_EQ(inRow.size(), 3);
    for (View* button : {static_cast<View*>(first->epgButton()), static_cast<View*>(first->actionBtn()), static_cast<View*>(first->rcButton())})
        EXPECT_TRUE(inRow.contains(button)) << button->name().toStdString();
    // The arrows go from a row's programme to the next row's.
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != first->actionBtn(); ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), first->actionBtn());
    // Down from a row's programme button must land on the next row's programme button.
    driver().pressKey(Qt::Key_Down);
    EXPECT_EQ(KeyboardFocus::focusedView(), row(1)->actionBtn());
}

// Enter on a category button chooses it (the chosen one's button is disabled); the arrows then go
// on from it along the bar at once.
TEST_F(LiveTest, AfterEnterOnACategoryTheArrowsGoOnAlongTheBar)
{
    chooseOperator();
    loadSampleTable();
    show();
    // The bar's buttons on view, from the left.
    QList<View*> bar;
    // Keeps focus stops whose name starts with category and sorts them by x in window coordinates,
    // since the focus order need not match the left-to-right order on screen.
    for (View* stop : KeyboardFocus::order(window())) {
        if (stop->name().startsWith(QStringLiteral("category")))
            bar.append(stop);
    }
    std::sort(bar.begin(), bar.end(), [this](View* a, View* b) { return a->mapTo(window(), QPoint(0, 0)).x() < b->mapTo(window(), QPoint(0, 0)).x(); });
    ASSERT_GE(bar.size(), 3);
    // The second button from the left is used so that both a left neighbour and a right one exist;
    // Enter on it must make it the current category's button.
    View* chosen = bar.at(1);
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != chosen; ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), chosen);
    driver().pressKey(Qt::Key_Return);
    settle();
    ASSERT_EQ(page->categoryButton(page->currentCategoryId()), chosen);
    // Right after Enter, Left must move focus to the leftmost button, and Right must then reach a
    // button further right than it.
    driver().pressKey(Qt::Key_Left);
    EXPECT_EQ(KeyboardFocus::focusedView(), bar.at(0)) << "Left did nothing after Enter";
    driver().pressKey(Qt::Key_Right);
    View* right = KeyboardFocus::focusedView();
    ASSERT_NE(right, nullptr);
    EXPECT_GT(right->mapTo(window(), QPoint(0, 0)).x(), bar.at(0)->mapTo(window(), QPoint(0, 0)).x());
}

TEST_F(LiveTest, AnEmptyFavouritesPageShowsTheIntroduction)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(-1);
    // With no liked channel the intro view exists and shows its instruction text.
    ASSERT_TRUE(page->favoriteIntroView());
    EXPECT_TRUE(driver().findByText(QStringLiteral("进入节目详情，点击收藏键，加到“喜欢”中")));
}

// The stand-in's Zhejiang IPTV operator has no HD channels, and nothing was watched yet.
struct EmptyCategoryCase {
    // Suffix for the instance name and the picture's file name.
    const char* name;
    // Category id expected to hold no channel for operator 302.
    qint64 category;
};

// The Zhejiang IPTV operator, whose 最近 and 高清 categories hold no channel.
using LiveZhejiangTest = LiveTest;

class LiveEmptyCategory : public LiveTest, public ::testing::WithParamInterface<EmptyCategoryCase> { };

TEST_P(LiveEmptyCategory, SaysThereAreNoChannels)
{
    // After each empty category, category 1 is chosen to check the notice does not stay over a
    // list that has channels.
    showZhejiangIptv();
    selectCategory(GetParam().category);
    ASSERT_TRUE(page->currentList().isEmpty());
    EXPECT_TRUE(saysNoChannels()) << "the empty page is blank";
    // The picture's name takes the case name, giving LiveViewController_Empty_Recent and
    // LiveViewController_Empty_HD.
    corvex::test::grabPng(window(), QStringLiteral("LiveViewController_Empty_%1").arg(QLatin1String(GetParam().name)));
    // A category with channels shows them, not the notice.
    selectCategory(1);
    ASSERT_FALSE(page->currentList().isEmpty());
    EXPECT_FALSE(saysNoChannels());
}

// 0 and 5 are the ids the tests use for the recent and HD categories.
INSTANTIATE_TEST_SUITE_P(Categories, LiveEmptyCategory,
                         ::testing::Values(EmptyCategoryCase{"Recent", 0}, EmptyCategoryCase{"HD", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// For operator 302 the liked category is empty too, but it shows the liking introduction and not
// the no-channels notice.
TEST_F(LiveZhejiangTest, TheLikedCategoryExplainsLikingInstead)
{
    showZhejiangIptv();
    selectCategory(-1);
    EXPECT_TRUE(page->favoriteIntroView());
    EXPECT_FALSE(saysNoChannels());
}

TEST_F(LiveTest, AMissingHDGroupIsBuiltFromTheChannelsTags)
{
    chooseOperator();
    loadSampleTable();
    DBHelper& db = DBHelper::instance();
    // Deletes the stored group with tag id 5, so the page must build it from the channels' tags
    // when that category is chosen; afterwards the group must be stored again.
    db.managedObjectContext()->deleteObject(db.areaChannelWithTagIds(QStringLiteral("5"), kOperator));
    db.saveContext();
    ASSERT_FALSE(db.areaChannelWithTagIds(QStringLiteral("5"), kOperator));
    show();
    selectCategory(5);
    EXPECT_EQ(shownIds(), (QList<qint64>{35, 36, 37, 38, 39}));
    EXPECT_TRUE(db.areaChannelWithTagIds(QStringLiteral("5"), kOperator));
}

TEST_F(LiveTest, StoredIdsNeverBecomePartOfTheQuery)
{
    chooseOperator();
    loadSampleTable();
    // The stored list ends in text that is not a plain number; the page must read only 11 from it,
    // so category 3 shows channel 11 alone.
    DBHelper::instance().areaChannelWithTagIds(QStringLiteral("3"), kOperator)->setChannelIds(QStringLiteral("11,0) OR (1=1"));
    DBHelper::instance().saveContext();
    show();
    EXPECT_EQ(shownIds(), (QList<qint64>{11}));
}

TEST_F(LiveTest, RefreshAsksOnlyForOutdatedChannelsAndOnlyOnScreen)
{
    chooseOperator();
    loadSampleTable();
    show();
    // The refresh timer runs while the page is on screen; a full minute passes without a
    // channel_info request because nothing is outdated yet.
    EXPECT_TRUE(page->isRefreshTimerRunning());
    corvex::test::advance(60.0);
    settle();
    EXPECT_TRUE(answered("channel_info").isEmpty());

    // Marks channels 1 and 2 outdated by putting their next programme ten minutes in the past; the
    // next tick, 59 seconds on, must ask for both in one request with cid 1,2 and the operator's
    // name.
    for (qint64 cid : {1, 2}) {
        DBHelper::instance().channelWithCid(cid, kOperator)->setValue(
            QStringLiteral("nextPGMTime"), Scheduler::instance().currentDateTime().addSecs(-600));
    }
    DBHelper::instance().saveContext();
    corvex::test::advance(59.0);
    settle();
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("channel_info").isEmpty(); }));
    ASSERT_EQ(answered("channel_info").size(), 1);
    EXPECT_EQ(answered("channel_info").first().queryValue("cid"), QStringLiteral("1,2"));
    EXPECT_EQ(answered("channel_info").first().queryValue("provider"), QStringLiteral("歌华有线"));
    // The stand-in has answered; the page stores what it read once the answer arrived.
    EXPECT_TRUE(corvex::test::waitUntil([] { return DBHelper::instance().outdatedChannelsWithProvider(kOperator).isEmpty(); }));

    // Takes the page off screen without animation; the timer must stop with it.
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    EXPECT_FALSE(page->isRefreshTimerRunning());
}

TEST_F(LiveTest, TheRefreshUpdatesThisOperatorsRowsWhenAnotherOperatorListsTheSameChannels)
{
    chooseOperator();
    loadSampleTable();
    // The second table is loaded later on purpose: it lists the same channel ids, and the refresh
    // must still update the rows stored for kOperator.
    OperatorRemoteTest::loadSampleTable(102); // another operator's table, stored later, lists channels 1 to 12 too
    ChannelPtr stale = DBHelper::instance().channelWithCid(11, kOperator);
    const QDateTime now = Scheduler::instance().currentDateTime();
    // Channel 11 gets a stale name, a current programme that began two hours ago and a next one
    // that began an hour ago, so it counts as outdated when the page appears.
    stale->setValue(QStringLiteral("curPGMName"), QStringLiteral("昨晚的节目"));
    stale->setValue(QStringLiteral("curPGMTime"), now.addSecs(-7200));
    stale->setValue(QStringLiteral("nextPGMTime"), now.addSecs(-3600));
    DBHelper::instance().saveContext();

    show(); // the page refreshes as it appears
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("channel_info").isEmpty(); }));
    settle();
    EXPECT_EQ(answered("channel_info").first().queryValue("cid"), QStringLiteral("11"));
    ChannelItemView* first = row(0);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->titleLabel()->text(), QStringLiteral("北京卫视"));
    // The programme the stand-in's schedule has on for the channel, not the stale one.
    const QString onAir = QJsonDocument::fromJson(GuideOperations::channelInfo(server, answered("channel_info").first()).body)
                              .array()[0][QStringLiteral("curr_column_name")]
                              .toString();
    ASSERT_FALSE(onAir.isEmpty());
    // The answer's arrival, not a pause, tells when the row is refreshed.
    EXPECT_TRUE(corvex::test::waitUntil([&] { return first->liveView()->curPGMNameLabel()->text().endsWith(onAir); }))
        << first->liveView()->curPGMNameLabel()->text().toStdString() << " / " << onAir.toStdString();

    // Nothing of this operator is out of date any more: the next minute asks for nothing.
    corvex::test::advance(60.0);
    settle();
    EXPECT_EQ(answered("channel_info").size(), 1);
}

TEST_F(LiveTest, AFinishedProgrammeIsQueuedAndShownFull)
{
    chooseOperator();
    loadSampleTable();
    ChannelPtr channel = DBHelper::instance().channelWithCid(11, kOperator);
    // Only the current programme's start is moved, two hours back; the reload must then draw the
    // bar full (1.0) and queue cid 11 in liveUpdatedChannels.
    channel->setValue(QStringLiteral("curPGMTime"), Scheduler::instance().currentDateTime().addSecs(-7200));
    DBHelper::instance().saveContext();
    show();
    // Showing the page refreshes at once, which empties the queue; the next reload fills it.
    page->reloadCurTable();
    ChannelItemView* first = row(0);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->progressView()->progress(), 1.0);
    EXPECT_TRUE(page->liveUpdatedChannels().contains(11));
}

TEST_F(LiveTest, SwitchSendsTheDigitsAndOkAndShowsTheStripForOneAndAHalfSeconds)
{
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator();
    loadSampleTable();
    show();
    // Category 2 holds channel 15; its row index is looked up rather than assumed.
    selectCategory(2);
    const int index = int(shownIds().indexOf(15));
    ASSERT_GE(index, 0);
    ChannelItemView* shown = row(index);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(driver().tap(shown->rcButton()));

    ASSERT_EQ(recorder.records().size(), 1u);
    // Each command is sent as 1,38000 followed by a code: one for each digit of 15, then 99 last.
    EXPECT_EQ(recorder.records().front().codes, (QStringList{"1,38000,1", "1,38000,5", "1,38000,99"}));
    ASSERT_TRUE(driver().findByText(QStringLiteral("正在换台：东方卫视 15")));
    // The strip is still there after 1 s and gone after 1.6 s; processEvents lets the hiding run
    // before the check.
    corvex::test::advance(1.0);
    EXPECT_TRUE(driver().findByText(QStringLiteral("正在换台：东方卫视 15")));
    corvex::test::advance(0.6);
    corvex::test::processEvents(10);
    EXPECT_FALSE(driver().findByText(QStringLiteral("正在换台：东方卫视 15")));
}

TEST_F(LiveTest, SwitchWithoutRemoteSaysSoAndStillShowsTheStrip)
{
    // With no device set, the tap records nothing and sets the overlay status, yet the switching
    // strip still names channel 11.
    RDeviceLocalControl::sharedManager().setDevice(nullptr);
    chooseOperator();
    loadSampleTable();
    show();
    ChannelItemView* first = row(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver().tap(first->rcButton()));
    EXPECT_TRUE(recorder.records().empty());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("请选择遥控器"));
    EXPECT_TRUE(driver().findByText(QStringLiteral("正在换台：北京卫视 11")));
}

TEST_F(LiveTest, TheScheduleOpensOnTheLiveListsStack)
{
    chooseOperator();
    loadSampleTable();
    show();
    // The programme button of row 0 must push the schedule for channel 11 onto the page's own
    // navigation stack and leave the busy guard free.
    ASSERT_TRUE(driver().tap(row(0)->epgButton()));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return navigation->viewControllers().size() == 2; }));
    auto* schedule = qobject_cast<ChannelEPGForIphoneViewController*>(navigation->topViewController());
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->channelEpg().cid, 11u);
    EXPECT_EQ(schedule->channelEpg().pdate, QStringLiteral("2026-12-14"));
    EXPECT_EQ(sheet->navigationController(), navigation);
    EXPECT_FALSE(page->isScheduleBusy());
    // Opening the schedule makes the channel recent.
    EXPECT_EQ(DBHelper::instance().recentChannelsWithProvider(kOperator)->first()->cid(), 11);
}

TEST_F(LiveTest, WhileTheSchedulesProgrammeIsAskedForThePageSaysItIsLoading)
{
    // Holds pgm_details answers for one second of the simulated clock, so the loading state can be
    // seen before the push.
    StandInSwitches slow;
    slow.delaySeconds = 1;
    server.setSwitches(QStringLiteral("pgm_details"), slow);
    chooseOperator();
    loadSampleTable();
    show();
    ASSERT_TRUE(driver().tap(row(0)->epgButton()));
    // Not a tap lost: the page says it is loading and holds further taps until the answer.
    EXPECT_TRUE(ProgressOverlay::shared().blocksTouches());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("正在加载"));
    // No push yet: the stack holds only the list until the answer comes.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("pgm_details").isEmpty(); }));
    // The clock moves once past what the stand-in holds, then stands while the answer travels:
    // moved on while it is under way, it could reach the request's own time limit first.
    corvex::test::advance(slow.delaySeconds + 0.05);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return navigation->viewControllers().size() == 2; }));
    corvex::test::advance(1.0); // the push slides in
    // The schedule asks for its day under an overlay of its own: that answer too travels with the
    // clock still.
    EXPECT_TRUE(corvex::test::waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(qobject_cast<ChannelEPGForIphoneViewController*>(navigation->topViewController()));
}

TEST_F(LiveTest, AFailedScheduleRequestSaysSoAndFreesTheGuardWhileASecondTapSendsNothing)
{
    // Every pgm_details request gets status 500 with an empty JSON object, which the page must
    // report with its load failure alert.
    server.setOperation(QStringLiteral("pgm_details"), [](const StandInRequest&) { return StandInResponse::json("{}", 500); });
    // The answer waits for the clock, so the second tap surely comes while the first is under way.
    StandInSwitches slow;
    slow.delaySeconds = 1;
    server.setSwitches(QStringLiteral("pgm_details"), slow);
    chooseOperator();
    loadSampleTable();
    show();
    ChannelItemView* first = row(0);
    ASSERT_TRUE(driver().tap(first->epgButton()));
    // The first tap sets the guard; it must be clear again once the alert is up.
    EXPECT_TRUE(page->isScheduleBusy());
    // The loading overlay holds this tap; were it to come through, the guard drops it.
    (void)driver().tap(first->epgButton());
    // The request has arrived before the clock moves: moved first, the client's own time limit
    // could end it unsent and leave nothing to count.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("pgm_details").isEmpty(); }));
    // The clock moves once past what the stand-in holds, then stands until the refusal has come
    // back: moved on meanwhile, the request's own time limit could end it and bring the same alert.
    corvex::test::advance(slow.delaySeconds + 0.05);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !AlertView::visibleAlerts().isEmpty(); }));
    settle();
    // Only one request reached the server, so the second tap was held by the overlay or dropped by
    // the guard.
    EXPECT_EQ(answered("pgm_details").size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->message(), QStringLiteral("加载超时，请稍后再试！"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    EXPECT_FALSE(page->isScheduleBusy());
    // Dismissing the alert pushes nothing.
    tapAlertButton(alert, 0);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// However long the page's name, the title's text (cut short when long) starts after the dot.
TEST_F(LiveTest, TheTitlesDotStaysBesideALongName)
{
    chooseOperator();
    loadSampleTable();
    show();
    RCWIFITitleView* title = page->titleView();
    ASSERT_TRUE(title);
    // A short name and a long one; the long one is cut short, so the shown width is the smaller of
    // the text's width and the label's width.
    for (const QString& name : {QStringLiteral("频道"), QStringLiteral("我家客厅里那台大屏幕液晶电视机的频道")}) {
        title->setTitleWithCategoryName(name);
        Label* label = title->titleLabel();
        const qreal shown = std::min(label->textSize(label->width()).width(), qreal(label->width()));
        // The text is centred, so its left edge is the label's left plus half the unused width;
        // for example a 200-wide label at x 20 with 120 of text starts at 20 + 40 = 60.
        const qreal textLeft = label->frame().left() + (label->width() - shown) / 2;
        // The dot must start at or right of the view's left edge and end before the text starts.
        EXPECT_GE(title->statusIconView()->frame().left(), 0) << name.toStdString();
        EXPECT_LT(title->statusIconView()->frame().right(), textLeft) << name.toStdString();
    }
}

TEST_F(LiveTest, TheDotFollowsTheAccessoryWhileOnScreen)
{
    // The recorder acts as not connected, so the dot starts in the off colour.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    chooseOperator();
    loadSampleTable();
    show();
    RCWIFITitleView* title = page->titleView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusIconView()->backgroundColor(), RCWIFITitleView::kOffColor);
    // Each notification changes the dot's colour at once while the page is shown; after the page
    // goes off screen, a connect notification leaves it off.
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationDeviceDidConnect"));
    EXPECT_EQ(title->statusIconView()->backgroundColor(), RCWIFITitleView::kOnColor);
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationConnectDeviceDidDisConnect"));
    EXPECT_EQ(title->statusIconView()->backgroundColor(), RCWIFITitleView::kOffColor);
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("NotificationDeviceDidConnect"));
    EXPECT_EQ(title->statusIconView()->backgroundColor(), RCWIFITitleView::kOffColor);
}

TEST_F(LiveTest, PictureOfTheLocalList)
{
    chooseOperator();
    loadSampleTable();
    show();
    // Waits for the pictures before the grab, which must give a non-empty PNG.
    settlePictures();
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("LiveViewController")).isEmpty());
}

struct ProgressCase {
    const char* name;
    const char* start; // Beijing wall time, empty for none
    // Programme length in seconds; 0 means none.
    qint64 length;
    const char* now;
    // Whether a next programme is known for the row.
    bool hasNext;
    // Progress the row is expected to show.
    qreal shown;
};

class LiveProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(LiveProgress, FollowsTheRule)
{
    // The process must run in the New York time zone, so turning Beijing wall times into instants
    // crosses a zone different from the local one.
    ASSERT_EQ(qgetenv("TZ"), QByteArray("America/New_York"));
    // Parses a wall time and attaches it to Asia/Shanghai, so 10:00 means 10:00 in Beijing
    // whatever the local zone is.
    const auto beijing = [](const char* text) {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
        return QDateTime(at.date(), at.time(), QTimeZone("Asia/Shanghai"));
    };
    // An empty start gives an invalid QDateTime, which shownProgress learns of through
    // start.isValid().
    const QDateTime start = QByteArray(GetParam().start).isEmpty() ? QDateTime() : beijing(GetParam().start);
    const qreal rate = LiveRules::playProgressRate(start, beijing(GetParam().now), GetParam().length);
    EXPECT_DOUBLE_EQ(LiveRules::shownProgress(rate, start.isValid(), GetParam().length, GetParam().hasNext), GetParam().shown);
}

// Cases use a one hour programme starting at 10:00: at 10:30 the rate is 1800 / 3600 = 0.5; at
// 11:30 it is over and shows 1.0; no next programme, no start or a zero length each show 0.0; and
// a start half an hour ahead still shows 0.5.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiveProgress,
    ::testing::Values(ProgressCase{"Half", "2026-12-14 10:00", 3600, "2026-12-14 10:30", true, 0.5},
                      ProgressCase{"Finished", "2026-12-14 10:00", 3600, "2026-12-14 11:30", true, 1.0},
                      ProgressCase{"NotBegun", "2026-12-14 10:30", 3600, "2026-12-14 10:00", true, 0.5},
                      ProgressCase{"NoNext", "2026-12-14 10:00", 3600, "2026-12-14 10:30", false, 0.0},
                      ProgressCase{"NoStart", "", 3600, "2026-12-14 10:30", true, 0.0},
                      ProgressCase{"NoLength", "2026-12-14 10:00", 0, "2026-12-14 10:30", true, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveRulesTest, StoredIdsAreReadAsNumbersOnly)
{
    // Only whole numeric items are kept, giving 1, 2 and 4: the x and the item with trailing text
    // are dropped, and a space before 4 is accepted; defaultCategoryId maps 0 to 3 and keeps -1.
    EXPECT_EQ(LiveRules::channelIdsOfList(QStringLiteral("1,2,x,3) OR (1=1, 4")), (QVariantList{1, 2, 4}));
    EXPECT_EQ(LiveRules::defaultCategoryId(0), 3);
    EXPECT_EQ(LiveRules::defaultCategoryId(-1), -1);
}

class LiveItemFonts : public corvex::test::AppTest {};

TEST_F(LiveItemFonts, GrowWithTheScreen)
{
    AppInfo::instance().setScreenSize(QSizeF(375, 667));
    // At a screen width of 375 a 12 point font becomes 14.0625, that is 12 × 1.171875; the label
    // keeps the scaled size in a property, and scaling it a second time leaves 14.0625.
    EXPECT_DOUBLE_EQ(LiveItemView::scaledFontSize(12, 375), 14.0625);
    std::unique_ptr<LiveItemView> live(LiveItemView::makeFromNib());
    EXPECT_DOUBLE_EQ(live->nextPGMNameLabel()->property(LiveItemView::kScaledSizeProperty).toReal(), 14.0625);
    live->updateFontSizeForLabel(live->nextPGMNameLabel()); // scaling again does not compound
    EXPECT_DOUBLE_EQ(live->nextPGMNameLabel()->property(LiveItemView::kScaledSizeProperty).toReal(), 14.0625);
}

TEST_F(LiveItemFonts, ARowWithoutLiveViewGetsOne)
{
    std::unique_ptr<ChannelItemView> row(ChannelItemView::makeFromNib(375));
    EXPECT_FALSE(row->liveView());
    // Switching to the live layout creates the live view once; a second switch keeps the same
    // view, hides the name label and shows the title label.
    row->setItemType(ChannelItemView::kLiveLayout);
    ASSERT_TRUE(row->liveView());
    LiveItemView* kept = row->liveView();
    row->setItemType(ChannelItemView::kLiveLayout);
    EXPECT_EQ(row->liveView(), kept);
    EXPECT_TRUE(row->nameLabel()->isHidden());
    EXPECT_FALSE(row->titleLabel()->isHidden());
}

} // namespace

namespace {

struct CardCase {
    const char* name;
    int type;
    QRectF poster;
    bool posterShown;
    bool textShown;
};

class ProgramCard : public corvex::test::AppTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(ProgramCard, LaysOutItsShowType)
{
    // A 300 by 140 card: type 0 shows only the text, type 1 a 300 by 112 poster alone, and type 2
    // a 100 by 140 poster beside the text; a part counts as shown when its superview is the card.
    ProgramView card(QRectF(0, 0, 300, 140));
    card.initUI();
    card.setShowType(GetParam().type);
    EXPECT_EQ(card.showType(), GetParam().type);
    EXPECT_EQ(card.showImageView()->superview() == &card, GetParam().posterShown);
    EXPECT_EQ(card.pgInfoView()->superview() == &card, GetParam().textShown);
    if (GetParam().posterShown) {
        EXPECT_EQ(card.showImageView()->frame(), GetParam().poster);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ProgramCard,
                         ::testing::Values(CardCase{"Text", 0, QRectF(), false, true},
                                           CardCase{"Poster", 1, QRectF(0, 0, 300, 112), true, false},
                                           CardCase{"PosterAndText", 2, QRectF(0, 0, 100, 140), true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(LiveTest, OnlyOpeningADetailOrScheduleMakesAChannelRecent)
{
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator();
    loadSampleTable();
    show();
    // A switch tap does not make the channel recent; opening row 1's detail does, for channel 18
    // with the chosen operator, and the recent category then lists 18 alone.
    ASSERT_TRUE(driver().tap(row(1)->rcButton())); // switching does not count
    EXPECT_FALSE(DBHelper::instance().recentChannelsWithProvider(kOperator));
    ASSERT_TRUE(driver().tap(row(1)->actionBtn()));
    ASSERT_EQ(details->opened.size(), 1u);
    EXPECT_EQ(details->opened.front().channel.cid, 18u);
    EXPECT_EQ(details->opened.front().provider, gehua());
    selectCategory(0); // while the switching strip still shows
    EXPECT_EQ(page->currentCategoryId(), 0);
    EXPECT_EQ(shownIds(), (QList<qint64>{18}));
}

TEST_F(LiveTest, ARowWithoutScheduleEntryOpensNothingAndLeavesTheGuardFree)
{
    chooseOperator();
    loadSampleTable();
    // An epgId of 0 leaves channel 11 with no schedule entry: neither tap sends pgm_details or
    // opens a detail, and the guard stays free so row 1's tap still opens a schedule.
    DBHelper::instance().channelWithCid(11, kOperator)->setValue(QStringLiteral("epgId"), 0);
    DBHelper::instance().saveContext();
    show();
    ASSERT_TRUE(driver().tap(row(0)->epgButton()));
    ASSERT_TRUE(driver().tap(row(0)->actionBtn()));
    settle();
    EXPECT_TRUE(answered("pgm_details").isEmpty());
    EXPECT_TRUE(details->opened.empty());
    EXPECT_FALSE(page->isScheduleBusy());
    ASSERT_TRUE(driver().tap(row(1)->epgButton()));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return navigation->viewControllers().size() == 2; }));
}

// The category bar is wider than the screen ("其他" lies past its right edge) and all buttons:
// a drag that starts on one slides the bar and chooses nothing; the last category is then
// tapped where it shows.
TEST_F(LiveTest, TheCategoryBarSlidesUnderADragFromOneOfItsButtons)
{
    chooseOperator();
    loadSampleTable();
    show();
    // Category 4 starts off screen; a drag of 200 points to the left from category 1's button,
    // resting before release, must scroll the bar, keep the current category and bring category 4
    // into view.
    ScrollView* bar = page->categoryView();
    Button* other = page->categoryButton(4);
    ASSERT_NE(other, nullptr);
    auto inWindow = [&](const View* view) {
        return QRectF(window()->rect()).contains(QRectF(view->mapTo(window(), QPoint(0, 0)), view->size()));
    };
    ASSERT_FALSE(inWindow(other)) << "the last category starts off screen";
    const qint64 before = page->currentCategoryId();

    Button* start = page->categoryButton(1); // "央视", a button in the bar's visible part
    const QPointF from = start->mapTo(window(), QPointF(start->width() / 2, start->height() / 2));
    driver().drag(from, from - QPointF(200, 0), 10, corvex::test::DragRelease::AfterRest);
    settle();
    EXPECT_GT(bar->contentOffset().x(), 0);
    EXPECT_EQ(page->currentCategoryId(), before) << "the drag chose the category it started on";
    ASSERT_TRUE(inWindow(other));

    ASSERT_TRUE(driver().tap(other));
    settle();
    EXPECT_EQ(page->currentCategoryId(), 4);
}

TEST_F(LiveTest, TheEndOfAScrollRefreshesAtOnceWhenAProgrammeHasEnded)
{
    chooseOperator();
    loadSampleTable();
    show();
    ChannelPtr channel = DBHelper::instance().channelWithCid(11, kOperator);
    channel->setValue(QStringLiteral("curPGMTime"), Scheduler::instance().currentDateTime().addSecs(-7200));
    channel->setValue(QStringLiteral("nextPGMTime"), Scheduler::instance().currentDateTime().addSecs(-3600));
    DBHelper::instance().saveContext();
    // The reload queues channel 11 because its programme has ended; the end of a short drag on the
    // table must then send channel_info for cid 11 without waiting for the timer.
    page->reloadCurTable();
    ASSERT_TRUE(page->liveUpdatedChannels().contains(11));
    // A short slide of the list, the finger resting before it lifts: the scroll ends there.
    TableView* table = page->tableForCategory(3);
    ASSERT_TRUE(table && table->isVisibleTo(window()));
    const QPointF from = table->mapTo(window(), QPointF(table->width() / 2, table->height() / 2));
    driver().drag(from, from - QPointF(0, 40), 10, corvex::test::DragRelease::AfterRest);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !answered("channel_info").isEmpty(); }));
    EXPECT_EQ(answered("channel_info").first().queryValue("cid"), QStringLiteral("11"));
}

} // namespace

namespace {

TEST_F(LiveTest, TheFacadeMakesTheLivePageForItsModule)
{
    // Asking for module ch_ctrl with mod id 12 must give a navigation stack whose tab item has a
    // title and an image, and whose top page is the live list carrying mod id 12.
    std::unique_ptr<ViewController> stack(CorvexSDK::controllerWithModName(QStringLiteral("ch_ctrl"), 12, device));
    auto* navigationStack = qobject_cast<NavigationController*>(stack.get());
    ASSERT_TRUE(navigationStack);
    EXPECT_EQ(navigationStack->tabBarItem().title, QStringLiteral("频道遥控"));
    EXPECT_FALSE(navigationStack->tabBarItem().image.isNull());
    auto* live = qobject_cast<LiveViewController*>(navigationStack->topViewController());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->modId(), 12);
}

class LoneWeekDay : public corvex::test::ScreenTest {};

TEST_F(LoneWeekDay, ADayWithoutDelegateOnlyColoursItselfWhenTapped)
{
    // A lone day view with no delegate; a tap must colour its week label with RGB 38, 98, 170, and
    // the root is cleared at the end.
    auto* root = new ViewController;
    window()->setRootViewController(root);
    auto* day = new WeekDayView(QRectF(0, 100, 50, 40));
    root->view()->addSubview(day);
    day->setNormalView();
    corvex::test::processEvents();
    ASSERT_TRUE(driver().tap(day));
    EXPECT_EQ(day->week()->textColor(), QColor(38, 98, 170));
    window()->setRootViewController(nullptr);
}

} // namespace

// Scrolled down a category, into a row's schedule and back: the list is where the user left it,
// and shows what the channel editor changed meanwhile (here a row's new number).
TEST_F(LiveTest, BackFromAScheduleTheListKeepsItsPlaceAndShowsTheEditorsChanges)
{
    chooseOperator();
    loadSampleTable();
    show();
    selectCategory(2);
    TableView* table = page->tableForCategory(2);
    ASSERT_TRUE(table);
    // The category must be taller than its view by more than a row, so that a drag of 2.5 rows can
    // move it past one row.
    ASSERT_GT(table->contentSize().height(), table->bounds().height() + LiveViewController::kRowHeight) << "the category does not scroll";
    const QPointF middle = table->mapTo(window(), QPointF(table->bounds().width() / 2, table->bounds().height() / 2));
    driver().drag(middle, middle - QPointF(0, 2.5 * LiveViewController::kRowHeight), 10, corvex::test::DragRelease::AfterRest);
    settle();
    const qreal scrolled = table->contentOffset().y();
    ASSERT_GT(scrolled, LiveViewController::kRowHeight) << "the drag did not scroll the list";

    // A row on view whose schedule is opened, and one the editor renumbers meanwhile.
    const std::optional<IndexPath> onView = table->indexPathForRowAtPoint(QPointF(10, scrolled + table->bounds().height() / 2));
    ASSERT_TRUE(onView);
    const IndexPath shown = *onView;
    TableViewCell* cell = table->cellForRow(shown);
    ASSERT_TRUE(cell);
    auto* onScreen = qobject_cast<ChannelItemView*>(cell->contentView()->viewWithTag(LiveViewController::kRowViewTag));
    ASSERT_TRUE(onScreen);
    const qint64 renumbered = page->currentList().at(shown.row)->cid();
    ASSERT_TRUE(driver().tap(onScreen->epgButton()));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return navigation->viewControllers().size() == 2; }));
    // Lets the push finish on the simulated clock.
    corvex::test::advance(1.0);
    // The schedule asks for its day under an overlay that holds taps until the answer.
    ASSERT_TRUE(corvex::test::waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
    const ChannelPtr edited = DBHelper::instance().channelWithCid(renumbered, kOperator);
    ASSERT_TRUE(edited);
    // The channel gets control id 77 while the schedule is on top; after going back the list must
    // be read again, the channel must move to the end by its number, and its row must show 77.
    edited->setControlId(77);
    DBHelper::instance().saveContext();

    auto* schedule = qobject_cast<ChannelEPGForIphoneViewController*>(navigation->topViewController());
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(driver().tap(schedule->baseBackButton()));
    corvex::test::advance(1.0);
    settle();
    ASSERT_EQ(navigation->topViewController(), page);
    // The offset must equal exactly what it was before the schedule opened.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), scrolled) << "the list lost its place";
    // The list is read again: the renumbered channel moved to its new place by number.
    const QList<qint64> ids = shownIds();
    ASSERT_EQ(ids.last(), renumbered) << "the list was not read again";
    // row() scrolls to the last row, so it is only called after the offset has been checked.
    ChannelItemView* rowAgain = row(int(ids.size()) - 1);
    ASSERT_TRUE(rowAgain);
    EXPECT_EQ(rowAgain->channelNumLabel()->text(), QStringLiteral("77")) << "the editor's number does not show";
}
