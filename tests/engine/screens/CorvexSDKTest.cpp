/*
 * Exercises the CorvexSDK facade. The tests open a remote's panel as a tab container built from
 * its stored module configs, change channels and send keys through the FSK accessory, and delete
 * remotes, including deletes the database refuses. They also validate keys, use the stored
 * fallback remote id, and register the app once. FacadeTabsTest registers an AV panel and test
 * module pages, then opens remotes from a home page; pages nobody registered appear as
 * placeholders. FacadeChannelTest names each played audio image by matching it against the FSK
 * data of candidate codes. RefusedDelete plants an SQLite trigger through a connection of its own
 * so one table's deletes fail.
 */
#include "engine/RDeviceLocalControl.h"
#include "engine/RemoteControlData.h"
#include "engine/Zappomaticus.h"
#include "engine/screens/CXModPlaceholderViewController.h"
#include "engine/screens/CXModViewController.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CXWebModViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/engine/screens/FacadeFixture.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using corvex::test::advance;

// Codes of different lengths, so each played image tells which code it was.
const QString kOne = QStringLiteral("1,38000,342,171");
const QString kZero = QStringLiteral("1,38000,342,171,21,64");
const QString kFive = QStringLiteral("1,38000,342,171,21,64,21,64");
const QString kOk = QStringLiteral("1,38000,342,171,21,64,21,64,21,21");

// A module page registered by the test in place of the guide's pages.
class TestModulePage final : public CXModViewController {
public:
    // Keeps the device the registered factory passed in, so a test can check that the page got the
    // opened remote.
    explicit TestModulePage(std::shared_ptr<RemoteDevice> device)
        : device(std::move(device))
    {
    }
    std::shared_ptr<RemoteDevice> device;
};

class FacadeTabsTest : public FacadeTest {
protected:
    // The base set-up runs first. Then the panel and module factories are registered, and the home
    // page becomes the root of a navigation stack that open() pushes onto.
    void SetUp() override
    {
        FacadeTest::SetUp();
        CorvexSDK::registerPanel(QStringLiteral("AVDeviceViewController"), [](const CorvexSDK::DevicePtr&) {
            auto* panel = new ViewController();
            panel->setTitle(QStringLiteral("AV"));
            return panel;
        });
        // Both module names map to the same test page class.
        for (const char* name : {"pg_ctrl", "ch_ctrl"}) {
            CorvexSDK::registerModulePage(QString::fromLatin1(name),
                                          [](const CorvexSDK::DevicePtr& device) { return new TestModulePage(device); });
        }
        home = new ViewController();
        window()->setRootViewController(new NavigationController(home));
        advance(0);
    }
    void TearDown() override
    {
        FacadeTest::TearDown();
    }

    // Opens the panel from the home page and lets a second pass for the push. Returns null if the
    // top of the home's stack is not a tab container.
    TabBarController* open(const CorvexSDK::DevicePtr& device)
    {
        CorvexSDK::openDevicePannelIn(home, device);
        advance(1);
        return qobject_cast<TabBarController*>(home->navigationController()->topViewController());
    }

    // Reads each page's tab bar item title, in tab order.
    static QStringList titles(const QList<ViewController*>& pages)
    {
        QStringList list;
        for (ViewController* page : pages)
            list << page->tabBarItem().title;
        return list;
    }

    QPointer<ViewController> home;
    corvex::Scoped<WebViewBackendFactory> webBackends{WebViewTestBackend::factory()};
};

TEST_F(FacadeTabsTest, SetTopBoxOnAChineseDeviceShowsPanelModulesByOrderAndSettings)
{
    const auto box = saveRemote(1, {{QStringLiteral("ok"), key(kOk)}});
    ASSERT_TRUE(box);
    // The modules are stored in reverse, so the expected tab order cannot come from the array. The
    // pg_ctrl page (id 101, last argument 1) ends up ahead of ch_ctrl (id 102, last argument 2).
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(
        QJsonArray{module(102, QStringLiteral("ch_ctrl"), 1, 2), module(101, QStringLiteral("pg_ctrl"), 1, 1)},
        box->localDevice_id()));

    TabBarController* tabs = open(box);
    ASSERT_NE(tabs, nullptr);
    const auto pages = tabs->viewControllers();
    EXPECT_EQ(titles(pages), (QStringList{QStringLiteral("遥控器"), QStringLiteral("节目遥控"), QStringLiteral("频道遥控"),
                                          QStringLiteral("遥控设置")}));
    // Only the first three tabs can be rearranged; the settings tab stays fixed.
    EXPECT_EQ(tabs->customizableViewControllers(), pages.mid(0, 3));
    EXPECT_FALSE(tabs->isTabBarHidden());
    // The module pages got their module ids and the remote.
    auto* grid = dynamic_cast<TestModulePage*>(qobject_cast<NavigationController*>(pages.at(1))->viewControllers().first());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->modId(), 101);
    EXPECT_EQ(grid->device, box);
    // The settings page is not registered in this build: a placeholder says so.
    EXPECT_NE(qobject_cast<CXPlaceholderViewController*>(qobject_cast<NavigationController*>(pages.at(3))->viewControllers().first()),
              nullptr);
    // Opening made it the current remote.
    EXPECT_EQ(RDeviceLocalControl::sharedManager().device(), box);
}

TEST_F(FacadeTabsTest, EnglishDeviceShowsThePanelAloneWithoutTabBar)
{
    // With English preferred, the stored module is left out: only the panel shows, the tab bar is
    // hidden and nothing can be rearranged.
    AppInfo::instance().setPreferredLanguages({QStringLiteral("en-US"), QStringLiteral("zh-Hans-CN")});
    const auto box = saveRemote(1, {});
    CXModelConfigModel::saveWithArray(QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 1)}, box->localDevice_id());

    TabBarController* tabs = open(box);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(titles(tabs->viewControllers()), QStringList{QStringLiteral("遥控器")});
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_TRUE(tabs->customizableViewControllers().isEmpty());
}

TEST_F(FacadeTabsTest, TvWithoutModulesShowsItsPanelAlone)
{
    const auto tv = saveRemote(2, {});
    TabBarController* tabs = open(tv);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 1);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // No TV panel is registered here: a placeholder stands in.
    auto* panelStack = qobject_cast<NavigationController*>(tabs->viewControllers().first());
    EXPECT_NE(qobject_cast<CXPlaceholderViewController*>(panelStack->viewControllers().first()), nullptr);
}

TEST_F(FacadeTabsTest, AirConditionerWithOneWebModuleHasTwoMovableTabs)
{
    const auto ac = saveRemote(7, {});
    // A type 2 module with an address becomes a web page. Its urlString() is the stored address as
    // given, because the page has not loaded yet and so has not completed it.
    CXModelConfigModel::saveWithArray(QJsonArray{module(201, QStringLiteral("天气"), 2, 1, QStringLiteral("m.example.com/w"))},
                                      ac->localDevice_id());
    TabBarController* tabs = open(ac);
    ASSERT_NE(tabs, nullptr);
    const auto pages = tabs->viewControllers();
    EXPECT_EQ(titles(pages), (QStringList{QStringLiteral("遥控器"), QStringLiteral("天气")}));
    EXPECT_EQ(tabs->customizableViewControllers(), pages);
    auto* web = qobject_cast<CXWebModViewController*>(qobject_cast<NavigationController*>(pages.at(1))->viewControllers().first());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->modId(), 201);
    EXPECT_EQ(web->urlString(), QStringLiteral("m.example.com/w"));
}

TEST_F(FacadeTabsTest, HtmlModuleWithEmptyTextIsAnHtmlPageNotAnAddress)
{
    const auto ac = saveRemote(7, {});
    // A type 3 module is an HTML page even when an address is passed. With no content, both its
    // HTML text and its address stay empty.
    CXModelConfigModel::saveWithArray(QJsonArray{module(202, QStringLiteral("公告"), 3, 1, QStringLiteral("m.example.com/n"))},
                                      ac->localDevice_id());
    TabBarController* tabs = open(ac);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 2);
    auto* web = qobject_cast<CXWebModViewController*>(
        qobject_cast<NavigationController*>(tabs->viewControllers().at(1))->viewControllers().first());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->showsHtml());
    EXPECT_TRUE(web->htmlString().isEmpty());
    EXPECT_TRUE(web->urlString().isEmpty());
}

TEST_F(FacadeTabsTest, UnknownTypesAndModulesNeverCrash)
{
    const auto odd = saveRemote(42, {});
    // The three cases: a known module, a name outside the module table, and type 9, outside 1 to
    // 3.
    CXModelConfigModel::saveWithArray(QJsonArray{module(301, QStringLiteral("interact"), 1, 1),
                                                 module(302, QStringLiteral("nonesuch"), 1, 2),
                                                 module(303, QStringLiteral("x"), 9, 3)},
                                      odd->localDevice_id());
    TabBarController* tabs = open(odd);
    ASSERT_NE(tabs, nullptr);
    const auto pages = tabs->viewControllers();
    // A name outside the module table and a type outside 1 to 3 give no page; a known module
    // that no one registered shows a placeholder module page.
    ASSERT_EQ(titles(pages), (QStringList{QStringLiteral("遥控器"), QStringLiteral("互动竞猜")}));
    EXPECT_NE(qobject_cast<CXPlaceholderViewController*>(qobject_cast<NavigationController*>(pages.at(0))->viewControllers().first()),
              nullptr);
    EXPECT_NE(qobject_cast<CXModPlaceholderViewController*>(qobject_cast<NavigationController*>(pages.at(1))->viewControllers().first()),
              nullptr);
    // Here every page can be rearranged, the panel included.
    EXPECT_EQ(tabs->customizableViewControllers(), pages);
}

// Channel changes through the facade, with the FSK accessory: each played image is one code.
class FacadeChannelTest : public FacadeTest {
protected:
    // For each play, compares the image past its first 44 bytes with the FSK data of each
    // candidate. The last match wins, and "?" marks a play that matches none.
    QStringList playedCodes(const QStringList& candidates)
    {
        QStringList codes;
        for (const auto& play : output->plays()) {
            QString found = QStringLiteral("?");
            for (const QString& code : candidates) {
                if (play.image.mid(44) == dataWithFSK(code))
                    found = code;
            }
            codes << found;
        }
        return codes;
    }
};

// channel is passed to changeChannel, withZero says whether key "0" is stored, and expected lists
// the codes that must play, in order.
struct ChannelCase {
    const char* name;
    unsigned channel;
    bool withZero;
    QStringList expected;
};

class ChangeChannel : public FacadeChannelTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChangeChannel, SendsTheDigitsThenOkAsOneBatch)
{
    QJsonObject keys{{QStringLiteral("1"), key(kOne)}, {QStringLiteral("5"), key(kFive)}, {QStringLiteral("ok"), key(kOk)}};
    // Without key "0", that digit is skipped: channel 105 plays 1, 5 and ok.
    if (GetParam().withZero)
        keys.insert(QStringLiteral("0"), key(kZero));
    const auto box = saveRemote(1, keys);
    connectAccessory(AccessoryKind::Fsk);
    // The remote becomes current, so the facade calls with no device use it.
    RDeviceLocalControl::sharedManager().setDevice(box);

    CorvexSDK::changeChannel(GetParam().channel);
    // A key pressed during the batch is dropped: the batch is one send.
    CorvexSDK::sendSinleRemoteCMD(QStringLiteral("ok"));
    // Twenty seconds gives every play of the batch time to finish.
    advance(20);
    EXPECT_EQ(playedCodes({kOne, kZero, kFive, kOk}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeChannel,
                         ::testing::Values(ChannelCase{"ch105", 105, true, {kOne, kZero, kFive, kOk}},
                                           ChannelCase{"ch105_without_zero", 105, false, {kOne, kFive, kOk}},
                                           ChannelCase{"ch0", 0, true, {kZero, kOk}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeChannelTest, WithoutCurrentRemoteNothingIsSentAndTheUserIsTold)
{
    // With no current remote, both the channel change and a single key show the "请选择遥控器" error and
    // play nothing, even after five seconds.
    connectAccessory(AccessoryKind::Fsk);
    CorvexSDK::changeChannel(105);
    advance(0);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("请选择遥控器"));
    advance(5);
    EXPECT_EQ(output->playCount(), 0);

    // Dismissing first shows the second status really comes from the key press and is not left
    // over from the first message.
    ProgressOverlay::shared().dismiss();
    CorvexSDK::sendSinleRemoteCMD(QStringLiteral("ok"));
    advance(0);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("请选择遥控器"));
    advance(5);
    EXPECT_EQ(output->playCount(), 0);
}

TEST_F(FacadeChannelTest, DeletingTheCurrentRemoteTakesItsKeysAndModulesAndClearsIt)
{
    const auto box = saveRemote(1, {{QStringLiteral("1"), key(kOne)}, {QStringLiteral("ok"), key(kOk)}});
    // A second remote with its own id, to check that the delete touches only the first.
    const auto other = saveRemote(2, {{QStringLiteral("ok"), key(kOk)}}, QStringLiteral("7002"));
    const QString localId = box->localDevice_id();
    CXModelConfigModel::saveWithArray(QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 1)}, localId);
    connectAccessory(AccessoryKind::Fsk);
    RDeviceLocalControl::sharedManager().setDevice(box);

    // Deleting removes the remote's keys and modules by local id and clears the current remote.
    // The other remote's keys stay.
    ASSERT_TRUE(CorvexSDK::deleteDevice(box));
    EXPECT_TRUE(RemoteControlData::allKeysOfDevice(localId).isEmpty());
    EXPECT_TRUE(CXModelConfigModel::modelsWithDeviceLocalId(localId).isEmpty());
    EXPECT_EQ(RDeviceLocalControl::sharedManager().device(), nullptr);
    EXPECT_FALSE(RemoteControlData::allKeysOfDevice(other->localDevice_id()).isEmpty());

    // With the current remote gone, a channel change asks the user to pick one again.
    CorvexSDK::changeChannel(1);
    advance(0);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("请选择遥控器"));
    advance(5);
    EXPECT_EQ(output->playCount(), 0);
}

TEST_F(FacadeChannelTest, DeletingAnotherRemoteKeepsTheCurrentOne)
{
    const auto box = saveRemote(1, {{QStringLiteral("ok"), key(kOk)}});
    const auto other = saveRemote(2, {{QStringLiteral("ok"), key(kOk)}}, QStringLiteral("7002"));
    RDeviceLocalControl::sharedManager().setDevice(box);
    // Deleting a remote other than the current one leaves the current one set.
    ASSERT_TRUE(CorvexSDK::deleteDevice(other));
    EXPECT_EQ(RDeviceLocalControl::sharedManager().device(), box);
}

// A delete that the store refuses at one of its writes (another program holding the store, a
// full disk) leaves the remote whole: its keys and its panel pages as well, read back through a
// stack of its own as the next start reads them.
struct RefusedDeleteCase {
    const char* name;
    const char* table; // the table whose delete the store refuses
};

class RefusedDelete : public FacadeChannelTest, public ::testing::WithParamInterface<RefusedDeleteCase> {
protected:
    // Opens the store file through a connection of its own and adds a BEFORE DELETE trigger that
    // aborts every delete on the given table. The inner scope ends the database and query objects
    // before removeDatabase runs, as Qt requires for a connection to be removed cleanly.
    static void refuseDeletesIn(const QString& table)
    {
        const QString path = CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath();
        const QString connection = QStringLiteral("refuse-delete");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"%1\" "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(table)));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // Rows of the table for the remote, counted through a connection of its own.
    static int storedRows(const QString& table, const QString& column, const QString& localId)
    {
        const QString path = CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath();
        const QString connection = QStringLiteral("count-rows");
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = '%3'").arg(table, column, localId))
                    && query.next())
                    count = query.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return count;
    }
};

TEST_P(RefusedDelete, LeavesTheRemoteWithItsKeysAndPages)
{
    const auto box = saveRemote(1, {{QStringLiteral("1"), key(kOne)}, {QStringLiteral("ok"), key(kOk)}});
    ASSERT_TRUE(box);
    const QString localId = box->localDevice_id();
    ASSERT_TRUE(CXModelConfigModel::saveWithArray(QJsonArray{module(101, QStringLiteral("pg_ctrl"), 1, 1)}, localId));
    RDeviceLocalControl::sharedManager().setDevice(box);
    refuseDeletesIn(QString::fromLatin1(GetParam().table));

    // The refused delete is reported as a failure.
    EXPECT_FALSE(CorvexSDK::deleteDevice(box));

    // Rows are counted on disk through a fresh connection, not through the context's objects: one
    // remote row, two key rows and one module row remain.
    EXPECT_EQ(storedRows(QStringLiteral("RemoteDevice"), QStringLiteral("localDevice_id"), localId), 1);
    EXPECT_EQ(storedRows(QStringLiteral("RemoteControlData"), QStringLiteral("localDevice_id"), localId), 2);
    EXPECT_EQ(storedRows(QStringLiteral("CXModelConfigModel"), QStringLiteral("deviceLocalId"), localId), 1);
    // Nothing of the failed delete waits in the context for a later save either.
    EXPECT_FALSE(CXDBManager::context().hasChanges());
    EXPECT_EQ(RemoteControlData::allKeysOfDevice(localId).size(), 2);
    EXPECT_EQ(CXModelConfigModel::modelsWithDeviceLocalId(localId).size(), 1);
    EXPECT_EQ(RDeviceLocalControl::sharedManager().device(), box);
}

INSTANTIATE_TEST_SUITE_P(AtEachWrite, RefusedDelete,
                         ::testing::Values(RefusedDeleteCase{"PanelPages", "CXModelConfigModel"},
                                           RefusedDeleteCase{"KeyCodes", "RemoteControlData"},
                                           RefusedDeleteCase{"TheRemoteItself", "RemoteDevice"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeChannelTest, ValidationAndOddPressAlternation)
{
    const auto tv = saveRemote(2, {{QStringLiteral("power"), key(kOne)}, {QStringLiteral("power_r"), key(kFive)}});
    // Validation is true only for a key name stored on the remote.
    EXPECT_TRUE(CorvexSDK::validateSinleRemoteCMD(QStringLiteral("power"), tv));
    EXPECT_FALSE(CorvexSDK::validateSinleRemoteCMD(QStringLiteral("poweroff"), tv));

    connectAccessory(AccessoryKind::Fsk);
    // On one control, repeated presses of power alternate: first the power code (kOne), then
    // power_r (kFive).
    RDeviceLocalControl control(tv);
    control.sendSingleCMDWithKey(QStringLiteral("power"));
    advance(5);
    control.sendSingleCMDWithKey(QStringLiteral("power"));
    advance(5);
    // The facade's fresh control looks the plain key up first.
    CorvexSDK::sendSinleRemoteCMD(QStringLiteral("power"), tv);
    advance(5);
    EXPECT_EQ(playedCodes({kOne, kFive}), (QStringList{kOne, kFive, kOne}));
}

TEST_F(FacadeChannelTest, WithoutRemoteTheStoredFallbackIdIsUsed)
{
    const auto tv = saveRemote(2, {{QStringLiteral("ok"), key(kOk)}});
    // A control with no remote finds no code. Once the TV's id is stored under kAVDeviceKey, the
    // lookup resolves "ok" from that remote.
    RDeviceLocalControl control;
    EXPECT_TRUE(control.remoteDatasForkey(QStringLiteral("ok")).isNull());
    UserDefaults::standardUserDefaults().setString(tv->localDevice_id(), QString::fromLatin1(RDeviceLocalControl::kAVDeviceKey));
    EXPECT_EQ(control.remoteDatasForkey(QStringLiteral("ok")), kOk);
}

TEST_F(FacadeTest, RegistrationMakesOneInstanceAndSetsUpAudioOnce)
{
    // No facade instance exists before registration.
    EXPECT_EQ(CorvexSDK::shareCorvexSDK(), nullptr);
    window()->setRootViewController(new ViewController());
    CorvexSDK::registerApp(QStringLiteral("key"), QStringLiteral("secret"));
    CorvexSDK* first = CorvexSDK::shareCorvexSDK();
    ASSERT_NE(first, nullptr);
    // The audio set-up watches the route: headphones now bring up the chooser.
    EXPECT_EQ(CorvexSDK::currentRemoteType(), 0u);
    route->plugHeadphones();
    advance(0);
    AccessoryChooser* chooser = RDConnectionManager::sharedManager().soundDevices();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isShown());
    // The user picks a kind and the chooser goes.
    RDConnectionManager::sharedManager().addConnectionWithDriver(AccessoryKind::Fsk);
    // removeView takes the chooser away once a kind is picked.
    chooser->removeView();
    advance(1);
    ASSERT_FALSE(chooser->isShown());

    // A second registration changes nothing: same facade, and no second audio set-up (which
    // would check the route again and bring the chooser back over the screen).
    CorvexSDK::registerApp(QStringLiteral("other"), QStringLiteral("other"));
    advance(1);
    EXPECT_EQ(CorvexSDK::shareCorvexSDK(), first);
    EXPECT_FALSE(chooser->isShown()) << "the audio was set up again";
    EXPECT_EQ(CorvexSDK::currentRemoteType(), 2u);
    EXPECT_TRUE(CorvexSDK::isConnected());
}

TEST_F(FacadeTest, AddRemoteFlowStartsOnTheAccessoryScreenWithoutAccessory)
{
    CorvexSDK::registerApp(QStringLiteral("key"), QStringLiteral("secret"));
    auto* first = new ViewController();
    auto* nav = new NavigationController(first);
    window()->setRootViewController(nav);
    int calls = 0;
    // Without an accessory, the flow pushes a placeholder naming RDRemoteTypesController and keeps
    // the caller's completion as pending. Calling that completion runs the callback once.
    CorvexSDK::startCreateDeviceIn(nav, [&calls](const QList<CorvexSDK::DevicePtr>&, const QString&) { ++calls; });
    advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 2);
    auto* placeholder = qobject_cast<CXPlaceholderViewController*>(nav->topViewController());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->message().contains(QStringLiteral("RDRemoteTypesController")));
    ASSERT_TRUE(CorvexSDK::pendingCreateCompletion());
    CorvexSDK::pendingCreateCompletion()({}, QString());
    EXPECT_EQ(calls, 1);

    // Back on the first page the facade lets go of the stack.
    EXPECT_EQ(nav->delegate(), CorvexSDK::shareCorvexSDK());
    nav->popViewController(false);
    advance(1);
    EXPECT_EQ(nav->delegate(), nullptr);

    // Not a navigation stack: nothing happens.
    CorvexSDK::startCreateDeviceIn(first, {});
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

} // namespace
