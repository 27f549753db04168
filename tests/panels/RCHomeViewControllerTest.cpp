/*
 * Drives the home screen through the HomeTest fixture: remotes are written to the store with
 * storeRemote, the home is shown, and taps and presses go through driver(). Sent codes land in the
 * fixture's recorder and are compared with codeOf(library id, key name). Each remote's panel state
 * is a map kept in UserDefaults under "LocalDeviceIdKey" plus the remote's local id. Some tests
 * seed that map before showHome so the cells read it as they load. Other tests open a second
 * SQLite connection to the store file so that the home meets a refused delete or a key row it did
 * not write.
 */
#include "engine/screens/BrowserRegistry.h"
#include "panels/devices/AirConditionViewController.h"
#include "panels/devices/TVDevicesViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCTitleView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "tests/panels/HomeFixture.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using corvex::test::advance;

namespace {

// These are the names the home's connection dot listens for; the tests post them straight to the
// default centre.
const auto kConnect = QStringLiteral("NotificationDeviceDidConnect");
const auto kDisconnect = QStringLiteral("NotificationConnectDeviceDidDisConnect");

} // namespace

// ---- Quick power key

struct PowerCase {
    const char* name;
    // Device type code. The rows use 2, 6, 7 and 8, and only 6, 7 and 8 let the cell show a stored
    // on state.
    int type;
    // Key names stored for the remote. For a selected light, having "poweroff" among them makes it
    // the key that is sent.
    QStringList keys;
    bool storedOn;   // the panel state says "on" before the tap (the key shows selected)
    bool editing;
    QString expectedKey; // empty: nothing handed over
    QString storedAfter; // "ARPowerKey" afterwards; empty: nothing stored
};

class HomePower : public HomeTest, public ::testing::WithParamInterface<PowerCase> { };

TEST_P(HomePower, HandsOverTheKeyOfTheTypeAndFlipsTheFlag)
{
    const PowerCase& c = GetParam();
    // The last argument is the code-library id that codeOf later pairs with a key name to build
    // the expected code.
    const auto remote = storeRemote(c.type, c.keys, QStringLiteral("华视"), QStringLiteral("M-1"), QStringLiteral("9001"));
    ASSERT_TRUE(remote);
    // The state is written before the home is shown so the cell already reads it when it first
    // loads.
    if (c.storedOn)
        UserDefaults::standardUserDefaults().setObject(QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("1")}},
                                                       QStringLiteral("LocalDeviceIdKey") + remote->localDevice_id());
    ASSERT_TRUE(showHome());
    if (c.editing) {
        // A long press puts the home into edit mode, and in that mode a power tap must hand
        // nothing over.
        driver().longPress(remoteCell(0));
        ASSERT_TRUE(home->isEditing());
    }
    RCDeviceCollectionViewCell* cell = remoteCell(0);
    ASSERT_TRUE(cell);
    // A TV (type 2) never shows as on here, even when a stored state would say so.
    EXPECT_EQ(cell->isPowerOn(), c.storedOn && (c.type == 6 || c.type == 7 || c.type == 8));

    ASSERT_TRUE(driver().tap(cell->powerButton()));

    if (c.expectedKey.isEmpty()) {
        EXPECT_TRUE(recorder.records().empty());
    } else {
        ASSERT_EQ(recorder.records().size(), 1u);
        EXPECT_EQ(recorder.records().front().code(), codeOf(QStringLiteral("9001"), c.expectedKey));
        // A press asks for no answer: the send's outcome is not shown.
        EXPECT_NE(ProgressOverlay::shared().status(), QStringLiteral("发送完毕"));
    }
    const QVariantMap state = panelState(remote->localDevice_id());
    // When nothing was stored before and nothing is expected after, the map must stay empty, as
    // for the TV row. A row that starts on and expects nothing stored is not checked either way.
    if (c.storedAfter.isEmpty() && !c.storedOn) {
        EXPECT_TRUE(state.isEmpty());
    } else if (!c.storedAfter.isEmpty()) {
        EXPECT_EQ(state.value(QStringLiteral("ARPowerKey")), QVariant(c.storedAfter));
    }
}

// The rows show a selected fan with only "power" sending power and storing "0", and an unselected
// light sending power and storing "1".
INSTANTIATE_TEST_SUITE_P(
    Types, HomePower,
    ::testing::Values(
        PowerCase{"SelectedFanWithoutPoweroffSendsPower", 6, {QStringLiteral("power")}, true, false, QStringLiteral("power"), QStringLiteral("0")},
        PowerCase{"SelectedLightWithPoweroffSendsPoweroff", 8, {QStringLiteral("power"), QStringLiteral("poweroff")}, true, false,
                  QStringLiteral("poweroff"), QStringLiteral("0")},
        PowerCase{"LightThatIsOffSendsPower", 8, {QStringLiteral("power"), QStringLiteral("poweroff")}, false, false,
                  QStringLiteral("power"), QStringLiteral("1")},
        PowerCase{"TvSendsPowerAndStoresNothing", 2, {QStringLiteral("power")}, false, false, QStringLiteral("power"), QString()},
        PowerCase{"WhileEditingNothingIsSent", 7, {QStringLiteral("on"), QStringLiteral("off")}, false, true, QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The home's power key on an air conditioner sends what the panel's own power key sends: "off"
// while the stored state says on, else the stored mode with its temperature. A key the remote
// has no code for (the code library has no "on") is never shown as sent: the user is told and
// the stored state stays.
struct AcHomeCase {
    // Key names the air conditioner's remote holds; a mode's key is the mode followed by its
    // temperature.
    const char* name;
    QStringList keys;
    // Panel map written before the home appears; an empty map writes nothing.
    QVariantMap stored;
    QString sent;        // empty: nothing handed over
    QString message;     // what the user is told; empty: nothing
    QString powerAfter;  // "ARPowerKey" afterwards; empty: not stored
};

class HomeAcPower : public HomeTest, public ::testing::WithParamInterface<AcHomeCase> { };

TEST_P(HomeAcPower, SendsWhatThePanelWouldOrTellsThatThereIsNoCode)
{
    const AcHomeCase& c = GetParam();
    // Type 7 is the air conditioner, the only type this suite covers.
    const auto ac = storeRemote(7, c.keys, QStringLiteral("天明"), QStringLiteral("KFR"), QStringLiteral("9002"));
    ASSERT_TRUE(ac);
    const QString stateKey = QStringLiteral("LocalDeviceIdKey") + ac->localDevice_id();
    if (!c.stored.isEmpty())
        UserDefaults::standardUserDefaults().setObject(c.stored, stateKey);
    ASSERT_TRUE(showHome());
    // The state is read before the tap, so that the failure rows can show that the key did not
    // move.
    const bool wasOn = remoteCell(0)->isPowerOn();

    ASSERT_TRUE(driver().tap(remoteCell(0)->powerButton()));

    // Exactly one code or none at all: the list must not contain a failed attempt next to a sent
    // one.
    EXPECT_EQ(recorder.codes(), c.sent.isEmpty() ? QStringList() : QStringList{codeOf(QStringLiteral("9002"), c.sent)});
    if (!c.message.isEmpty())
        EXPECT_EQ(ProgressOverlay::shared().status(), c.message);
    const QVariantMap state = panelState(ac->localDevice_id());
    // When nothing is to be stored, both the whole map and the cell's key must look as they did
    // before the tap.
    if (c.powerAfter.isEmpty()) {
        EXPECT_EQ(state, c.stored) << "the stored state changed although nothing was sent";
        EXPECT_EQ(remoteCell(0)->isPowerOn(), wasOn);
        EXPECT_EQ(remoteCell(0)->powerButton()->isSelected(), wasOn);
    } else {
        EXPECT_EQ(state.value(QStringLiteral("ARPowerKey")).toString(), c.powerAfter);
        EXPECT_EQ(remoteCell(0)->isPowerOn(), c.powerAfter == QStringLiteral("1"));
        // The panel's other entries stay as they were.
        for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it) {
            // Only the power entry may change. For the cooling-at-24 row this means "ARModelKey"
            // and the nested "ar" map stay the same.
            if (it.key() != QStringLiteral("ARPowerKey"))
                EXPECT_EQ(state.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

namespace {

// Holds "off", two cooling keys, one heating key and the auto key "aa", so that every mode the
// rows store has a code.
const QStringList kAcKeys{QStringLiteral("off"), QStringLiteral("ar26"), QStringLiteral("ar24"), QStringLiteral("ah20"),
                          QStringLiteral("aa")};
// Stored off, in mode "ar", with that mode's temperature nested under "ar". The home's power key
// therefore builds "ar" + 24 = "ar24".
const QVariantMap kCoolingAt24{{QStringLiteral("ARPowerKey"), QStringLiteral("0")},
                               {QStringLiteral("ARModelKey"), QStringLiteral("ar")},
                               {QStringLiteral("ar"), QVariantMap{{QStringLiteral("ARTempKey"), 24}}}};

} // namespace

// With nothing stored, the row expects "ar26". This is the mode and temperature the home falls
// back to.
INSTANTIATE_TEST_SUITE_P(
    States, HomeAcPower,
    ::testing::Values(
        AcHomeCase{"NothingStoredSwitchesOnInCoolingAt26", kAcKeys, {}, QStringLiteral("ar26"), QString(), QStringLiteral("1")},
        AcHomeCase{"OffInCoolingAt24SendsAr24", kAcKeys, kCoolingAt24, QStringLiteral("ar24"), QString(), QStringLiteral("1")},
        AcHomeCase{"OffInHeatingAt20SendsAh20", kAcKeys,
                   QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("0")},
                               {QStringLiteral("ARModelKey"), QStringLiteral("ah")},
                               {QStringLiteral("ah"), QVariantMap{{QStringLiteral("ARTempKey"), 20}}}},
                   QStringLiteral("ah20"), QString(), QStringLiteral("1")},
        AcHomeCase{"OffInAutoSendsAa", kAcKeys,
                   QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("0")}, {QStringLiteral("ARModelKey"), QStringLiteral("aa")}},
                   QStringLiteral("aa"), QString(), QStringLiteral("1")},
        AcHomeCase{"OnSendsOff", kAcKeys,
                   QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("1")}, {QStringLiteral("ARModelKey"), QStringLiteral("ar")}},
                   QStringLiteral("off"), QString(), QStringLiteral("0")},
        AcHomeCase{"WithoutACodeForTheModeNothingIsSentAndTheUserIsTold", {QStringLiteral("off"), QStringLiteral("aa")}, kCoolingAt24,
                   QString(), QStringLiteral("遥控失败，暂无遥控数据"), QString()},
        AcHomeCase{"WithoutACodeForOffTheKeyStaysOn", {QStringLiteral("ar26")},
                   QVariantMap{{QStringLiteral("ARPowerKey"), QStringLiteral("1")}, {QStringLiteral("ARModelKey"), QStringLiteral("ar")}},
                   QString(), QStringLiteral("遥控失败，暂无遥控数据"), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTest, AFanWithoutAPowerCodeIsNotShownAsSwitched)
{
    // The remote holds only "swing", so neither "power" nor "poweroff" can be sent.
    const auto fan = storeRemote(6, {QStringLiteral("swing")}, QStringLiteral("美风"), QStringLiteral("FS-40"), QStringLiteral("9005"));
    ASSERT_TRUE(showHome());
    ASSERT_TRUE(driver().tap(remoteCell(0)->powerButton()));
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("遥控失败，暂无遥控数据"));
    EXPECT_FALSE(remoteCell(0)->isPowerOn());
    // Nothing was sent, so no panel state is created for the fan.
    EXPECT_TRUE(panelState(fan->localDevice_id()).isEmpty());
}

TEST_F(HomeTest, WithoutAnAccessoryTheChooserComesAndTheKeyIsNotShownAsSwitched)
{
    const auto ac = storeRemote(7, kAcKeys, QStringLiteral("天明"), QStringLiteral("KFR"), QStringLiteral("9006"));
    // The recorder now answers as if no accessory is connected. A send then asks for the chooser
    // instead of recording a code.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    ASSERT_TRUE(showHome());
    // Requests are counted from here, so that any made while the home was shown are left out.
    const int chooserBefore = recorder.chooserRequests();
    ASSERT_TRUE(driver().tap(remoteCell(0)->powerButton()));
    EXPECT_GT(recorder.chooserRequests(), chooserBefore);
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_FALSE(remoteCell(0)->isPowerOn());
    EXPECT_TRUE(panelState(ac->localDevice_id()).isEmpty());
}

// The air conditioner's own panel switches it; the home's key shows the new state on return,
// whether the user tapped the panel's home item or pressed Escape or the mouse's back button
// (which go back through that same item).
enum class LeavePanel { HomeItem, Escape, MouseBack };

struct PanelSwitchCase {
    const char* name;
    // The panel stores on as it opens, so 0 taps leaves on, 1 leaves off and 2 leaves on again.
    int powerTaps; // in the panel, which stores "on" when it first opens
    bool on;
    LeavePanel leave = LeavePanel::HomeItem;
};

class HomePowerAfterThePanel : public HomeTest, public ::testing::WithParamInterface<PanelSwitchCase> { };

TEST_P(HomePowerAfterThePanel, ShowsTheStateThePanelLeft)
{
    const PanelSwitchCase& c = GetParam();
    const auto ac = storeRemote(7, {QStringLiteral("off"), QStringLiteral("ar26")}, QStringLiteral("天明"), QStringLiteral("KFR"),
                                QStringLiteral("9030"));
    ASSERT_TRUE(showHome());
    ASSERT_FALSE(remoteCell(0)->isPowerOn());

    // A tap on the name opens a tab controller. Its first tab is a navigation controller whose
    // root is the air conditioner's panel.
    ASSERT_TRUE(driver().tap(remoteCell(0)->nameLabel()));
    advance(1);
    auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
    ASSERT_TRUE(tabs);
    auto* page = qobject_cast<NavigationController*>(tabs->viewControllers().value(0));
    auto* panel = page ? qobject_cast<AirConditionViewController*>(page->viewControllers().value(0)) : nullptr;
    ASSERT_TRUE(panel);
    for (int i = 0; i < c.powerTaps; ++i)
        ASSERT_TRUE(driver().tap(panel->powerButton()));
    // The first bar item is the panel's home item, which Escape and the mouse's back button also
    // go through.
    const QList<Button*> barItems = page->navigationBar()->itemButtons();
    ASSERT_FALSE(barItems.isEmpty());
    if (c.leave == LeavePanel::HomeItem)
        ASSERT_TRUE(driver().tap(barItems.first())); // the panel's home item
    else if (c.leave == LeavePanel::Escape)
        driver().pressKey(Qt::Key_Escape);
    else
        driver().pressMouseBackButton();
    // Lets the pop animation finish before the home is checked.
    advance(1);

    ASSERT_EQ(navigation->topViewController(), home);
    EXPECT_FALSE(navigation->isNavigationBarHidden()); // the home item shows the home's bar again
    EXPECT_EQ(panelState(ac->localDevice_id()).value(QStringLiteral("ARPowerKey")).toString(),
              c.on ? QStringLiteral("1") : QStringLiteral("0"));
    // Cells are laid out again before they are read, so that the cell shows the state refreshed on
    // return.
    home->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(remoteCell(0));
    EXPECT_EQ(remoteCell(0)->isPowerOn(), c.on);
    EXPECT_EQ(remoteCell(0)->powerButton()->isSelected(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Taps, HomePowerAfterThePanel,
                         ::testing::Values(PanelSwitchCase{"OpenedOnly", 0, true}, PanelSwitchCase{"SwitchedOff", 1, false},
                                           PanelSwitchCase{"SwitchedOffAndOnAgain", 2, true},
                                           PanelSwitchCase{"SwitchedOffLeftByEscape", 1, false, LeavePanel::Escape},
                                           PanelSwitchCase{"OpenedOnlyLeftByMouseBack", 0, true, LeavePanel::MouseBack}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Names and the live list

TEST_F(HomeTest, EmptyBrandAndOwnNameFallBackAndAStoredRemoteAppearsByItself)
{
    // An empty brand, and below that an empty own name, make the name label fall back to a fixed
    // text and the display label show the model.
    const auto unnamed = storeRemote(2, {QStringLiteral("power")}, QString(), QStringLiteral("HV-42"), QStringLiteral("9003"));
    ASSERT_TRUE(unnamed);
    unnamed->setShow_name(QString());
    ASSERT_TRUE(unnamed->save());
    ASSERT_TRUE(showHome());
    // Two items: the remote and the add cell, which always follows the remotes.
    ASSERT_EQ(home->collectionView()->numberOfItems(0), 2);
    EXPECT_EQ(remoteCell(0)->nameLabel()->text(), QStringLiteral("未命名"));
    EXPECT_EQ(remoteCell(0)->displayNameLabel()->text(), QStringLiteral("HV-42"));

    const auto later = storeRemote(6, {QStringLiteral("power")}, QStringLiteral("美风"), QStringLiteral("FS-40"), QStringLiteral("9004"));
    ASSERT_TRUE(later);
    EXPECT_EQ(home->rcArray().size(), 2); // the list is replaced inside the save
    // A zero-length advance lets the queued grid update run, and only then does the grid hold
    // three items.
    advance(0);
    home->collectionView()->layoutIfNeeded();
    ASSERT_EQ(home->collectionView()->numberOfItems(0), 3);
    // The new remote takes item 1, ahead of the add cell, which moves to item 2.
    EXPECT_EQ(remoteCell(1)->nameLabel()->text(), QStringLiteral("美风"));
}

// ---- Deleting

TEST_F(HomeTest, ConfirmingTheDeleteAlertRemovesExactlyThatRemote)
{
    // Three remotes give four items with the add cell. Deleting item 1 must shift the third remote
    // into its place.
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9010"));
    storeRemote(6, {QStringLiteral("power")}, QStringLiteral("美风"), QStringLiteral("B"), QStringLiteral("9011"));
    storeRemote(8, {QStringLiteral("power")}, QStringLiteral("明亮"), QStringLiteral("C"), QStringLiteral("9012"));
    ASSERT_TRUE(showHome());

    driver().longPress(remoteCell(1));
    EXPECT_TRUE(home->isEditing());
    ASSERT_TRUE(remoteCell(1));
    EXPECT_FALSE(remoteCell(1)->deleteButton()->isHidden());
    ASSERT_TRUE(driver().tap(remoteCell(1)->deleteButton()));
    EXPECT_TRUE(home->isEditing()); // a tap on a button keeps the edit mode

    const auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front()->title(), QStringLiteral("删除确认"));
    EXPECT_EQ(alerts.front()->message(), QStringLiteral("确认要删除此遥控器吗"));
    EXPECT_EQ(alerts.front()->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alerts.front()->buttonTitleAtIndex(1), QStringLiteral("确认"));
    // Button 1 confirms, button 0 cancels, in the order the titles were checked above.
    tapAlertButton(alerts.front(), 1);
    advance(1);

    // The grid's update must agree with the data source's count, 4 − 1 = 3 items.
    EXPECT_TRUE(home->collectionView()->lastUpdateWasConsistent());
    home->collectionView()->layoutIfNeeded();
    ASSERT_EQ(home->collectionView()->numberOfItems(0), 3);
    EXPECT_EQ(remoteCell(0)->nameLabel()->text(), QStringLiteral("华视"));
    EXPECT_EQ(remoteCell(1)->nameLabel()->text(), QStringLiteral("明亮"));
    // Two rows are left in the store, so only the tapped remote's row went.
    EXPECT_EQ(CXDBManager::context().fetch<RemoteDevice>().size(), 2);
    EXPECT_TRUE(home->isEditing());
}

TEST_F(HomeTest, CancellingTheDeleteAlertKeepsTheRemote)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9013"));
    ASSERT_TRUE(showHome());
    driver().longPress(remoteCell(0));
    ASSERT_TRUE(home->isEditing());
    ASSERT_TRUE(driver().tap(remoteCell(0)->deleteButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // Button 0 cancels, so neither the store nor the grid may change.
    tapAlertButton(AlertView::visibleAlerts().front(), 0);
    advance(1);
    EXPECT_EQ(CXDBManager::context().fetch<RemoteDevice>().size(), 1);
    EXPECT_EQ(home->collectionView()->numberOfItems(0), 2);
}

TEST_F(HomeTest, DeletingTheLastRemoteWhileEditingEndsTheEditModeAndCentresTheAddCell)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9014"));
    ASSERT_TRUE(showHome());
    driver().longPress(remoteCell(0));
    ASSERT_TRUE(home->isEditing());

    ASSERT_TRUE(driver().tap(remoteCell(0)->deleteButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    tapAlertButton(AlertView::visibleAlerts().front(), 1);
    advance(1);

    EXPECT_FALSE(home->isEditing());
    // Leaving edit mode also detaches the tap recognizer that ends it.
    EXPECT_EQ(home->tapGesture()->view(), nullptr);
    home->collectionView()->layoutIfNeeded();
    ASSERT_EQ(home->collectionView()->numberOfItems(0), 1);
    const QRectF addCell = home->collectionView()->frameForItem(IndexPath::forItem(0, 0));
    const QSizeF screen = AppInfo::instance().screenSize();
    // The lone add cell sits centred, with its top at height·110/737. On a 568-high screen that is
    // ≈ 84.776, as in the grid test.
    EXPECT_NEAR(addCell.center().x(), screen.width() / 2, 0.5);
    EXPECT_NEAR(addCell.top(), screen.height() * 110 / 737, 0.01);
}

TEST_F(HomeTest, AFailedDeleteSaysSoAndKeepsTheCell)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9015"));
    ASSERT_TRUE(showHome());
    // A second connection to the same store file adds a trigger that aborts every delete on
    // RemoteDevice, so the home's delete fails.
    const QString path = CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath();
    {
        const QString connection = QStringLiteral("home-refuse");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE DELETE ON RemoteDevice BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    driver().longPress(remoteCell(0));
    ASSERT_TRUE(home->isEditing());
    ASSERT_TRUE(driver().tap(remoteCell(0)->deleteButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    tapAlertButton(AlertView::visibleAlerts().front(), 1);
    // Only a short advance, so the error overlay is read while it still shows.
    advance(0.1);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("删除失败！"));
    home->collectionView()->layoutIfNeeded();
    // The failed delete leaves the remote and the add cell, two items, with the same name in the
    // first.
    EXPECT_EQ(home->collectionView()->numberOfItems(0), 2);
    ASSERT_TRUE(remoteCell(0));
    EXPECT_EQ(remoteCell(0)->nameLabel()->text(), QStringLiteral("华视"));
}

// ---- The connection dot

TEST_F(HomeTest, TheDotFollowsTheAccessoryOnlyWhileTheHomeIsVisible)
{
    // Not connected at start, so the dot begins in its off colour.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    ASSERT_TRUE(showHome());
    RCTitleView* title = home->titleView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusColor(), QColor(255, 255, 255, 128)); // off when it appeared

    // The connect notice carries 2 as its object; the dot turns green at once, without any
    // advance.
    NotificationCenter::defaultCenter().postNotificationName(kConnect, 2);
    EXPECT_EQ(title->statusColor(), QColor(0, 255, 0));
    NotificationCenter::defaultCenter().postNotificationName(kDisconnect);
    EXPECT_EQ(title->statusColor(), QColor(255, 255, 255, 128));

    // Once another controller covers the home, a connect notice leaves the dot as it was.
    navigation->pushViewController(new ViewController(), false);
    advance(1);
    NotificationCenter::defaultCenter().postNotificationName(kConnect, 2);
    EXPECT_EQ(title->statusColor(), QColor(255, 255, 255, 128));
}

// ---- The advert button

struct ShopCase {
    const char* name;
    QString icon;
    QString url;
    bool buttonShown;
    QString pushed; // the address the browser opens; empty: nothing pushed
};

class HomeShop : public HomeTest, public ::testing::WithParamInterface<ShopCase> { };

TEST_P(HomeShop, OpensOnlyWebPages)
{
    const ShopCase& c = GetParam();
    QVariantMap shop;
    // A null string leaves the entry out of the map, which is not the same as storing an empty
    // value.
    if (!c.icon.isNull())
        shop.insert(QStringLiteral("ext_link_icon"), c.icon);
    if (!c.url.isNull())
        shop.insert(QStringLiteral("ext_link_url"), c.url);
    UserDefaults::standardUserDefaults().setObject(shop, QStringLiteral("ShopKey"));
    QStringList opened;
    // For the test's length, the registry makes browsers that only record the address and return a
    // plain controller, so pushes can be counted without loading a page.
    corvex::Scoped<BrowserRegistry> maker(std::make_shared<BrowserRegistry>([&opened](const QString& url, std::function<void()>) {
        opened << url;
        return new ViewController();
    }));
    ASSERT_TRUE(showHome());

    Button* ad = home->adButton();
    ASSERT_TRUE(ad);
    // A button with no superview has been taken off the page; the test still reads it through
    // adButton.
    EXPECT_EQ(ad->superview() != nullptr, c.buttonShown);
    if (c.buttonShown) {
        ASSERT_TRUE(driver().tap(ad));
    }
    advance(1);
    if (c.pushed.isEmpty()) {
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    } else {
        EXPECT_EQ(opened, QStringList{c.pushed});
        EXPECT_EQ(navigation->viewControllers().size(), 2);
    }
    // Shown or taken off the page, the button goes with the home.
    QPointer<RCHomeViewController> shownHome = home;
    QPointer<Button> button = ad;
    // Clearing the root destroys the home, and the QPointers then show that the button went with
    // it even when it was not on the page.
    window()->setRootViewController(nullptr);
    corvex::test::processEvents();
    ASSERT_TRUE(shownHome.isNull());
    EXPECT_TRUE(button.isNull());
}

// An icon shows the button only when it is a web address. A page opens only for http or https, so
// script and file addresses leave the button shown but open nothing.
INSTANTIATE_TEST_SUITE_P(
    Entries, HomeShop,
    ::testing::Values(
        ShopCase{"NoIconRemovesTheButton", QString(), QStringLiteral("http://shop.example/mall"), false, QString()},
        ShopCase{"IconAndPageOpenThePage", QStringLiteral("http://shop.example/ad.png"), QStringLiteral("https://shop.example/mall"),
                 true, QStringLiteral("https://shop.example/mall")},
        ShopCase{"ScriptAddressOpensNothing", QStringLiteral("http://shop.example/ad.png"), QStringLiteral("javascript:alert(1)"),
                 true, QString()},
        ShopCase{"FileAddressOpensNothing", QStringLiteral("http://shop.example/ad.png"), QStringLiteral("file:///etc/passwd"), true,
                 QString()},
        ShopCase{"FileIconIsNotLoaded", QStringLiteral("file:///tmp/ad.png"), QStringLiteral("http://shop.example/mall"), false,
                 QString()},
        ShopCase{"NoPageDoesNothing", QStringLiteral("http://shop.example/ad.png"), QString(), true, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Selection

TEST_F(HomeTest, TappingARemoteOpensIt)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9020"));
    ASSERT_TRUE(showHome());
    ASSERT_TRUE(driver().tap(remoteCell(0)->nameLabel()));
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

// Escape pressed while the remote slides in is not lost: the home shows again once it is in.
TEST_F(HomeTest, EscapeWhileARemoteOpensReturnsHome)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9020"));
    ASSERT_TRUE(showHome());
    ASSERT_TRUE(driver().tap(remoteCell(0)->nameLabel()));
    ASSERT_EQ(navigation->viewControllers().size(), 2) << "the tap opened nothing";
    // The Escape press comes 0.15 into the push, while the remote is still sliding in. The longer
    // advance lets both the push and the pop finish.
    advance(0.15);
    driver().pressKey(Qt::Key_Escape);
    advance(1.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "the remote stayed";
}

// A panel's key rows are kept between openings; a key another program adds to the store file
// shows at the next opening.
TEST_F(HomeTest, KeyRowsChangedByAnotherConnectionShowAtTheNextOpening)
{
    // "karaoke" is the key the other-keys view is expected to list; "power" does not show there.
    const auto tv = storeRemote(2, {QStringLiteral("power"), QStringLiteral("karaoke")}, QStringLiteral("华视"),
                                QStringLiteral("A"), QStringLiteral("9024"));
    ASSERT_TRUE(showHome());
    // Any step that fails returns null, so the caller's ASSERT stops the test.
    const auto openPanel = [&]() -> TVDevicesViewController* {
        if (!driver().tap(remoteCell(0)->nameLabel()))
            return nullptr;
        advance(1);
        auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
        auto* page = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        return page ? qobject_cast<TVDevicesViewController*>(page->viewControllers().value(0)) : nullptr;
    };
    // These ASSERTs return only from the lambda, so the caller goes on even after a failure.
    const auto goHome = [&](TVDevicesViewController* panel) {
        const QList<Button*> items = panel->navigationController()->navigationBar()->itemButtons();
        ASSERT_FALSE(items.isEmpty());
        ASSERT_TRUE(driver().tap(items.first()));
        advance(1);
        ASSERT_EQ(navigation->topViewController(), home);
        home->collectionView()->layoutIfNeeded();
    };
    TVDevicesViewController* panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->otherKeysView());
    EXPECT_EQ(panel->otherKeysView()->keysArray(), QStringList{QStringLiteral("karaoke")});
    goHome(panel);

    const QString path = CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath();
    {
        const QString connection = QStringLiteral("home-elsewhere");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            // The row is written behind the home's own store context, under the TV's local id,
            // with "Sleep" as its key name.
            ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO RemoteControlData (c_key, key_name, c_value, localDevice_id) "
                                                  "VALUES ('sleep', 'Sleep', '1,38000,77,77', '%1')")
                                       .arg(tv->localDevice_id())));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->otherKeysView());
    // The new key shows after the kept one; titles come from key_name, here "Sleep".
    EXPECT_EQ(panel->otherKeysView()->keysArray(), (QStringList{QStringLiteral("karaoke"), QStringLiteral("sleep")}));
    QStringList shown;
    for (Button* key : panel->otherKeysView()->findChildren<Button*>())
        shown << key->currentTitle();
    shown.sort();
    // "k" is the name storeRemote gives every key.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Sleep"), QStringLiteral("k")}));
}

// ---- Leaving the edit mode

// Where the tap that should end the edit mode lands.
enum class EditTapSpot { CellName, CellMiddle, AddCell, EmptyGrid };

struct EditTapCase {
    const char* name;
    EditTapSpot spot;
};

class HomeEditTap : public HomeTest, public ::testing::WithParamInterface<EditTapCase> { };

TEST_P(HomeEditTap, ATapOutsideAnyButtonEndsTheEditModeAndOpensNothing)
{
    storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9022"));
    ASSERT_TRUE(showHome());
    driver().longPress(remoteCell(0));
    // Waits until the edit mode's delete buttons have come in before the tap.
    advance(0.5);
    ASSERT_TRUE(home->isEditing());
    ASSERT_FALSE(remoteCell(0)->deleteButton()->isHidden());

    CollectionView* grid = home->collectionView();
    switch (GetParam().spot) {
    case EditTapSpot::CellName:
        ASSERT_TRUE(driver().tap(remoteCell(0)->nameLabel()));
        break;
    case EditTapSpot::CellMiddle: {
        View* middle = remoteCell(0);
        ASSERT_TRUE(driver().tapAt(middle, QPointF(middle->width() / 2.0, middle->height() / 2.0)));
        break;
    }
    case EditTapSpot::AddCell:
        // With one remote, item 1 is the add cell.
        ASSERT_TRUE(driver().tap(grid->cellForItem(IndexPath::forItem(1, 0))));
        break;
    case EditTapSpot::EmptyGrid: {
        // Below the only line of items.
        const QRectF item = grid->frameForItem(IndexPath::forItem(0, 0));
        // 60 past the item's bottom, turned into view coordinates by subtracting the scroll
        // offset; the ASSERT keeps the point inside the grid.
        const QPointF below(item.center().x(), item.bottom() + 60 - grid->contentOffset().y());
        ASSERT_LT(below.y(), grid->height());
        ASSERT_TRUE(driver().tapAt(grid, below));
        break;
    }
    }
    advance(1);

    EXPECT_FALSE(home->isEditing());
    EXPECT_EQ(home->tapGesture()->view(), nullptr);
    ASSERT_TRUE(remoteCell(0));
    EXPECT_TRUE(remoteCell(0)->deleteButton()->isHidden());
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "the tap that ends editing opens nothing";
    // A pending create completion would mean that the add cell's tap started the add flow.
    EXPECT_FALSE(CorvexSDK::pendingCreateCompletion()) << "nor starts the add flow";

    // Out of the edit mode, the next tap opens the remote.
    ASSERT_TRUE(driver().tap(remoteCell(0)->nameLabel()));
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Spots, HomeEditTap,
                         ::testing::Values(EditTapCase{"OnACellsName", EditTapSpot::CellName},
                                           EditTapCase{"InTheMiddleOfACell", EditTapSpot::CellMiddle},
                                           EditTapCase{"OnTheAddCell", EditTapSpot::AddCell},
                                           EditTapCase{"OnAnEmptyPartOfTheGrid", EditTapSpot::EmptyGrid}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back from the add-remote flow the home's see-through bar shows the backdrop again, with its
// white title and buttons on it, not an opaque white bar that hides them.
TEST_F(HomeTest, BackFromTheAddFlowTheBarLooksAsBefore)
{
    // Registering the app is what lets a tap on the add cell push the add flow.
    CorvexSDK::registerApp(QStringLiteral("key"), QStringLiteral("secret")); // as the app starts
    ASSERT_TRUE(showHome());
    advance(1);
    const QImage before = window()->grab().toImage();
    // With no remotes, item 0 is the add cell.
    ASSERT_TRUE(driver().tapItem(home->collectionView(), IndexPath::forItem(0, 0)));
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    driver().pressKey(Qt::Key_Escape);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 1);
    const QImage after = window()->grab().toImage();
    const QRect bar = navigation->navigationBar()->geometry();
    ASSERT_FALSE(bar.isEmpty());
    // The three spots are near the bar's top-left corner, in its lower-left quarter and at 80 left
    // of its right edge. Each must match the earlier grab and not be plain white.
    for (const QPoint& spot : {QPoint(bar.left() + 2, bar.top() + 2), QPoint(bar.center().x() / 2, bar.bottom() - 4),
                               QPoint(bar.right() - 80, bar.center().y())}) {
        EXPECT_EQ(after.pixelColor(spot), before.pixelColor(spot)) << spot.x() << "," << spot.y();
        EXPECT_NE(after.pixelColor(spot), QColor(Qt::white)) << spot.x() << "," << spot.y();
    }
}

TEST_F(HomeTest, TheAddFlowOpensTheFirstNewRemoteOnlyWhenThereIsOne)
{
    ASSERT_TRUE(showHome());
    ASSERT_TRUE(driver().tapItem(home->collectionView(), IndexPath::forItem(0, 0)));
    advance(1);
    const auto completion = CorvexSDK::pendingCreateCompletion();
    ASSERT_TRUE(completion);
    // An empty list shows the success message and pushes nothing.
    completion({}, QString());
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("遥控器创建成功！"));

    const auto tv = storeRemote(2, {QStringLiteral("power")}, QStringLiteral("华视"), QStringLiteral("A"), QStringLiteral("9021"));
    // The same completion, now called with one remote, opens that remote on top of the home.
    completion({tv}, QString());
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}
