#include "kit/ANPopoverSlider.h"
#include "kit/ANPopoverView.h"
#include "engine/CXDBManager.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/SoundOutputDevices.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/ProviderFinderRegistry.h"
#include "setup/channels/RCProviderSettingController.h"
#include "setup/channels/RCSettingProgressCell.h"
#include "setup/operator/RCCarrierViewController.h"
#include "tests/setup/ChannelsFixture.h"
#include "tests/support/ButtonDrags.h"

#include <gtest/gtest.h>

#include <string>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

// Hands over a prepared pick, or nothing (a cancelled search), and counts the searches.
class FakeFinder final : public ProviderFinderRegistry {
public:
    void fetchProviderWithCompletion(ViewController*, Completion completion) override
    {
        // Counted before the pick is looked at, so a cancelled search still counts: the cancelled
        // cases expect one search.
        ++searches;
        // With no pick the completion is never called, which is all a cancelled search looks like
        // to the tab: nothing is stored and no screen is pushed.
        if (pick)
            completion(*pick);
    }
    std::optional<ProviderModel> pick;
    int searches = 0;
};

class ProviderSettingTest : public ChannelsTest {
protected:
    void SetUp() override
    {
        ChannelsTest::SetUp();
        // Key names map to "code-<name>", so the batch the test button sends can be checked by its
        // codes: channel 325 comes out as code-3, code-2, code-5, then code-ok.
        QJsonObject keys;
        for (const char* name : {"3", "2", "5", "ok", "1"})
            keys.insert(QString::fromLatin1(name), key(QStringLiteral("code-") + QString::fromLatin1(name)));
        // The one remote every test opens the tab for; giveOperator and storedSource both work on
        // it.
        box = saveRemote(1, keys);
    }

    void giveOperator(const ProviderModel& model, bool withTable)
    {
        // The operator is stored on the remote as JSON text; storedSource and
        // ProviderModel::fromJsonText read it back the same way.
        box->setSource(model.toJsonText());
        ASSERT_TRUE(box->save());
        // Without a table the operator has no downloaded channels, the state in which the editor
        // row must run the finder before it opens.
        if (withTable) {
            // One channel and its area mapping under the operator's prov_id, committed at once, so
            // the editor finds exactly one result and the update test can see that a download
            // stored more than one.
            storeChannel(1, model.prov_id, QStringLiteral("CCTV-1 综合"), 0, 1);
            db().saveAreaChannelWithCids(QStringLiteral("1"), QStringLiteral("1"), model.prov_id);
            db().saveContext();
        }
    }

    // The tab as the facade makes it, shown alone in its stack.
    RCProviderSettingController* openTab()
    {
        // The facade hands back a plain ViewController; the tests need it to be a navigation stack
        // whose first screen is the settings tab.
        ViewController* page = CorvexSDK::settingControllerWithDevice(box);
        auto* stack = qobject_cast<NavigationController*>(page);
        EXPECT_NE(stack, nullptr);
        if (!stack)
            return nullptr;
        // Kept so tests can read pushes and pops; opening a second tab replaces it.
        navigation = stack;
        window()->setRootViewController(stack);
        // Lets the stack's appearance run, so the tab has loaded its rows and labels before a test
        // reads them.
        advance(0.5);
        return qobject_cast<RCProviderSettingController*>(stack->viewControllers().value(0));
    }

    // The remote's operator text once saved ("<unsaved>" while the remote has unsaved changes).
    [[nodiscard]] QString storedSource() const
    {
        // While the remote has uncommitted changes a comparison against an operator fails instead
        // of passing on a value that was never saved.
        return CXDBManager::context().hasChanges() ? QStringLiteral("<unsaved>") : box->source();
    }

    // A key never written reads as 0, which is what the "none" case expects to stay after a reset.
    static float storedGap() { return UserDefaults::standardUserDefaults().floatForKey(QStringLiteral("RCIntervalKey")); }

    std::shared_ptr<RemoteDevice> box;
    // Shared with the registry so the test can set a pick and read the search count after the tab
    // has used it.
    std::shared_ptr<FakeFinder> finder = std::make_shared<FakeFinder>();
    corvex::Scoped<ProviderFinderRegistry> finderRegistry{finder};
};

TEST_F(ProviderSettingTest, TheFacadeMakesTheTabFromItsSceneWithTheRemote)
{
    RCProviderSettingController* tab = openTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->remoteDevice(), box);
    EXPECT_EQ(navigation->tabBarItem().title, QStringLiteral("遥控设置"));
    // Rows in section 0 as the tests use them: 1 reserved programmes, 2 the operator, 3 channel
    // management, 4 the channel-table update.
    EXPECT_EQ(tab->tableView()->numberOfRows(0), 6);
    for (const char* text : {"只看高清频道", "预约节目", "电视运营商", "频道管理", "更新频道表", "遥控指令间隔"})
        EXPECT_NE(driver().findByText(QString::fromUtf8(text)), nullptr) << text;
}

struct GapCase {
    const char* name;
    // Left empty, "RCIntervalKey" is never written before the tab opens.
    std::optional<float> stored;
    // The value the slider shows when the tab opens.
    float slider;
    float afterReset; // what "RCIntervalKey" holds after a reset
};

class GapSlider : public ProviderSettingTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(GapSlider, ShowsTheStoredGapAndResetsOnlyAValueOtherThan900)
{
    if (GetParam().stored)
        UserDefaults::standardUserDefaults().setFloat(*GetParam().stored, QStringLiteral("RCIntervalKey"));
    RCProviderSettingController* tab = openTab();
    RCSettingProgressCell* cell = tab->progressCell();
    ASSERT_NE(cell, nullptr);
    // Stored values outside 50…1000 are shown at the nearer end (1500 shows 1000, 20 shows 50),
    // while 0 and 1 show 900.
    EXPECT_EQ(cell->slider()->minimumValue(), 50);
    EXPECT_EQ(cell->slider()->maximumValue(), 1000);
    EXPECT_FLOAT_EQ(cell->slider()->value(), GetParam().slider);
    EXPECT_TRUE(cell->slider()->isPopoverVisible());
    if (GetParam().stored) {
        // The clamped value the slider shows is not written back, so 1500 is still stored after
        // the tab opened.
        EXPECT_FLOAT_EQ(storedGap(), *GetParam().stored) << "showing the gap leaves the stored value alone";
    }

    driver().tap(cell->resetButton());
    EXPECT_FLOAT_EQ(storedGap(), GetParam().afterReset);
    // After a reset the slider shows the stored value when it is above 1 and 900 otherwise, capped
    // at 1000: the "zero" case stores 0 and shows 900, "one" keeps 1 and also shows 900.
    EXPECT_FLOAT_EQ(tab->progressCell()->slider()->value(), std::min(GetParam().afterReset > 1 ? GetParam().afterReset : 900.0F, 1000.0F));
}

// A reset leaves a missing key, 0, 1 and 900 as they are and writes 900 over any other value,
// whether inside the range or not.
INSTANTIATE_TEST_SUITE_P(Cases, GapSlider,
                         ::testing::Values(GapCase{"none", std::nullopt, 900, 0}, GapCase{"zero", 0.0F, 900, 0},
                                           GapCase{"one", 1.0F, 900, 1}, GapCase{"exactly_900", 900.0F, 900, 900},
                                           GapCase{"above_range_kept", 1500.0F, 1000, 900},
                                           GapCase{"below_range", 20.0F, 50, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProviderSettingTest, TheSliderStoresItsValueUnroundedAndResetRestores900)
{
    RCProviderSettingController* tab = openTab();
    ANPopoverSlider* slider = tab->progressCell()->slider();
    // The thumb dragged to about 437 ms, sideways across the row (the table's swipe must not
    // take the drag over): the gap stored is the slider's value as it stands, the bubble
    // shows it rounded.
    const QRectF track = slider->trackRectForBounds(slider->bounds());
    // Thumb centres at the current value and at 437.28, in the same bounds: their horizontal
    // distance is how far the drag must go.
    const QPointF thumb = slider->thumbRectForBounds(slider->bounds(), track, slider->value()).center();
    const QPointF target = slider->thumbRectForBounds(slider->bounds(), track, 437.28F).center();
    const float span = slider->maximumValue() - slider->minimumValue();
    // The driver works in window coordinates, so the start point is mapped out of the slider.
    const QPointF from = slider->mapTo(window(), thumb.toPoint());
    // A purely sideways drag, with no vertical offset, so the table has no reason to scroll.
    driver().drag(from, from + QPointF(target.x() - thumb.x(), 0));
    const float dragged = slider->value();
    // The tolerance is two pixels' worth of value: the span over the usable track width (track
    // minus thumb). With a span of 950 and 300 usable pixels that is about 6.3.
    EXPECT_NEAR(dragged, 437.28F, span / (track.width() - Slider::kThumbSize) * 2);
    // The stored gap is the slider's own float, not the rounded number the bubble shows.
    EXPECT_FLOAT_EQ(storedGap(), dragged);
    // The bubble rounds: a value of 437.28 reads "437ms".
    EXPECT_EQ(slider->popupView()->text(), QStringLiteral("%1ms").arg(qRound(dragged)));

    driver().tap(tab->progressCell()->resetButton());
    EXPECT_FLOAT_EQ(storedGap(), 900.0F);
    EXPECT_FLOAT_EQ(tab->progressCell()->slider()->value(), 900.0F);
    // No pending change: the write is committed at once rather than on a later save.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasPendingChanges());
}

TEST_F(ProviderSettingTest, TestSendsChannel325OfTheCurrentRemoteAsOneBatchWithTheStoredGap)
{
    UserDefaults::standardUserDefaults().setFloat(437.5F, QStringLiteral("RCIntervalKey"));
    // Makes this remote the current one; without it the test button only shows the prompt to
    // choose a remote.
    RDeviceLocalControl::sharedManager().setDevice(box);
    RCProviderSettingController* tab = openTab();
    driver().tap(tab->progressCell()->testButton());
    // Gives the batch time to be sent with the stored gap between its codes.
    advance(5);
    ASSERT_EQ(recorder.records().size(), 1u);
    const auto& batch = recorder.records().front();
    // The whole channel number and its confirming key go out as one recorded batch, not as four
    // separate sends.
    EXPECT_EQ(batch.codes, QStringList({"code-3", "code-2", "code-5", "code-ok"}));
    EXPECT_EQ(batch.kind, corvex::test::RecordingDriver::Kind::Batch);
}

TEST_F(ProviderSettingTest, TestWithoutACurrentRemoteSendsNothingAndSaysSo)
{
    RCProviderSettingController* tab = openTab();
    driver().tap(tab->progressCell()->testButton());
    // The overlay asks the user to choose a remote, and nothing reaches the recorder.
    EXPECT_EQ(overlayText(), QStringLiteral("请选择遥控器"));
    advance(5);
    EXPECT_TRUE(recorder.records().empty());
}

TEST_F(ProviderSettingTest, TheHDSwitchStoresAtOncePostsOnceAndANewTabShowsTheValue)
{
    int posts = 0;
    // Owns the observation so it can be removed before the owner goes out of scope.
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("AreaChannelDidUpdateNotification"),
                                                    [&](const Notification&) { ++posts; });
    RCProviderSettingController* tab = openTab();
    EXPECT_FALSE(tab->hdSwicher()->isOn());
    driver().tap(tab->hdSwicher());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("OnlyHDKey")));
    // The switch writes its value at once, with nothing left pending.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasPendingChanges());
    // One post per turn of the switch: two turns, two posts.
    EXPECT_EQ(posts, 1);
    driver().tap(tab->hdSwicher());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("OnlyHDKey")));
    EXPECT_EQ(posts, 2);

    // Written behind the tab's back: a freshly opened tab must read the value when it is made.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("OnlyHDKey"));
    EXPECT_TRUE(openTab()->hdSwicher()->isOn());
    NotificationCenter::defaultCenter().removeObserver(&owner);
}

TEST_F(ProviderSettingTest, UpdatingAStoredOperatorAsksThenDownloadsWithTheOverlays)
{
    giveOperator(ProviderModel{QStringLiteral("歌华有线"), 101, 1, QStringLiteral("北京"), 1, QStringLiteral("1")}, true);
    StandInSwitches late; // the channel table is held until the overlay was read
    late.delaySeconds = 0.5;
    server.setSwitches(QStringLiteral("default"), late);
    RCProviderSettingController* tab = openTab();
    // Row 4, the channel-table update, asks before downloading anything.
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 4}));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("更新频道表"));
    EXPECT_EQ(alert->message(), QStringLiteral("默认频道表是由系统提供的本地运营商频道表及频道号，下载后会替换当前的频道表"));
    // Cancel is the first button; the update button is found by its text.
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    driver().tapText(QStringLiteral("更新"));
    EXPECT_EQ(overlayText(), QStringLiteral("正在更新"));
    // The overlay blocks touches while the download runs.
    EXPECT_TRUE(ProgressOverlay::shared().blocksTouches());
    // The clock moves once past what the stand-in holds, then stands while the answer travels:
    // moved on while it is under way, it could reach the request's own time limit first.
    ASSERT_TRUE(waitUntil([&] { return !answered(QStringLiteral("default")).isEmpty(); }));
    advance(late.delaySeconds + 0.05);
    ASSERT_TRUE(waitUntil([&] { return ProgressOverlay::shared().kind() == ProgressOverlay::Kind::Success; }));
    EXPECT_EQ(overlayText(), QStringLiteral("更新成功"));
    EXPECT_EQ(ProgressOverlay::shared().shownStyle(), ProgressOverlay::Style::Dark);
    // The request carries the stored operator's prov_id.
    EXPECT_EQ(answered(QStringLiteral("default")).value(0).queryValue(QStringLiteral("prov_id")), QStringLiteral("101"));
    // More than the single channel giveOperator stored: the downloaded table is now in the
    // database.
    EXPECT_GT(db().areaChannelsWithTagIds(QString(), 101).size(), 1);
}

TEST_F(ProviderSettingTest, ADictionaryAnswerShowsTheFailureAndCancelDownloadsNothing)
{
    server.setOperation(QStringLiteral("default"), [](const StandInRequest&) { return StandInResponse::json(R"({"error":1})"); });
    giveOperator(huashu(), true);
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 4}));
    driver().tapText(QStringLiteral("取消"));
    // Time and events for any request to show up, so an empty request list means cancel really
    // sent nothing.
    advance(1);
    corvex::test::processEvents(50);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("default")).isEmpty());

    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 4}));
    driver().tapText(QStringLiteral("更新"));
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::shared().kind() == ProgressOverlay::Kind::Error; }));
    EXPECT_EQ(overlayText(), QStringLiteral("更新失败"));
    EXPECT_EQ(ProgressOverlay::shared().shownStyle(), ProgressOverlay::Style::Dark);
}

TEST_F(ProviderSettingTest, ChoosingTheSameOperatorAgainStoresItDownloadsAndSavesTheRemote)
{
    giveOperator(huashu(), true);
    RCProviderSettingController* tab = openTab();
    // Called as the chooser would call it once a pick is made, here with the operator the remote
    // already has.
    tab->carrierDidChoose(huashu());
    // Even an unchanged operator is stored again and committed, as storedSource would otherwise
    // read "<unsaved>".
    EXPECT_EQ(ProviderModel::fromJsonText(storedSource()), huashu());
    EXPECT_EQ(tab->provider(), huashu());
    // Choosing also starts the table download, for the same operator too.
    ASSERT_TRUE(waitAnswered(QStringLiteral("default")));
    EXPECT_EQ(answered(QStringLiteral("default")).value(0).queryValue(QStringLiteral("prov_id")), QStringLiteral("301"));
}

TEST_F(ProviderSettingTest, ChoosingAnotherOperatorMakesItTheTabsOperator)
{
    giveOperator(huashu(), true);
    RCProviderSettingController* tab = openTab();
    const ProviderModel other{QStringLiteral("浙江电信IPTV"), 302, 85, QStringLiteral("杭州"), 0, QStringLiteral("2")};
    tab->carrierDidChoose(other);
    EXPECT_EQ(ProviderModel::fromJsonText(storedSource()), other);
    ASSERT_TRUE(waitAnswered(QStringLiteral("default")));
    EXPECT_EQ(answered(QStringLiteral("default")).value(0).queryValue(QStringLiteral("prov_id")), QStringLiteral("302"));
    // The tab's operator row now shows the new operator's name.
    EXPECT_NE(driver().findByText(QStringLiteral("浙江电信IPTV")), nullptr);
}

TEST_F(ProviderSettingTest, TheOperatorRowOpensTheChooserWhosePickBecomesTheRemotesOperator)
{
    RCProviderSettingController* tab = openTab();
    // Row 2, the operator row, pushes the chooser.
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 2}));
    advance(1);
    auto* chooser = qobject_cast<RCCarrierViewController*>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->hidesBottomBarWhenPushed());
    ASSERT_TRUE(corvex::test::waitUntil([&] { return !chooser->dataArr().isEmpty(); }));
    settle();
    ASSERT_TRUE(driver().tapRow(chooser->tableView(), {0, 0}));
    // The id is read from the chooser's own selection so the test does not depend on the order of
    // the list.
    const qint64 picked = chooser->dataArr().at(chooser->selectedIndex()).id();
    ASSERT_TRUE(driver().tap(chooser->nextButton()));
    advance(1);

    // Confirming the pick pops the chooser back to the tab.
    EXPECT_EQ(navigation->topViewController(), tab);
    ASSERT_TRUE(ProviderModel::fromJsonText(storedSource()).has_value());
    EXPECT_EQ(qint64(ProviderModel::fromJsonText(storedSource())->prov_id), picked);
}

TEST_F(ProviderSettingTest, ReservedProgrammesOpenTheRegisteredScreenOrAPlaceholder)
{
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 1}));
    advance(1);
    // With no screen registered under the guide's nib name, a placeholder with this title is
    // pushed.
    EXPECT_EQ(navigation->topViewController()->title(), QStringLiteral("预约节目"));
    navigation->popViewController(false);
    advance(1);

    // The guide's screen, for this test only (nibs registered through the scenes live in the nibs).
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SceneRegistry> scenes;
    // A factory under the nib name the tab looks for; the pushed screen's title tells which path
    // was taken.
    SceneRegistry::instance().registerNib(QStringLiteral("OrderProgramsViewController"), [] {
        auto* reserved = new ViewController();
        reserved->setTitle(QStringLiteral("已预约"));
        return reserved;
    });
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 1}));
    advance(1);
    EXPECT_EQ(navigation->topViewController()->title(), QStringLiteral("已预约"));
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
}

TEST_F(ProviderSettingTest, EditorOpensAtOnceForAnOperatorWithATable)
{
    giveOperator(huashu(), true);
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 3}));
    advance(1);
    auto* editor = qobject_cast<ChannelManagerViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->provider(), huashu());
    // The operator already has a table, so the editor opens without any search.
    EXPECT_EQ(finder->searches, 0);
    // The single channel giveOperator stored.
    EXPECT_EQ(editor->fetchResults().size(), 1);
}

TEST_F(ProviderSettingTest, TheEditorOpenedFromTheTabShowsABackPictureThatGoesBack)
{
    giveOperator(huashu(), true);
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(driver().tapText(QStringLiteral("频道管理")));
    advance(1);
    ASSERT_TRUE(qobject_cast<ChannelManagerViewController*>(navigation->topViewController()));

    // The back item is found by its object name, not by its picture.
    auto* back = qobject_cast<Button*>(driver().findByName(QStringLiteral("backItem")));
    ASSERT_TRUE(back);
    const QImage shown = back->imageView()->image().toImage();
    EXPECT_EQ(shown, ImageView::imageNamed(QStringLiteral("btn_back_arrow")).toImage()) << "a back arrow";
    EXPECT_NE(shown, ImageView::imageNamed(QStringLiteral("icon_back_white")).toImage()) << "not the drawer's menu";
    // Tapping it pops the editor back to the tab.
    ASSERT_TRUE(driver().tap(back));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), tab);
}

TEST_F(ProviderSettingTest, EditorRowFindsTheOperatorFirstWhenItsTableWasNeverDownloaded)
{
    giveOperator(huashu(), false);
    const ProviderModel picked{QStringLiteral("浙江电信IPTV"), 302, 85, QStringLiteral("杭州"), 0, QStringLiteral("2")};
    // The pick differs from the stored operator: the editor must use the pick and store it in its
    // place.
    finder->pick = picked;
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, 3}));
    advance(1);
    // Exactly one search, run because the stored operator has no table.
    EXPECT_EQ(finder->searches, 1);
    auto* editor = qobject_cast<ChannelManagerViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->provider(), picked);
    EXPECT_EQ(ProviderModel::fromJsonText(storedSource()), picked);
}

struct FinderCase {
    const char* name;
    int row;
    bool picks;
};

class RowsWithoutOperator : public ProviderSettingTest, public ::testing::WithParamInterface<FinderCase> {};

TEST_P(RowsWithoutOperator, RunTheFinderAndStoreOnlyAPick)
{
    // No operator is stored in these cases, so both rows have to run the finder.
    if (GetParam().picks)
        finder->pick = huashu();
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(driver().tapRow(tab->tableView(), {0, GetParam().row}));
    advance(1);
    EXPECT_EQ(finder->searches, 1);
    if (!GetParam().picks) {
        // Empty, not "<unsaved>": a cancelled search stores nothing and leaves no uncommitted
        // change.
        EXPECT_TRUE(storedSource().isEmpty());
        EXPECT_EQ(navigation->topViewController(), tab);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        return;
    }
    EXPECT_EQ(ProviderModel::fromJsonText(storedSource()), huashu());
    // After a pick, the update row goes on to its confirming alert; the editor row pushes the
    // editor.
    if (GetParam().row == 4) {
        EXPECT_EQ(AlertView::visibleAlerts().size(), 1) << "then asks before downloading";
    } else {
        EXPECT_NE(qobject_cast<ChannelManagerViewController*>(navigation->topViewController()), nullptr);
    }
}

// The two rows that need an operator, each with a pick and with a cancelled search.
INSTANTIATE_TEST_SUITE_P(Cases, RowsWithoutOperator,
                         ::testing::Values(FinderCase{"editor_pick", 3, true}, FinderCase{"editor_cancelled", 3, false},
                                           FinderCase{"update_pick", 4, true}, FinderCase{"update_cancelled", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProviderSettingTest, TheConnectionLineFollowsTheAccessoryWhileVisibleAndOnItsNextAppearance)
{
    // The recorder reports no accessory, so the label shows none when the tab opens.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    RCProviderSettingController* tab = openTab();
    EXPECT_EQ(tab->connectionTypeLabel()->text(), QStringLiteral("当前红外连接方式：无"));
    auto& center = NotificationCenter::defaultCenter();
    // While visible, the tab follows the connect and disconnect notifications as they are posted.
    center.postNotificationName(QString::fromLatin1(SoundOutputDevices::kDidConnectNotification));
    EXPECT_EQ(tab->connectionTypeLabel()->text(), QStringLiteral("当前红外连接方式：岚拓控键"));
    center.postNotificationName(QString::fromLatin1(RDConnectionManager::kDisconnectNotification));
    EXPECT_EQ(tab->connectionTypeLabel()->text(), QStringLiteral("当前红外连接方式：无"));

    // Hidden under another screen it does not listen; it looks again when shown.
    navigation->pushViewController(new ViewController(), false);
    advance(1);
    // Posted while the tab is covered: the label keeps its old text.
    center.postNotificationName(QString::fromLatin1(SoundOutputDevices::kDidConnectNotification));
    EXPECT_EQ(tab->connectionTypeLabel()->text(), QStringLiteral("当前红外连接方式：无"));
    // Only the recorder's state changes here; the label must pick it up on reappearance, with no
    // notification.
    recorder.setActs(corvex::test::CommandRecorder::Acts::Connected);
    navigation->popViewController(false);
    advance(1);
    EXPECT_EQ(tab->connectionTypeLabel()->text(), QStringLiteral("当前红外连接方式：岚拓控键"));
}

// A drag up or a swipe that starts on the settings tab's HD switch or on a row that opens a
// screen (reserved programmes, the operator) scrolls the list where it is taller than the window,
// turns nothing and opens nothing; a tap on the same switch or row still turns or opens it.
enum class SettingPart { HdSwitch, ReservedRow, OperatorRow };

struct SettingDragCase {
    const char* name;
    SettingPart part;
    corvex::test::ButtonGesture gesture;
};

class SettingTabDrag : public ProviderSettingTest, public ::testing::WithParamInterface<SettingDragCase> {};

TEST_P(SettingTabDrag, OnlyATapTurnsOrOpens)
{
    const SettingDragCase& c = GetParam();
    RCProviderSettingController* tab = openTab();
    ASSERT_TRUE(tab);
    // Laid out first so the rows exist and can be found by index.
    tab->tableView()->layoutIfNeeded();
    // The gesture starts on the switch or on the cell of row 1 or row 2.
    View* start = c.part == SettingPart::HdSwitch ? static_cast<View*>(tab->hdSwicher())
                                                  : tab->tableView()->cellForRow({0, c.part == SettingPart::ReservedRow ? 1 : 2});
    ASSERT_TRUE(start);
    // Names the scrolling list the gesture may move, so the helper can tell a scroll from a tap.
    const corvex::test::ButtonInView target{start, corvex::test::listToScroll(tab->tableView()), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    // The helper checks that only the tap case fired the control.
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    advance(1);
    const bool tap = c.gesture == corvex::test::ButtonGesture::Tap;
    // The key is set only by a tap on the switch.
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("OnlyHDKey")), tap && c.part == SettingPart::HdSwitch);
    // A screen is pushed only by a tap on a row; a tap on the switch pushes nothing.
    EXPECT_EQ(navigation->topViewController() != tab, tap && c.part != SettingPart::HdSwitch) << "only a tap on a row opens its screen";
}

// Each of the three parts with a drag up, a sideways swipe and a tap.
INSTANTIATE_TEST_SUITE_P(Parts, SettingTabDrag,
                         ::testing::Values(SettingDragCase{"HdSwitchDragUp", SettingPart::HdSwitch, corvex::test::ButtonGesture::DragUp},
                                           SettingDragCase{"HdSwitchSwipeLeft", SettingPart::HdSwitch, corvex::test::ButtonGesture::SwipeLeft},
                                           SettingDragCase{"HdSwitchTap", SettingPart::HdSwitch, corvex::test::ButtonGesture::Tap},
                                           SettingDragCase{"ReservedRowDragUp", SettingPart::ReservedRow, corvex::test::ButtonGesture::DragUp},
                                           SettingDragCase{"ReservedRowSwipeLeft", SettingPart::ReservedRow, corvex::test::ButtonGesture::SwipeLeft},
                                           SettingDragCase{"ReservedRowTap", SettingPart::ReservedRow, corvex::test::ButtonGesture::Tap},
                                           SettingDragCase{"OperatorRowDragUp", SettingPart::OperatorRow, corvex::test::ButtonGesture::DragUp},
                                           SettingDragCase{"OperatorRowSwipeLeft", SettingPart::OperatorRow, corvex::test::ButtonGesture::SwipeLeft},
                                           SettingDragCase{"OperatorRowTap", SettingPart::OperatorRow, corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
