#include "engine/ConnectScheme.h"
#include "engine/RDConnection.h"
#include "engine/screens/BrowserRegistry.h"
#include "engine/screens/RDRemoteTypeCell.h"
#include "engine/screens/SoundOutputDevices.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "server/StandInServer.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/ScreenLint.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// Builds one accessory kind as the list service sends it; the help text under "help"/"desc" is
// what help mode later shows in its help label.
QJsonObject kind(int id, const QString& name, int drive, const QString& shop)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("drive"), drive},
                       {QStringLiteral("pic_url"), QString()},
                       {QStringLiteral("shop_url"), shop},
                       {QStringLiteral("help"), QJsonObject{{QStringLiteral("desc"), QStringLiteral("插入耳机孔后，将手机音量调到最大。")},
                                                            {QStringLiteral("desc_img"), QString()}}}};
}

// Wraps kinds in a list answer. The version decides whether the answer is taken over the stored
// list, and the top-level shop_url is what shopURL() reports afterwards.
QJsonObject kindList(int version, const QJsonArray& kinds)
{
    return QJsonObject{{QStringLiteral("result"), kinds},
                       {QStringLiteral("shop_url"), QStringLiteral("http://shop.example/all")},
                       {QStringLiteral("version"), version}};
}

// The chooser over a root screen, two stored kinds (version 3) and the stand-in code library
// answering with whatever list the test sets.
class ChooserTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // Read here rather than in the constructor: gtest builds the fixture first and calls SetUp
        // after, so FirstStartChooserTest's constructor has already cleared the flag by now.
        if (storesKinds) {
            ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(twoKinds()));
        }
        // Default answer is an empty list at the stored version 3, so a plain present() leaves the
        // two stored kinds in place.
        answer = kindList(3, {});
        // The lambda captures `this` and reads `answer` on each request, so a test can reassign
        // `answer` between presents and the next request gets the new list.
        server.setOperation(QStringLiteral("list_connects"), [this](const StandInRequest&) {
            return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
        ASSERT_TRUE(server.start());
        Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
        window()->setRootViewController(new ViewController());
        // Made after the server and the root screen exist. ChooserOnScreens replaces it after
        // changing the store and screen size.
        chooser = std::make_unique<SoundOutputDevices>();
        // The notification's object carries the chosen kind's drive number, which ChooserPick
        // compares against its expected drive.
        NotificationCenter::defaultCenter().addObserver(
            &observer, QString::fromLatin1(SoundOutputDevices::kDidConnectNotification),
            [this](const Notification& note) { connected << note.object.toInt(); });
    }
    void TearDown() override
    {
        // The chooser is destroyed first, while the server and the fixture's scoped engine objects
        // it was built with are still in place.
        chooser.reset();
        server.stop();
        FacadeTest::TearDown();
    }

    static QJsonObject twoKinds()
    {
        // Row 0 is the direct kind (drive 1) and row 1 the FSK kind (drive 2); ChooserPick and the
        // help test rely on this order.
        return kindList(3, {kind(11, QStringLiteral("直驱控键"), 1, QStringLiteral("http://shop.example/11")),
                            kind(12, QStringLiteral("FSK控键"), 2, QStringLiteral("http://shop.example/12"))});
    }

    // Shows the chooser and waits until it has asked for the list at least once, then lets queued
    // events run so the answer is applied before the test looks at the screen.
    void present(ChooserMode mode)
    {
        chooser->setMode(mode);
        chooser->present();
        ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("list_connects")).isEmpty(); }));
        corvex::test::processEvents(50);
    }

    // Set to false by FirstStartChooserTest so that nothing is stored and everything depends on
    // the list request.
    bool storesKinds = true;
    StandInServer server;
    QJsonObject answer;
    std::unique_ptr<SoundOutputDevices> chooser;
    // Filled by the browser registry below; an empty list after a buy tap means no page was
    // opened.
    QStringList openedLinks;
    std::function<void()> backHandler;
    // Replaces the browser with a recorder: it keeps the URL and the page's back callback, and
    // returns a blank ViewController that becomes the chooser's presented controller until
    // backHandler() is called.
    corvex::Scoped<BrowserRegistry> browser{std::make_shared<BrowserRegistry>([this](const QString& url, std::function<void()> back) {
        openedLinks << url;
        backHandler = std::move(back);
        return new ViewController();
    })};
    QList<int> connected;
    // Only serves as the observer's identity for the notification center.
    QObject observer;
};

TEST_F(ChooserTest, SixCellsOfWhichOnlyTheStoredKindsCanBeChosen)
{
    present(ChooserMode::Pick);
    ASSERT_TRUE(chooser->isShown());
    CollectionView* grid = chooser->collectionView();
    // The grid always has six cells; with two kinds stored, rows 2 to 5 are empty placeholders
    // that shouldSelectItem refuses.
    EXPECT_EQ(grid->numberOfItems(0), 6);
    EXPECT_EQ(chooser->titleLabel()->text(), QStringLiteral("请选择遥控配件"));
    QStringList names;
    for (int row = 0; row < 6; ++row) {
        auto* cell = qobject_cast<RDRemoteTypeCell*>(grid->cellForItem(IndexPath::forItem(row, 0)));
        ASSERT_NE(cell, nullptr) << row;
        names << cell->titleLabel()->text();
        EXPECT_EQ(chooser->shouldSelectItem(grid, IndexPath::forItem(row, 0)), row < 2) << row;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("直驱控键"), QStringLiteral("FSK控键"), QString(), QString(), QString(), QString()}));
    // Three square columns across the panel.
    EXPECT_DOUBLE_EQ(grid->frameForItem(IndexPath::forItem(0, 0)).width(), chooser->smallView()->frame().width() / 3);
    corvex::test::grabPng(window(), QStringLiteral("accessory_chooser_pick"));
}

// One row to tap, the drive the connection must end up with, and the output volume the chooser
// must set for that kind.
struct PickCase {
    const char* name;
    int row;
    int drive;
    float volume;
};

class ChooserPick : public ChooserTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ChooserPick, ConnectsTheKindSetsItsVolumeAndGoesAway)
{
    RDConnectionManager::sharedManager().setup();
    route->plugHeadphones();
    advance(0);
    // A volume different from both expected values, so the check after the tap proves the chooser
    // changed it.
    OutputVolume::instance().setVolume(0.3f);
    present(ChooserMode::Pick);
    ASSERT_TRUE(driver().tapItem(chooser->collectionView(), IndexPath::forItem(GetParam().row, 0)));
    advance(0);
    // Exactly one notification carrying the tapped kind's drive.
    EXPECT_EQ(connected, QList<int>{GetParam().drive});
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), GetParam().volume);
    ASSERT_NE(RDConnectionManager::sharedManager().connection(), nullptr);
    EXPECT_EQ(driveOf(RDConnectionManager::sharedManager().connection()->accessoryKind()), unsigned(GetParam().drive));
    EXPECT_FALSE(chooser->isShown());
    // Leaving means the chooser's view is also taken out of the view tree, not just hidden.
    EXPECT_EQ(chooser->view()->superview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChooserPick,
                         ::testing::Values(PickCase{"fsk", 1, 2, 0.875f}, PickCase{"direct", 0, 1, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, HelpModeShowsHowToPlugInOffersTheBuyLinkAndCanBeClosed)
{
    present(ChooserMode::Help);
    // In help mode a tap on the FSK cell shows its instructions instead of connecting, so
    // `connected` stays empty.
    ASSERT_TRUE(driver().tapItem(chooser->collectionView(), IndexPath::forItem(1, 0)));
    advance(0);
    EXPECT_TRUE(connected.isEmpty());
    EXPECT_EQ(chooser->titleLabel()->text(), QStringLiteral("请插入“FSK控键”"));
    EXPECT_FALSE(chooser->movableView()->isHidden());
    EXPECT_TRUE(chooser->collectionView()->isHidden());
    EXPECT_EQ(chooser->helpLabel()->text(), QStringLiteral("插入耳机孔后，将手机音量调到最大。"));
    corvex::test::grabPng(window(), QStringLiteral("accessory_chooser_help"));

    EXPECT_TRUE(driver().tap(chooser->buyButton()));
    advance(1);
    EXPECT_EQ(openedLinks, QStringList{QStringLiteral("http://shop.example/12")});
    ASSERT_NE(chooser->presentedViewController(), nullptr);
    // Runs the back callback the recorder kept, as the buy page would, which dismisses that page.
    backHandler();
    advance(1);
    EXPECT_EQ(chooser->presentedViewController(), nullptr);
    EXPECT_TRUE(chooser->isShown()); // the buy page leaves the help in place

    // Help mode shows a close button; pick mode after a successful list does not (see the retry
    // test).
    ASSERT_FALSE(chooser->closeButton()->isHidden());
    EXPECT_TRUE(driver().tap(chooser->closeButton()));
    advance(0);
    EXPECT_FALSE(chooser->isShown());
}

TEST_F(ChooserTest, OnlyWebAddressesAreOpenedAsBuyLinks)
{
    // Same version as the stored list, so this overwrites the store. The shop link uses a file:
    // scheme, and the buy tap must open nothing and present no page.
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        kindList(3, {kind(12, QStringLiteral("FSK控键"), 2, QStringLiteral("file:///etc/passwd"))})));
    present(ChooserMode::Help);
    ASSERT_TRUE(driver().tapItem(chooser->collectionView(), IndexPath::forItem(1, 0)));
    advance(0);
    EXPECT_TRUE(driver().tap(chooser->buyButton()));
    advance(1);
    EXPECT_TRUE(openedLinks.isEmpty());
    EXPECT_EQ(chooser->presentedViewController(), nullptr);
}

TEST_F(ChooserTest, OnlyAHigherVersionReplacesTheList)
{
    // Same version 3 as stored: the answer is ignored, both in the shown list and in the store.
    answer = kindList(3, {kind(13, QStringLiteral("新控键"), 2, QStringLiteral("http://shop.example/13"))});
    present(ChooserMode::Pick);
    EXPECT_EQ(chooser->rcSystemList().size(), 2);
    EXPECT_EQ(ConnectScheme::fetchSchemeList().size(), 2);

    // Takes the chooser away so the next present() starts over and asks for the list again.
    chooser->removeView();
    // Version 4 is higher than the stored 3, so this answer is taken. The test expects three
    // entries afterwards, the new name among them, and the answer's shop_url.
    answer = kindList(4, {kind(13, QStringLiteral("新控键"), 2, QStringLiteral("http://shop.example/13"))});
    // Cleared so that present() waits for the new request instead of returning on the old one.
    server.clearRequests();
    present(ChooserMode::Pick);
    ASSERT_TRUE(waitUntil([&] { return chooser->rcSystemList().size() == 3; }));
    QStringList names;
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<RDRemoteTypeCell*>(chooser->collectionView()->cellForItem(IndexPath::forItem(row, 0)));
        ASSERT_NE(cell, nullptr);
        names << cell->titleLabel()->text();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("新控键")));
    EXPECT_EQ(chooser->shopURL(), QStringLiteral("http://shop.example/all"));
}


// A colour with alpha as it shows over an opaque background.
QColor over(const QColor& top, const QColor& background)
{
    // Standard alpha blending per channel: a white top at alpha 0.5 over black gives 1·0.5 + 0·0.5
    // = 0.5, a mid grey.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + background.redF() * (1 - a)), float(top.greenF() * a + background.greenF() * (1 - a)),
                            float(top.blueF() * a + background.blueF() * (1 - a)));
}

class ChooserOnScreens : public ChooserTest, public ::testing::WithParamInterface<qreal> {};

TEST_P(ChooserOnScreens, EveryKindsNameIsReadableAndWhole)
{
    // Adds a third kind with the longest name, to test wrapping in narrow cells.
    ASSERT_TRUE(ConnectScheme::saveWithBigDictionary(
        kindList(3, {kind(11, QStringLiteral("直驱控键"), 1, QStringLiteral("http://shop.example/11")),
                     kind(12, QStringLiteral("FSK控键"), 2, QStringLiteral("http://shop.example/12")),
                     kind(13, QStringLiteral("岚拓学习型控键"), 2, QStringLiteral("http://shop.example/13"))})));
    // Keeps the 375×667 aspect: a width of 320 gives a height of 320·667/375 ≈ 569.2.
    AppInfo::instance().setScreenSize(QSizeF(GetParam(), GetParam() * 667 / 375));
    // A separate window sized for this width; the chooser below is rebuilt so it lays itself out
    // for it.
    Window phone;
    phone.setRootViewController(new ViewController());
    phone.makeKeyAndVisible();
    chooser = std::make_unique<SoundOutputDevices>();
    present(ChooserMode::Pick);
    ASSERT_EQ(chooser->rcSystemList().size(), 3);
    const QColor panel = chooser->smallView()->backgroundColor();
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<RDRemoteTypeCell*>(chooser->collectionView()->cellForItem(IndexPath::forItem(row, 0)));
        ASSERT_NE(cell, nullptr) << row;
        Label* title = cell->titleLabel();
        // Joining the lines the label actually draws must give back the whole text, i.e. nothing
        // was cut off or elided.
        EXPECT_EQ(title->displayedLines().join(QString()), title->text()) << "cut at width " << GetParam();
        const qreal lineHeight = QFontMetricsF(title->fittedFont()).lineSpacing();
        // The drawn lines times the fitted font's line spacing must fit in the label's height,
        // with half a point of rounding tolerance.
        EXPECT_LE(title->displayedLines().size() * lineHeight, title->frame().height() + 0.5) << title->text().toStdString();
        EXPECT_LE(title->frame().bottom(), cell->contentView()->bounds().height() + 0.5) << title->text().toStdString();
        // The text colour may be translucent, so it is first blended over the panel; the result
        // must reach a 4.5:1 contrast ratio against the panel.
        EXPECT_GE(corvex::test::contrastRatio(over(title->textColor(), panel).rgb(), panel.rgb()), 4.5) << title->text().toStdString();
    }
    if (GetParam() == 320)
        corvex::test::grabPng(&phone, QStringLiteral("accessory_chooser_pick_320"));
    // Released while `phone` is still alive, so the chooser does not outlive the window it was
    // shown in.
    chooser.reset();
}

INSTANTIATE_TEST_SUITE_P(Widths, ChooserOnScreens, ::testing::Values(320.0, 375.0, 414.0),
                         [](const auto& info) { return "W" + std::to_string(int(info.param)); });

// A first start: no kind stored yet, so everything hangs on the list request.
class FirstStartChooserTest : public ChooserTest {
protected:
    FirstStartChooserTest() { storesKinds = false; }
};

TEST_F(FirstStartChooserTest, AFailedListInPickModeSaysSoCanBeClosedAndRetried)
{
    // Every list request answers with HTTP 500 until the switches are cleared.
    server.setSwitches(QStringLiteral("list_connects"), StandInSwitches{.status = 500});
    present(ChooserMode::Pick);
    ASSERT_TRUE(waitUntil([&] { return !chooser->noticeLabel()->isHidden(); }));
    // The failure text must be the notice label itself, not some other view with the same text.
    EXPECT_EQ(driver().findByText(QStringLiteral("配件列表获取失败，请检查网络后重试")), chooser->noticeLabel());
    EXPECT_TRUE(chooser->collectionView()->isHidden());
    EXPECT_EQ(driver().findByName(QStringLiteral("retryButton")), chooser->retryButton());
    corvex::test::grabPng(window(), QStringLiteral("accessory_chooser_list_failed"));

    // Retry while the server is back: the kinds fill the grid, and pick mode is itself again.
    server.clearSwitches();
    server.clearRequests();
    answer = twoKinds();
    ASSERT_TRUE(driver().tap(chooser->retryButton()));
    // With nothing stored, the version-3 answer is taken and fills the list.
    ASSERT_TRUE(waitUntil([&] { return chooser->rcSystemList().size() == 2; }));
    advance(0);
    EXPECT_TRUE(chooser->noticeLabel()->isHidden());
    EXPECT_TRUE(chooser->retryButton()->isHidden());
    EXPECT_FALSE(chooser->collectionView()->isHidden());
    // Once the list has loaded, pick mode hides its close button again, as it is when it first
    // opens with stored kinds.
    EXPECT_TRUE(chooser->closeButton()->isHidden());
    auto* cell = qobject_cast<RDRemoteTypeCell*>(chooser->collectionView()->cellForItem(IndexPath::forItem(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("FSK控键"));
    ASSERT_TRUE(driver().tapItem(chooser->collectionView(), IndexPath::forItem(1, 0)));
    advance(0);
    EXPECT_EQ(connected, QList<int>{2});
    EXPECT_FALSE(chooser->isShown());
}

TEST_F(FirstStartChooserTest, AFailedListInPickModeIsLeftByATapOnClose)
{
    server.setSwitches(QStringLiteral("list_connects"), StandInSwitches{.status = 500});
    present(ChooserMode::Pick);
    ASSERT_TRUE(waitUntil([&] { return !chooser->noticeLabel()->isHidden(); }));
    ASSERT_TRUE(driver().tap(chooser->closeButton()));
    advance(0);
    EXPECT_FALSE(chooser->isShown());
    EXPECT_EQ(chooser->view()->superview(), nullptr);
    EXPECT_TRUE(connected.isEmpty());
}

TEST_F(FirstStartChooserTest, AnEmptyListInPickModeCanAlsoBeClosed)
{
    // The default answer is an empty list, and with nothing stored the chooser has no kinds to
    // show.
    present(ChooserMode::Pick);
    ASSERT_TRUE(waitUntil([&] { return !chooser->noticeLabel()->isHidden(); }));
    EXPECT_EQ(chooser->noticeLabel()->text(), QStringLiteral("暂时没有可选的遥控配件"));
    EXPECT_FALSE(chooser->closeButton()->isHidden());
}

TEST_F(ChooserTest, AFailedRefreshWithStoredKindsKeepsTheGridWithoutCloseButton)
{
    server.setSwitches(QStringLiteral("list_connects"), StandInSwitches{.status = 500});
    // With kinds stored, a failed refresh is not reported: the stored grid stays and neither
    // notice, retry nor close is offered.
    present(ChooserMode::Pick);
    advance(1);
    EXPECT_EQ(chooser->rcSystemList().size(), 2);
    EXPECT_TRUE(chooser->noticeLabel()->isHidden());
    EXPECT_TRUE(chooser->retryButton()->isHidden());
    EXPECT_FALSE(chooser->collectionView()->isHidden());
    EXPECT_TRUE(chooser->closeButton()->isHidden());
}

// The screen the chooser lay over is replaced as the window's root (the splash by the guide, the
// guide by the home) and takes the overlay with it: the chooser is no longer on screen, and the
// next key sent without an accessory shows it again, over the screen now at the root.
TEST_F(ChooserTest, AChooserThatLeftWithItsScreenComesBackWhenAKeyNeedsIt)
{
    // Installs the chooser factory so the connection manager can make its own SoundOutputDevices.
    const corvex::Scoped<AccessoryChooserFactory> factory(SoundOutputDevices::factory());
    RDConnectionManager& manager = RDConnectionManager::sharedManager();
    manager.setup();
    // Plugging headphones after setup() makes the manager show its chooser by itself.
    route->plugHeadphones();
    advance(0);
    AccessoryChooser* shown = manager.soundDevices();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isShown());

    auto* next = new ViewController();
    // Replacing the root takes the chooser's overlay with the old screen.
    window()->setRootViewController(next);
    advance(0);
    corvex::test::processEvents();
    EXPECT_FALSE(shown->isShown());

    manager.sendCMD(QStringLiteral("1,38000,1,1")); // a panel's key press: no completion
    advance(0);
    // It comes back in pick mode, because headphones are still plugged in (compare help_escape,
    // where nothing is plugged).
    ASSERT_TRUE(shown->isShown());
    auto* chooserScreen = dynamic_cast<SoundOutputDevices*>(shown);
    ASSERT_NE(chooserScreen, nullptr);
    // Shown over the new root screen, not over the one that was replaced.
    EXPECT_TRUE(chooserScreen->view()->isDescendantOfView(next->view()));
    EXPECT_EQ(shown->mode(), ChooserMode::Pick);
}

} // namespace

namespace {

// The chooser shown by the connection manager, as at a start with the accessory plugged in (pick
// mode) or after a key sent without one (help mode).
struct LeaveCase {
    const char* name;
    bool plugged;
    bool mouseBackButton;
    ChooserMode mode;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooserLeaves : public ChooserTest, public ::testing::WithParamInterface<LeaveCase> {};

// Escape (or the mouse's back button) takes the overlay away as if no kind were chosen, even in
// pick mode where it has no close button; the next key sent without an accessory shows it again.
TEST_P(ChooserLeaves, OnTheBackKeyWithoutAChoiceAndComesBackForTheNextKey)
{
    const corvex::Scoped<AccessoryChooserFactory> factory(SoundOutputDevices::factory());
    RDConnectionManager& manager = RDConnectionManager::sharedManager();
    manager.setup();
    // Plugged gives pick mode at start; without a plug the chooser only shows once a key is sent,
    // and then in help mode.
    if (GetParam().plugged)
        route->plugHeadphones();
    else
        manager.sendCMD(QStringLiteral("1,38000,1,1"));
    advance(0);
    AccessoryChooser* shown = manager.soundDevices();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isShown());
    ASSERT_EQ(shown->mode(), GetParam().mode);

    if (GetParam().mouseBackButton)
        driver().pressMouseBackButton();
    else
        driver().pressKey(Qt::Key_Escape);
    advance(0);
    EXPECT_FALSE(shown->isShown());
    EXPECT_EQ(dynamic_cast<SoundOutputDevices*>(shown)->view()->superview(), nullptr);
    EXPECT_TRUE(connected.isEmpty());
    // Leaving by the back key connects nothing.
    EXPECT_FALSE(manager.isConnected());
    // Once it went, the key has nothing left to go back from at the root.
    driver().pressKey(Qt::Key_Escape);
    EXPECT_FALSE(shown->isShown());

    // The same chooser object reappears, in the mode it had before.
    manager.sendCMD(QStringLiteral("1,38000,1,1"));
    advance(0);
    EXPECT_TRUE(shown->isShown());
    EXPECT_EQ(shown->mode(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChooserLeaves,
                         ::testing::Values(LeaveCase{"pick_escape", true, false, ChooserMode::Pick},
                                           LeaveCase{"pick_mouse_back", true, true, ChooserMode::Pick},
                                           LeaveCase{"help_escape", false, false, ChooserMode::Help}),
                         [](const auto& info) { return std::string(info.param.name); });

// By the keyboard: a key pressed with Space brings the chooser up (no accessory); its ✕ pressed
// with Space takes it away, and the focus is back on that key, so Tab goes on from there.
TEST_F(ChooserTest, ClosedByTheKeyboardItGivesTheFocusBackToTheKeyThatBroughtIt)
{
    const corvex::Scoped<AccessoryChooserFactory> factory(SoundOutputDevices::factory());
    RDConnectionManager& manager = RDConnectionManager::sharedManager();
    manager.setup();
    auto* screen = new ViewController();
    window()->setRootViewController(screen);
    QList<Button*> keys;
    for (int i = 0; i < 3; ++i) {
        // Three keys stacked 80 apart (y = 150, 230, 310), each sending a key command when
        // activated.
        auto* key = new Button(QRectF(20, 150 + i * 80, 150, 44));
        key->setName(QStringLiteral("key%1").arg(i));
        key->setTitle(key->name());
        key->addTarget(ControlEvent::TouchUpInside, [&manager](Control*) { manager.sendCMD(QStringLiteral("1,38000,1,1")); });
        screen->view()->addSubview(key);
        keys.append(key);
    }
    advance(0);
    // At most n + 1 Tabs, n being the window's focus order size, so the loop ends even if key1 is
    // never reached; the ASSERT below then fails.
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != keys.at(1); ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), keys.at(1));
    driver().pressKey(Qt::Key_Space);
    advance(0);
    AccessoryChooser* shown = manager.soundDevices();
    ASSERT_TRUE(shown && shown->isShown());
    auto* chooserScreen = dynamic_cast<SoundOutputDevices*>(shown);
    ASSERT_NE(chooserScreen, nullptr);
    // Waits for the list request so the chooser's controls are laid out before tabbing to its
    // close button.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("list_connects")).isEmpty(); }));
    corvex::test::processEvents(50);
    Button* close = chooserScreen->closeButton();
    for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != close; ++i)
        driver().pressKey(Qt::Key_Tab);
    ASSERT_EQ(KeyboardFocus::focusedView(), close) << "the chooser's ✕";
    driver().pressKey(Qt::Key_Space);
    advance(1);
    EXPECT_FALSE(shown->isShown());
    // Closing restores the focus to key1, which brought the chooser up, so the next Tab moves on
    // to key2.
    EXPECT_EQ(KeyboardFocus::focusedView(), keys.at(1));
    driver().pressKey(Qt::Key_Tab);
    EXPECT_EQ(KeyboardFocus::focusedView(), keys.at(2));
}

} // namespace
