// The air-conditioner panel: the appliance model it keeps (power, mode, two temperatures), the
// key names it builds and hands over, and the state it shares with the home in the user defaults.
#include "kit/ScreenMetrics.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AirConditionDisplayView.h"
#include "panels/devices/AirConditionViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDSquareButton176.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "tests/panels/HomeFixture.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

namespace {

// The overlay texts the panel shows: the first when mode or either rocker half is pressed while
// off, the second for function buttons 1 to 3.
constexpr auto kTurnOnFirst = "请先打开空调";
constexpr auto kNotAvailable = "本功能即将开放，请耐心等待。";

// The room the panels leave under their last row.
constexpr qreal kContentBottomMargin = 20;

// The key names the tests reach: off, the auto, dry and fan keys, and only those cooling (ar) and
// heating (ah) temperature keys some test sends; ar17, for example, has no code.
const QStringList kAllModeKeys{"off", "aa", "ad", "aw", "ar16", "ar18", "ar25", "ar26", "ar27", "ar30",
                               "ah16", "ah25", "ah26", "ah28", "ah30"};

// One mode's stored temperature entry, kept under that mode's key ("ar" or "ah") in the panel
// state.
QVariantMap temp(int value)
{
    return QVariantMap{{QStringLiteral("ARTempKey"), value}};
}

// A whole stored panel state; power is the string "0" or "1", and both temperature modes get an
// entry. state("0", "ah", 26, 28) is off in heating with cooling at 26 and heating at 28.
QVariantMap state(const char* power, const char* model, int cool = 26, int heat = 26)
{
    return QVariantMap{{QStringLiteral("ARPowerKey"), QString::fromLatin1(power)},
                       {QStringLiteral("ARModelKey"), QString::fromLatin1(model)},
                       {QStringLiteral("ar"), temp(cool)},
                       {QStringLiteral("ah"), temp(heat)}};
}

// The code stored for each key, so a sent code reads back as its key name: "ar26" gives "ar26
// code".
QString code(const QString& keyName)
{
    return keyName + QStringLiteral(" code");
}

// Tests store a remote, optionally with a panel state, before open(), then drive the panel through
// taps and read what the recorder saw and what the defaults hold.
class AirConditionTest : public HomeTest {
protected:
    // An air-conditioner remote with the keys (code "<key> code"), its panel state stored first
    // when given.
    std::shared_ptr<RemoteDevice> storeAc(const QStringList& keys, const std::optional<QVariantMap>& stored = std::nullopt)
    {
        // Each key name maps to a key carrying that name's code; keys not listed have no code,
        // which is how tests make lookups fail.
        QJsonObject commands;
        for (const QString& name : keys)
            commands.insert(name, key(code(name)));
        // The remote is kept in the fixture because stateKey() builds on its local device id.
        remote = saveRemote(7, commands);
        // Written before the panel opens, so the panel reads it when it first appears.
        if (stored)
            UserDefaults::standardUserDefaults().setObject(*stored, stateKey());
        return remote;
    }

    // A new panel on the remote, shown in the window.
    AirConditionViewController* open()
    {
        // panel is a QPointer, so it turns null once the panel is destroyed, for example by
        // closePanel().
        panel = showPanel(new AirConditionViewController(), remote);
        return panel.data();
    }
    // Another screen goes over the panel, and away again.
    void leave() const
    {
        // Pushed without animation, then events are processed so the panel's leaving handlers have
        // run before the test reads the defaults.
        panel->navigationController()->pushViewController(new ViewController(), false);
        corvex::test::processEvents();
    }
    void comeBack() const
    {
        panel->navigationController()->popViewController(false);
        corvex::test::processEvents();
    }

    // With an empty local id the key is the bare prefix, which the no-id test checks is never
    // written.
    [[nodiscard]] QString stateKey() const { return QStringLiteral("LocalDeviceIdKey") + remote->localDevice_id(); }
    [[nodiscard]] QVariant storedState() const { return UserDefaults::standardUserDefaults().objectForKey(stateKey()); }

    // Mode is function button 0; the other function buttons are reached by index.
    void power() { press(panel->powerButton()); }
    void mode() { function(0); }
    void function(int index) { press(panel->functionButtons().value(index)); }
    void add() { press(panel->tempAddSubButton()->addButton()); }
    void sub() { press(panel->tempAddSubButton()->subButton()); }
    // The asserts fail the test on a missing or hidden button rather than tapping it silently; as
    // this is a void helper, a failed assert returns only from press and the test goes on.
    void press(QWidget* button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisibleTo(window()));
        driver().tap(button);
    }

    // What the display draws.
    [[nodiscard]] QString shownTemp() const { return panel->displayView()->temperatureText(); }
    [[nodiscard]] QString shownMode() const { return panel->displayView()->modeName(); }
    // Empty while the overlay is hidden; tests dismiss it before a press so an earlier message is
    // not read as the new one.
    [[nodiscard]] QString message() const
    {
        return ProgressOverlay::shared().isVisible() ? ProgressOverlay::shared().status() : QString();
    }
    void clearMessage() const { ProgressOverlay::shared().dismiss(); }

    std::shared_ptr<RemoteDevice> remote;
    QPointer<AirConditionViewController> panel;
};

// With nothing stored, the panel comes up on in cooling at 26, saves state("1", "ar") with both
// temperatures at 26, and sends no code.
TEST_F(AirConditionTest, TheFirstOpeningShowsOnCoolingAt26AndStoresTheFirstSaveForm)
{
    storeAc(kAllModeKeys);
    open();
    EXPECT_TRUE(panel->isPowerOn());
    EXPECT_TRUE(panel->powerButton()->isSelected());
    EXPECT_EQ(shownMode(), QStringLiteral("制冷"));
    EXPECT_EQ(panel->displayView()->modeImageName(), QStringLiteral("ACModeCool"));
    EXPECT_EQ(shownTemp(), QStringLiteral("26"));
    EXPECT_EQ(storedState(), QVariant(state("1", "ar")));
    EXPECT_TRUE(recorder.codes().isEmpty());
    // The panel offers none of the remote's keys elsewhere.
    EXPECT_TRUE(panel->buttonKeyPairs().isEmpty());
    EXPECT_TRUE(panel->mainKeys().isEmpty());
    EXPECT_FALSE(panel->otherKeysView());
    EXPECT_EQ(panel->otherKeyView()->frame().height(), 0);
}

// By the keyboard, a step sideways from the rocker's halves goes to the power key beside them,
// not up to the function row, and back.
TEST_F(AirConditionTest, SidewaysFromTheRockerTheArrowsGoToThePowerKeyBeside)
{
    storeAc(kAllModeKeys);
    open();
    // Tab is pressed until the half has focus, at most one more time than the focus order is long,
    // so the loop ends even if the half is never reached; the assert then reports it.
    for (View* half : {static_cast<View*>(panel->tempAddSubButton()->addButton()), static_cast<View*>(panel->tempAddSubButton()->subButton())}) {
        for (qsizetype i = 0, n = KeyboardFocus::order(window()).size(); i <= n && KeyboardFocus::focusedView() != half; ++i)
            driver().pressKey(Qt::Key_Tab);
        ASSERT_EQ(KeyboardFocus::focusedView(), half);
        driver().pressKey(Qt::Key_Right);
        EXPECT_EQ(KeyboardFocus::focusedView(), panel->powerButton())
            << half->name().toStdString() << " went to " << (KeyboardFocus::focusedView() ? KeyboardFocus::focusedView()->name().toStdString() : "nothing");
    }
    // Left from the power key returns to the rocker; either half passes, as only ancestry is
    // checked.
    driver().pressKey(Qt::Key_Left);
    const View* back = KeyboardFocus::focusedView();
    EXPECT_TRUE(back && panel->tempAddSubButton()->isAncestorOf(back)) << "back to the rocker";
    EXPECT_TRUE(recorder.codes().isEmpty()) << "moving the focus sends nothing";
}

// The extra-keys row is never filled on this panel, so it is made only when asked for: then in
// the key area, under the control row, in the room the content kept for it all along.
TEST_F(AirConditionTest, TheEmptyExtraKeysRowIsMadeWhenAskedForInTheRoomKeptForIt)
{
    storeAc(kAllModeKeys);
    open();
    auto* scroll = panel->view()->findChild<ScrollView*>(QStringLiteral("scrollView"));
    ASSERT_NE(scroll, nullptr);
    // Read before otherKeyView() is first called, so the later checks show the room existed before
    // the row did.
    const qreal contentHeight = scroll->contentSize().height();
    View* controls = panel->viewAtPath(QStringLiteral("controlView"));
    ASSERT_NE(controls, nullptr);

    ZPOtherKeysView* row = panel->otherKeyView();
    ASSERT_NE(row, nullptr);
    // The second call returns the row the first one made.
    EXPECT_EQ(panel->otherKeyView(), row) << "the same row from then on";
    EXPECT_EQ(panel->viewAtPath(QStringLiteral("otherKeyView")), row);
    EXPECT_EQ(row->superview(), controls->superview());
    EXPECT_TRUE(row->keysArray().isEmpty());
    // Frames are laid out now so the positions compared below are current.
    row->superview()->layoutIfNeeded();
    // One gap under the control row, as between the groups above it.
    View* display = panel->viewAtPath(QStringLiteral("displayView"));
    View* functions = panel->viewAtPath(QStringLiteral("functionButtonView"));
    ASSERT_TRUE(display && functions);
    EXPECT_DOUBLE_EQ(row->frame().top() - controls->frame().bottom(), functions->frame().top() - display->frame().bottom());
    EXPECT_EQ(row->frame().width(), controls->frame().width());
    EXPECT_EQ(row->frame().height(), 0);
    // The content ends the panels' bottom margin under the row, as it did when the row was made
    // with the panel.
    EXPECT_DOUBLE_EQ(contentHeight - row->frame().bottom(), kContentBottomMargin);
    EXPECT_EQ(row->superview()->frame().height(), contentHeight);
    EXPECT_EQ(scroll->contentSize().height(), contentHeight);
}

// One power press: the stored state before it, the key expected to be sent, and the power and
// shown temperature after it.
struct PowerCase {
    const char* name;
    QVariantMap stored;
    QString handedOver;
    bool onAfter;
    QString tempAfter;
};

class AcPower : public AirConditionTest, public ::testing::WithParamInterface<PowerCase> { };

TEST_P(AcPower, HandsOverTheKeyOfTheStateAndFlipsThePower)
{
    const PowerCase& c = GetParam();
    storeAc(kAllModeKeys, c.stored);
    open();
    power();
    EXPECT_EQ(recorder.codes(), QStringList{code(c.handedOver)});
    EXPECT_EQ(panel->isPowerOn(), c.onAfter);
    EXPECT_EQ(panel->powerButton()->isSelected(), c.onAfter);
    EXPECT_EQ(shownTemp(), c.tempAfter);
    // The new power state waits for the next save.
    EXPECT_EQ(storedState().toMap().value(QStringLiteral("ARPowerKey")), c.stored.value(QStringLiteral("ARPowerKey")));
}

// Off in a temperature mode sends that mode's key at its stored temperature, and 26 when heating
// has no entry; off in auto sends "aa" and shows "--"; on sends "off" in any mode.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcPower,
    ::testing::Values(PowerCase{"OffInCoolingAt26", state("0", "ar"), "ar26", true, "26"},
                      PowerCase{"OffInCoolingAt18", state("0", "ar", 18), "ar18", true, "18"},
                      PowerCase{"OffInHeatingWithoutEntry",
                                QVariantMap{{"ARPowerKey", "0"}, {"ARModelKey", "ah"}}, "ah26", true, "26"},
                      PowerCase{"OffInAuto", state("0", "aa"), "aa", true, "--"},
                      PowerCase{"OnInCooling", state("1", "ar"), "off", false, "--"},
                      PowerCase{"OnInDry", state("1", "ad"), "off", false, "--"}),
    [](const auto& info) { return std::string(info.param.name); });

// A power key the remote has no code for is not shown as pressed: the user is told, the key and
// the state stay as they were.
struct PowerWithoutCodeCase {
    const char* name;
    QStringList keys;
    QVariantMap stored;
    bool on;
};

class AcPowerWithoutCode : public AirConditionTest, public ::testing::WithParamInterface<PowerWithoutCodeCase> { };

TEST_P(AcPowerWithoutCode, SendsNothingTellsAndKeepsThePower)
{
    const PowerWithoutCodeCase& c = GetParam();
    storeAc(c.keys, c.stored);
    open();
    ASSERT_EQ(panel->isPowerOn(), c.on);
    power();
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_EQ(message(), QStringLiteral("遥控失败，暂无遥控数据"));
    EXPECT_EQ(panel->isPowerOn(), c.on);
    EXPECT_EQ(panel->powerButton()->isSelected(), c.on);
}

// In the second row "aa" exists but "ar26" does not: only the key of the stored mode and
// temperature is looked up.
INSTANTIATE_TEST_SUITE_P(Rows, AcPowerWithoutCode,
                         ::testing::Values(PowerWithoutCodeCase{"OnWithoutOff", {"ar26"}, state("1", "ar"), true},
                                           PowerWithoutCodeCase{"OffWithoutTheModesKey", {"off", "aa"}, state("0", "ar"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AirConditionTest, WhileOffModeAndBothRockerHalvesAskToSwitchOnAndSendNothing)
{
    // Off in heating, with heating at 28 and cooling at 26.
    storeAc(kAllModeKeys, state("0", "ah", 26, 28));
    open();
    EXPECT_EQ(shownTemp(), QStringLiteral("--"));
    // The mode stays visible while off.
    EXPECT_EQ(shownMode(), QStringLiteral("制热"));
    EXPECT_EQ(panel->displayView()->modeImageName(), QStringLiteral("ACModeHeat"));
    // Each press is checked alone: the overlay is cleared, pressed, then read.
    const std::function<void()> presses[] = {[this] { mode(); }, [this] { add(); }, [this] { sub(); }};
    for (const auto& press : presses) {
        clearMessage();
        press();
        EXPECT_EQ(message(), QString::fromUtf8(kTurnOnFirst));
    }
    EXPECT_TRUE(recorder.codes().isEmpty());
    // Mode and temperature are left untouched; 28 is heating's stored value, not cooling's 26.
    EXPECT_EQ(panel->currentModel(), QStringLiteral("ah"));
    EXPECT_EQ(panel->temperature(), 28);
}

TEST_F(AirConditionTest, ARemoteWithoutLocalIdStoresNothingStartsOffAndSendsNothing)
{
    storeAc(kAllModeKeys);
    // The id is lost in memory only; the rows stay filed under the stored one.
    remote->setLocalDevice_id(QString());
    open();
    EXPECT_FALSE(panel->isPowerOn());
    EXPECT_EQ(shownTemp(), QStringLiteral("--"));
    EXPECT_EQ(shownMode(), QStringLiteral("制冷"));
    power();
    // Without an id the lookup finds no code: nothing is handed over (the alternation keeps its
    // turn), the user is told and the power stays off.
    EXPECT_TRUE(recorder.codes().isEmpty());
    // The flag stays false: a send that finds no code does not advance the alternation between a
    // key and its alternate.
    EXPECT_FALSE(panel->isOddNumTap());
    EXPECT_FALSE(panel->isPowerOn());
    EXPECT_EQ(message(), QStringLiteral("遥控失败，暂无遥控数据"));
    // A rocker press, a departure and a memory warning, each of which could store state, leave
    // nothing under the bare prefix and no config.
    add();
    leave();
    panel->didReceiveMemoryWarning();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("LocalDeviceIdKey")).isValid());
    EXPECT_TRUE(panel->config().isEmpty());
}

// One rocker press from a stored state, with the codes sent, the text shown and the stored
// temperature afterwards.
struct RockerCase {
    const char* name;
    QVariantMap stored;
    bool addHalf;
    QStringList handedOver; // after one press
    QString shown;
    int storedTemp; // the stored temperature of the mode afterwards; -1: the state is unchanged
};

class AcRocker : public AirConditionTest, public ::testing::WithParamInterface<RockerCase> { };

TEST_P(AcRocker, StepsWithinTheRangeSendsAndStores)
{
    const RockerCase& c = GetParam();
    storeAc(kAllModeKeys, c.stored);
    open();
    const QVariant before = storedState();
    // One press of the chosen half.
    c.addHalf ? add() : sub();
    QStringList expected;
    for (const QString& k : c.handedOver)
        expected << code(k);
    EXPECT_EQ(recorder.codes(), expected);
    EXPECT_EQ(shownTemp(), c.shown);
    const QVariantMap after = storedState().toMap();
    // A negative storedTemp means the whole stored state must equal what it was before the press.
    if (c.storedTemp < 0) {
        EXPECT_EQ(storedState(), before);
    } else {
        const QString model = after.value(QStringLiteral("ARModelKey")).toString();
        // The temperature is read under the key of the stored mode, so a row checks the mode it
        // pressed in.
        EXPECT_EQ(after.value(model), QVariant(temp(c.storedTemp)));
    }
}

// A state with power only: no mode and no temperature entries.
const QVariantMap kPowerOnly{{"ARPowerKey", "1"}};

// At 30 or 16 the press still sends the same key and the value stays put; in auto, dry and fan the
// rocker sends nothing and stores nothing; with no stored temperature it steps from 26 in cooling.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcRocker,
    ::testing::Values(RockerCase{"AddAt30InHeatingStaysAt30", state("1", "ah", 26, 30), true, {"ah30"}, "30", 30},
                      RockerCase{"SubAt16InCoolingStaysAt16", state("1", "ar", 16), false, {"ar16"}, "16", 16},
                      RockerCase{"AddInCooling", state("1", "ar", 26), true, {"ar27"}, "27", 27},
                      RockerCase{"SubInHeating", state("1", "ah", 26, 26), false, {"ah25"}, "25", 25},
                      RockerCase{"AddInAuto", state("1", "aa"), true, {}, "--", -1},
                      RockerCase{"SubInDry", state("1", "ad"), false, {}, "--", -1},
                      RockerCase{"AddInFan", state("1", "aw"), true, {}, "--", -1},
                      RockerCase{"AddWithUnsetTemperature", kPowerOnly, true, {"ar27"}, "27", 27},
                      RockerCase{"SubWithUnsetTemperature", kPowerOnly, false, {"ar25"}, "25", 25}),
    [](const auto& info) { return std::string(info.param.name); });

// The first save adds the mode "ar" and a cooling temperature of 0 and no heating entry, while the
// screen shows "--" rather than 0.
TEST_F(AirConditionTest, ADictionaryWithPowerOnlyShowsCoolingUnsetAndItsFirstSaveAddsTheModeAndZero)
{
    storeAc(kAllModeKeys, kPowerOnly);
    open();
    EXPECT_TRUE(panel->isPowerOn());
    EXPECT_EQ(shownMode(), QStringLiteral("制冷"));
    EXPECT_EQ(shownTemp(), QStringLiteral("--"));
    EXPECT_EQ(storedState(), QVariant(QVariantMap{{"ARPowerKey", "1"}, {"ARModelKey", "ar"}, {"ar", temp(0)}}));
}

// From auto the five presses go cooling, dry, fan, heating and back to auto; each sends the new
// mode's key, and temperature modes send it with their own stored value (18 and 28).
TEST_F(AirConditionTest, ModeCyclesThroughTheFiveModesAndEachSendsItsKey)
{
    storeAc(kAllModeKeys, state("1", "aa", 18, 28));
    open();
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        mode();
        shown << shownMode() + QLatin1Char(' ') + shownTemp();
    }
    EXPECT_EQ(recorder.codes(), (QStringList{code("ar18"), code("ad"), code("aw"), code("ah28"), code("aa")}));
    EXPECT_EQ(shown, (QStringList{"制冷 18", "抽湿 --", "送风 --", "制热 28", "自动 --"}));
    EXPECT_EQ(panel->displayView()->modeImageName(), QStringLiteral("ACModeAuto"));
}

// The keys the remote has, the stored mode, one expected sent key per mode press, and the mode
// reached.
struct ModeSkipCase {
    const char* name;
    QStringList keys;
    const char* from;
    QStringList handedOver; // one press per entry
    QString modeAfter;
};

class AcModeSkip : public AirConditionTest, public ::testing::WithParamInterface<ModeSkipCase> { };

TEST_P(AcModeSkip, SkipsModesWithoutACode)
{
    const ModeSkipCase& c = GetParam();
    storeAc(c.keys, state("1", c.from));
    open();
    QStringList expected;
    for (const QString& k : c.handedOver) {
        mode();
        expected << code(k);
    }
    // With nothing to send, one press is still made, to show it leaves the mode as it was.
    if (c.handedOver.isEmpty())
        mode();
    EXPECT_EQ(recorder.codes(), expected);
    EXPECT_EQ(panel->currentModel(), c.modeAfter);
    // A full pass keeps the mode's temperature too.
    if (c.modeAfter == QLatin1String("ar")) {
        EXPECT_EQ(shownTemp(), QStringLiteral("26"));
    }
}

// Modes whose key is missing are passed over: with only ar26 every press comes round to cooling
// again; with aa and ah26 cooling is skipped; ar24 does not serve cooling at 26, so the mode
// stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcModeSkip,
    ::testing::Values(ModeSkipCase{"OnlyCoolingComesBackToCooling", {"off", "ar26"}, "ar", {"ar26", "ar26"}, "ar"},
                      ModeSkipCase{"HeatingAndAutoOnly", {"off", "aa", "ah26"}, "ar", {"ah26", "aa", "ah26"}, "ah"},
                      ModeSkipCase{"NoModeHasACode", {"off", "ar24"}, "ar", {}, "ar"},
                      ModeSkipCase{"NoModeHasACodeFromDry", {"off"}, "ad", {}, "ad"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AirConditionTest, EachTemperatureModeKeepsItsOwnTemperatureAcrossModesAndReopening)
{
    storeAc(kAllModeKeys);
    open();
    // Eight steps down from 26 reach 18 in cooling.
    for (int i = 0; i < 8; ++i)
        sub(); // cooling 26 -> 18
    while (panel->currentModel() != QLatin1String("ah"))
        mode();
    add();
    add(); // heating 26 -> 28
    EXPECT_EQ(shownTemp(), QStringLiteral("28"));
    // Cleared so the codes checked at the end start with the two mode presses.
    recorder.clear();
    mode(); // aa
    mode(); // ar
    EXPECT_EQ(shownTemp(), QStringLiteral("18"));
    // Closing saves; the reopened panel must come back in cooling at 18.
    closePanel();

    open();
    EXPECT_EQ(shownMode(), QStringLiteral("制冷"));
    EXPECT_EQ(shownTemp(), QStringLiteral("18"));
    mode();
    mode();
    mode(); // ah
    EXPECT_EQ(shownTemp(), QStringLiteral("28"));
    // aa and ar18 come from before closing, ad, aw and ah28 from the reopened panel.
    EXPECT_EQ(recorder.codes(), (QStringList{code("aa"), code("ar18"), code("ad"), code("aw"), code("ah28")}));
    EXPECT_EQ(storedState().toMap().value(QStringLiteral("ar")), QVariant(temp(18)));
}

// After dry then power off, the defaults still hold the first save; the memory warning writes off
// in dry; power on and leaving write "1".
TEST_F(AirConditionTest, PowerAndModeAreStoredWhenLeavingOrOnAMemoryWarning)
{
    storeAc(kAllModeKeys);
    open();
    mode(); // ad
    power();
    EXPECT_EQ(storedState(), QVariant(state("1", "ar")));
    panel->didReceiveMemoryWarning();
    EXPECT_EQ(storedState(), QVariant(state("0", "ad")));
    power();
    leave();
    EXPECT_EQ(storedState().toMap().value(QStringLiteral("ARPowerKey")), QVariant(QStringLiteral("1")));
}

TEST_F(AirConditionTest, APowerFlipMadeOnTheHomeShowsAtTheNextAppearance)
{
    storeAc(kAllModeKeys);
    open();
    // Leaving stores the panel's state; the home flips it while the panel is away.
    leave();
    // Only the power entry is changed, as another screen would change it in the defaults.
    QVariantMap flipped = storedState().toMap();
    flipped.insert(QStringLiteral("ARPowerKey"), QStringLiteral("0"));
    UserDefaults::standardUserDefaults().setObject(flipped, stateKey());
    comeBack();
    EXPECT_FALSE(panel->isPowerOn());
    EXPECT_FALSE(panel->powerButton()->isSelected());
    EXPECT_EQ(shownTemp(), QStringLiteral("--"));
    // Power on sends cooling at 26, the mode and temperature read back from the defaults.
    power();
    EXPECT_EQ(recorder.codes(), QStringList{code("ar26")});
}

// The panel has four function buttons; buttons 1 to 3 only show the not-available message, on or
// off. The only codes are the two power presses: off, then ar26.
TEST_F(AirConditionTest, SpeedDirectionAndSwingAreNotAvailableOnOrOff)
{
    storeAc(kAllModeKeys);
    open();
    EXPECT_EQ(panel->functionButtons().size(), 4);
    for (bool on : {true, false}) {
        ASSERT_EQ(panel->isPowerOn(), on);
        for (int index = 1; index < 4; ++index) {
            clearMessage();
            function(index);
            EXPECT_EQ(message(), QString::fromUtf8(kNotAvailable)) << index;
        }
        power();
    }
    EXPECT_EQ(recorder.codes(), (QStringList{code("off"), code("ar26")}));
}

TEST_F(AirConditionTest, TheSecondHandOverOfThePanelTakesTheAlternate)
{
    // The remote has ar26 and its alternate ar26_r; the first send is off, and the second uses the
    // alternate.
    storeAc({"off", "ar26", "ar26_r"});
    open();
    power();
    power();
    EXPECT_EQ(recorder.codes(), (QStringList{code("off"), code("ar26_r")}));
}

// The display draws its texts and pictures itself; what it draws must be what labels and
// picture views in the same boxes drew: the same pixels on the same face.
QImage renderOnGround(QWidget* widget)
{
    // A fixed opaque ground, so both renderings are compared on the same colour; passing only
    // DrawChildren leaves the widget's window background unpainted.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(12, 40, 90));
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage renderAsViews(const AirConditionDisplayView* display)
{
    // Rebuilds the display's items as plain views on a face of the same size, colour and corner
    // radius: pictures as aspect-fit image views, texts as white labels with the item's font and
    // alignment, each in the item's box.
    View face(QRectF(QPointF(0, 0), display->frame().size()));
    face.setBackgroundColor(display->backgroundColor());
    face.setCornerRadius(display->cornerRadius());
    for (const AirConditionDisplayView::Item& item : display->items()) {
        if (item.kind == AirConditionDisplayView::Item::Kind::Picture) {
            auto* image = new ImageView(item.box);
            image->setContentMode(ContentMode::ScaleAspectFit);
            image->setImageNamed(item.imageName);
            face.addSubview(image);
        } else {
            auto* label = new Label(item.box);
            label->setFont(item.font);
            label->setTextColor(Qt::white);
            label->setTextAlignment(item.alignment);
            label->setText(item.text);
            face.addSubview(label);
        }
    }
    return renderOnGround(&face);
}

TEST_F(AirConditionTest, TheDisplayShowsTheTemperatureTappedToAsLabelsInItsBoxesWould)
{
    storeAc(kAllModeKeys, state("1", "ah", 26, 25));
    open();
    AirConditionDisplayView* display = panel->displayView();
    ASSERT_TRUE(display);
    // Heating at 25 is drawn first, as the reference for stepping back.
    const QImage at25 = renderOnGround(display);
    add();
    ASSERT_EQ(shownTemp(), QStringLiteral("26"));
    const QImage at26 = renderOnGround(display);
    EXPECT_NE(at26, at25) << "the new temperature is drawn";
    EXPECT_EQ(at26, renderAsViews(display));
    sub();
    // Stepping back to 25 must give the same pixels as the first drawing.
    EXPECT_EQ(renderOnGround(display), at25) << "back to 25, the same pixels";
    power();
    ASSERT_EQ(shownTemp(), QStringLiteral("--"));
    ASSERT_EQ(shownMode(), QStringLiteral("制热"));
    // Off, with "--" and the mode still shown, must also match the labels and pictures.
    EXPECT_EQ(renderOnGround(display), renderAsViews(display));
    // Every picture it names is drawn: none is missing.
    for (const AirConditionDisplayView::Item& item : display->items()) {
        if (item.kind == AirConditionDisplayView::Item::Kind::Picture) {
            EXPECT_FALSE(item.image.isNull()) << item.name.toStdString();
        }
    }
}

TEST_F(AirConditionTest, AScreenReaderHearsTheModeTemperatureAndWindTheDisplayShows)
{
    storeAc(kAllModeKeys);
    open();
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(panel->displayView());
    ASSERT_TRUE(display);
    // The name is the mode with the temperature and a degree sign; the description gives the two
    // wind values.
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("制冷 26℃"));
    EXPECT_EQ(display->text(QAccessible::Description), QStringLiteral("风量 自动，风向 自动"));
    add();
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("制冷 27℃"));
    mode();
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("抽湿 --℃"));
    // Power goes off; the mode press after it is refused, so the name stays as it was.
    power();
    mode();
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("抽湿 --℃"));
}

// The rocker draws its caption itself and holds only its two keys: the caption reaches a screen
// reader as the rocker's name, the keys take their taps through the window, and a tap on the
// caption between them sends nothing.
TEST_F(AirConditionTest, TheTemperatureRockerIsCaptionedAndOnlyItsKeysTakeTaps)
{
    storeAc(kAllModeKeys);
    open();
    RDAddSubButton* rocker = panel->tempAddSubButton();
    ASSERT_TRUE(rocker);
    EXPECT_EQ(rocker->title(), QStringLiteral("温度"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(rocker);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("温度"));
    // The caption is not a subview: only the two keys are.
    EXPECT_EQ(rocker->subviews(), (QList<View*>{rocker->addButton(), rocker->subButton()}));
    ASSERT_EQ(shownTemp(), QStringLiteral("26"));
    // A tap at the caption's centre, between the two keys, must neither change the temperature nor
    // send.
    driver().tapAt(rocker, rocker->titleRect().center());
    EXPECT_EQ(shownTemp(), QStringLiteral("26"));
    EXPECT_TRUE(recorder.codes().isEmpty());
    add();
    EXPECT_EQ(shownTemp(), QStringLiteral("27"));
    sub();
    EXPECT_EQ(shownTemp(), QStringLiteral("26"));
    EXPECT_EQ(recorder.codes(), (QStringList{code("ar27"), code("ar26")}));
}

// What the screen lint checks of a label, for the texts the display draws: at each phone width
// and for each text the panel puts there, the text fits its box uncut, every box lies on the
// face, and nothing drawn runs into anything else.
class AcDisplayFit : public ::testing::TestWithParam<int> { };

// The display is built on its own and placed for a row of the given width; every mode name is
// tried with each temperature text.
TEST_P(AcDisplayFit, EveryTextFitsItsBoxAndNothingOverlaps)
{
    const qreal width = GetParam();
    AirConditionDisplayView display;
    display.placeInRow(width);
    const QRectF face(QPointF(0, 0), display.frame().size());
    const QStringList modes{"自动", "制冷", "抽湿", "送风", "制热"};
    const QStringList temperatures{"--", "16", "26", "30"};
    for (const QString& mode : modes) {
        for (const QString& temperature : temperatures) {
            // The picture name stays the same; only the texts change between combinations.
            display.setMode(mode, QStringLiteral("ACModeCool"));
            display.setTemperatureText(temperature);
            QList<QPair<QString, QRectF>> inks;
            for (const AirConditionDisplayView::Item& item : display.items()) {
                const std::string what = item.name.toStdString() + " \"" + item.text.toStdString() + "\"";
                EXPECT_TRUE(face.contains(item.box)) << what;
                QRectF ink = item.box;
                if (item.kind == AirConditionDisplayView::Item::Kind::Text) {
                    // The ink of a text is estimated as its advance, moved to the centre of the
                    // box when centred horizontally, and at most one line high, centred
                    // vertically. A box 100 wide holding a text 40 wide, centred, inks from left +
                    // 30 to left + 70. Half a pixel is allowed for fractional metrics.
                    const QFontMetricsF metrics(item.font);
                    const qreal advance = metrics.horizontalAdvance(item.text);
                    EXPECT_LE(advance, item.box.width() + 0.5) << what;
                    // The font's pixel size is used when it is set, its point size otherwise.
                    EXPECT_GE(item.box.height() + 0.5, item.font.pixelSize() > 0 ? item.font.pixelSize() : item.font.pointSizeF()) << what;
                    qreal x = item.box.left();
                    if (item.alignment & Qt::AlignHCenter)
                        x += (item.box.width() - advance) / 2;
                    const qreal h = std::min(metrics.height(), item.box.height());
                    ink = QRectF(x, item.box.center().y() - h / 2, advance, h);
                }
                // Each item is checked against the items before it in the same combination; the
                // list starts empty for each combination.
                for (const auto& [other, otherInk] : std::as_const(inks))
                    EXPECT_FALSE(ink.intersects(otherInk)) << what << " runs into " << other.toStdString();
                inks.append({item.name, ink});
            }
        }
    }
}

// At widths where the boxes fall between pixels too.
TEST_P(AcDisplayFit, DrawsThePixelsOfLabelsAndPictureViewsInItsBoxes)
{
    AirConditionDisplayView display;
    display.placeInRow(GetParam());
    for (const auto& [mode, picture, temperature] : {std::tuple{"制冷", "ACModeCool", "26"}, std::tuple{"制热", "ACModeHeat", "--"},
                                                     std::tuple{"送风", "ACModeFan", "--"}}) {
        display.setMode(QString::fromUtf8(mode), QString::fromLatin1(picture));
        display.setTemperatureText(QString::fromLatin1(temperature));
        // A line's first drawing may set a glyph a pixel away from its later ones, whoever draws
        // it (it is shaped then): the views are drawn second, so the display is drawn once first.
        (void)renderOnGround(&display);
        EXPECT_EQ(renderOnGround(&display), renderAsViews(&display)) << mode;
    }
}

// Each width runs both display tests.
INSTANTIATE_TEST_SUITE_P(PhoneWidths, AcDisplayFit, ::testing::Values(320, 375, 414));

// Pictures to look at: the panel in its tab container at 375 x 667, on in cooling at 26 and off
// in auto.
class AirConditionPictureTest : public AirConditionTest {
protected:
    // The preferred language is set before anything is shown, and the panel will be opened from
    // host, the root of a navigation controller in the window.
    void SetUp() override
    {
        AirConditionTest::SetUp();
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
        host = new ViewController();
        window()->setRootViewController(new NavigationController(host));
        corvex::test::advance(0);
    }

    // The remote is renamed and saved, then the panel is opened through the SDK. It is reached as
    // the first view controller of the first tab's navigation controller inside the tab bar
    // controller on top of host's stack; if any step fails the result is null, which the test
    // asserts on.
    AirConditionViewController* show()
    {
        remote->setShow_name(QStringLiteral("客厅空调"));
        EXPECT_TRUE(remote->save());
        CorvexSDK::openDevicePannelIn(host, remote);
        corvex::test::advance(1);
        auto* tabs = qobject_cast<CustomTabBarController*>(host->navigationController()->topViewController());
        auto* stack = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        return stack ? qobject_cast<AirConditionViewController*>(stack->viewControllers().value(0)) : nullptr;
    }

    QPointer<ViewController> host;
};

TEST_F(AirConditionPictureTest, OnInCoolingAt26AndOffInAuto)
{
    storeAc(kAllModeKeys);
    AirConditionViewController* shown = show();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->displayView()->temperatureText(), QStringLiteral("26"));
    corvex::test::grabPng(window(), QStringLiteral("AirConditionViewController"));
    // Mode is pressed until auto comes up; a failed tap stops the test instead of looping.
    while (shown->currentModel() != QLatin1String("aa"))
        ASSERT_TRUE(driver().tap(shown->functionButtons().value(0)));
    // Power goes off in auto, the state of the second picture.
    ASSERT_TRUE(driver().tap(shown->powerButton()));
    corvex::test::advance(1);
    EXPECT_EQ(shown->displayView()->modeName(), QStringLiteral("自动"));
    EXPECT_EQ(shown->displayView()->temperatureText(), QStringLiteral("--"));
    corvex::test::grabPng(window(), QStringLiteral("AirConditionViewController_off"));
}

} // namespace

