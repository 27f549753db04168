// The internet box, DVD, audio and projector panels: what their keys hand over, the keys bound
// outside the main list, the grid and the content height, the TV binding keys, the DVD pad and
// the two toggles (play/pause on the audio panel, power on the projector).
#include "engine/RemoteControlData.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/DVDDeviceViewController.h"
#include "panels/devices/DeviceBindingView.h"
#include "panels/devices/ProjectorViewController.h"
#include "panels/devices/RCSmartTopBoxViewController.h"
#include "panels/devices/SoundDeviceViewController.h"
#include "panels/devices/TvRemoteBinding.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "tests/panels/PanelFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Allowed error for layout values computed in floating point.
constexpr qreal kTolerance = 1e-3;
// Extra height the content takes, beyond the grid itself, when a grid appears.
constexpr qreal kGridGap = 20;
// Space between the grid's bottom and the end of the content.
constexpr qreal kContentMargin = 20;
// One row of other keys at W = 375.
constexpr qreal kOneRowGrid = 61.851;

using PanelMaker = std::function<BaseSubDeviceView*()>;

// Makes a fresh panel per call, so reopen builds a new one instead of reusing the shown one.
template <typename Panel>
PanelMaker maker()
{
    return [] { return new Panel(); };
}

// Fixture that stores a remote with chosen key rows and shows one panel on it. The recorder
// inherited from PanelTest collects the codes the panel hands over.
class DevicePanelTest : public PanelTest {
protected:
    // Stores a new remote with exactly these key rows, then shows a fresh panel on it.
    BaseSubDeviceView* open(const PanelMaker& make, const QStringList& keys)
    {
        device = rows(keys);
        return reopen(make);
    }
    // A new panel on the same remote, as when the user comes back to it.
    BaseSubDeviceView* reopen(const PanelMaker& make)
    {
        // shown is a QPointer, so it turns null if the panel is deleted.
        shown = showPanel(make(), device);
        return shown.data();
    }

    // Looks a widget up by its dotted path; null when the path matches nothing.
    [[nodiscard]] Control* control(const QString& path) const { return shown->controlAtPath(path); }
    // Null when the widget at the path is not a Button.
    [[nodiscard]] Button* button(const QString& path) const { return qobject_cast<Button*>(control(path)); }
    // A missing path fails here and returns from this helper only, so the test goes on to its
    // later checks.
    void tap(const QString& path)
    {
        Control* target = control(path);
        ASSERT_TRUE(target) << path.toStdString();
        tapOn(shown, target);
    }
    [[nodiscard]] QStringList grid() const
    {
        // Sorted so checks do not depend on the grid's layout order; empty when the panel made no
        // grid.
        QStringList keys = shown->otherKeysView() ? shown->otherKeysView()->keysArray() : QStringList();
        keys.sort();
        return keys;
    }
    // Height of the key area, the measure ContentHeight compares against.
    [[nodiscard]] qreal contentHeight() const { return shown->keyArea()->frame().height(); }

    std::shared_ptr<RemoteDevice> device;
    QPointer<BaseSubDeviceView> shown;
};

// --- Every key of a panel hands over its own code ---------------------------------------------

struct KeyPath {
    const char* path;
    const char* key;
};

struct PanelKeysCase {
    const char* name;
    PanelMaker make;
    QList<KeyPath> keys;
};

class PanelKeys : public DevicePanelTest, public ::testing::WithParamInterface<PanelKeysCase> { };

// Every listed key is stored, so each button should be enabled and hand over its own code.
TEST_P(PanelKeys, EachButtonHandsOverItsKey)
{
    const PanelKeysCase& c = GetParam();
    QStringList stored;
    QStringList expected;
    for (const KeyPath& k : c.keys) {
        stored << QString::fromLatin1(k.key);
        // A stored row hands over "<key> code", so a tap on ok must add "ok code".
        expected << QString::fromLatin1(k.key) + QStringLiteral(" code");
    }
    open(c.make, stored);
    for (const KeyPath& k : c.keys) {
        ASSERT_TRUE(control(QString::fromLatin1(k.path))) << k.path;
        EXPECT_TRUE(control(QString::fromLatin1(k.path))->isEnabled()) << k.path;
        tap(QString::fromLatin1(k.path));
    }
    // Codes are compared in tap order, so a button handing over a neighbour's code fails even if
    // every code appears.
    EXPECT_EQ(recorder.codes(), expected);
}

// The cursor pad paths are the same on all four panels.
const QList<KeyPath> kCursorKeys{{"cursorGroupView.cursorView.okButton", "ok"},
                                 {"cursorGroupView.cursorView.upButton", "up"},
                                 {"cursorGroupView.cursorView.downButton", "down"},
                                 {"cursorGroupView.cursorView.leftButton", "left"},
                                 {"cursorGroupView.cursorView.rightButton", "right"}};

// keys is taken by value, so each case gets its own list with the cursor keys appended.
QList<KeyPath> withCursor(QList<KeyPath> keys)
{
    return keys << kCursorKeys;
}

// On the DVD, the three buttons in the basic play view hand over stop, play and pause, and padKey0
// and padKey10 hand over 1 and 0. The projector's power is left out here; ProjectorPower covers
// it.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelKeys,
    ::testing::Values(
        PanelKeysCase{"InternetBox",
                      maker<RCSmartTopBoxViewController>(),
                      withCursor({{"topButtonGroupView.leftButton", "power"},
                                  {"addSubGroupView.addButton", "vol+"},
                                  {"addSubGroupView.subButton", "vol-"},
                                  {"cursorGroupView.leftTopButton", "boot"},
                                  {"cursorGroupView.leftBottomButton", "menu"},
                                  {"cursorGroupView.rightTopButton", "mute"},
                                  {"cursorGroupView.rightBottomButton", "back"}})},
        PanelKeysCase{"Dvd",
                      maker<DVDDeviceViewController>(),
                      withCursor({{"topButtonGroupView.leftButton", "power"},
                                  {"volGroupView.volAddSubButton.addButton", "vol+"},
                                  {"volGroupView.volAddSubButton.subButton", "vol-"},
                                  {"volGroupView.leftButton", "switch"},
                                  {"volGroupView.rightButton", "mute"},
                                  {"cursorGroupView.leftTopButton", "menu"},
                                  {"cursorGroupView.rightTopButton", "back"},
                                  {"cursorGroupView.rightBottomButton", "boot"},
                                  {"rdPlayControlGroupView.rdPlayControlBasicView.previousButton", "stop"},
                                  {"rdPlayControlGroupView.rdPlayControlBasicView.playPauseButton", "play"},
                                  {"rdPlayControlGroupView.rdPlayControlBasicView.nextButton", "pause"},
                                  {"rdPlayControlGroupView.previousButton", "previous"},
                                  {"rdPlayControlGroupView.backwardButton", "rew"},
                                  {"rdPlayControlGroupView.forwardButton", "ff"},
                                  {"rdPlayControlGroupView.nextButton", "next"},
                                  {"deviceNumbersView.padKey0", "1"},
                                  {"deviceNumbersView.padKey10", "0"}})},
        PanelKeysCase{"Audio",
                      maker<SoundDeviceViewController>(),
                      withCursor({{"topButtonGroupView.leftButton", "power"},
                                  {"topButtonGroupView.middleButton", "avinput"},
                                  {"topButtonGroupView.rightButton", "stop"},
                                  {"volGroupView.volAddSubButton.addButton", "vol+"},
                                  {"volGroupView.volAddSubButton.subButton", "vol-"},
                                  {"volGroupView.leftButton", "switch"},
                                  {"volGroupView.rightButton", "mute"},
                                  {"cursorGroupView.leftTopButton", "menu"},
                                  {"cursorGroupView.rightTopButton", "back"},
                                  {"playControlBasicView.previousButton", "previous"},
                                  {"playControlBasicView.nextButton", "next"}})},
        PanelKeysCase{"Projector",
                      maker<ProjectorViewController>(),
                      withCursor({{"topButtonGroupView.middleButton", "signal"},
                                  {"topButtonGroupView.rightButton", "boot"},
                                  {"addSubGroupView.leftAddSubButton.addButton", "focus+"},
                                  {"addSubGroupView.leftAddSubButton.subButton", "focus-"},
                                  {"addSubGroupView.rightAddSubButton.addButton", "vol+"},
                                  {"addSubGroupView.rightAddSubButton.subButton", "vol-"},
                                  {"addSubGroupView.middleTopButton", "mute"},
                                  {"addSubGroupView.middleBottomButton", "lightness"},
                                  {"cursorGroupView.leftTopButton", "menu"},
                                  {"cursorGroupView.rightTopButton", "back"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Keys bound but not main: enabled only with a stored row, then also in the grid -------------

struct BoundKeyCase {
    const char* name;
    PanelMaker make;
    const char* key;
    const char* path;
};

class BoundNotMainKey : public DevicePanelTest, public ::testing::WithParamInterface<BoundKeyCase> { };

// power and ok are main keys, so the one other stored key is the grid's only entry.
TEST_P(BoundNotMainKey, WorksAndStandsInTheGridOnlyWithAStoredRow)
{
    const BoundKeyCase& c = GetParam();
    const QString key = QString::fromLatin1(c.key);
    const QString path = QString::fromLatin1(c.path);
    open(c.make, {"power", "ok", key});
    ASSERT_TRUE(control(path));
    EXPECT_TRUE(control(path)->isEnabled());
    EXPECT_FALSE(control(path)->isHidden());
    EXPECT_EQ(grid(), QStringList{key});
    tap(path);
    EXPECT_EQ(recorder.codes(), QStringList{key + QStringLiteral(" code")});

    // Stored without the key, the button stays but is disabled. With nothing beyond main keys, no
    // grid is made at all.
    open(c.make, {"power", "ok"});
    ASSERT_TRUE(control(path));
    EXPECT_FALSE(control(path)->isEnabled());
    EXPECT_FALSE(shown->otherKeysView());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, BoundNotMainKey,
    ::testing::Values(BoundKeyCase{"DvdHome", maker<DVDDeviceViewController>(), "boot", "cursorGroupView.rightBottomButton"},
                      BoundKeyCase{"AudioInput", maker<SoundDeviceViewController>(), "avinput", "topButtonGroupView.middleButton"},
                      BoundKeyCase{"ProjectorBack", maker<ProjectorViewController>(), "back", "cursorGroupView.rightTopButton"},
                      BoundKeyCase{"InternetBoxMute", maker<RCSmartTopBoxViewController>(), "mute", "cursorGroupView.rightTopButton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanelTest, AnInternetBoxWithoutBootHasItsHomeKeyDisabledAndItsMissingKeysTooButNotTheBindingKeys)
{
    // Only power and menu are stored. Boot's key and the volume rocker are disabled and menu's
    // works, while the two TV binding keys stay enabled without rows of their own.
    open(maker<RCSmartTopBoxViewController>(), {"power", "menu"});
    EXPECT_FALSE(control(QStringLiteral("cursorGroupView.leftTopButton"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("addSubGroupView.addButton"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("cursorGroupView.leftBottomButton"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("topButtonGroupView.middleButton"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("topButtonGroupView.rightButton"))->isEnabled());
    // The box's power key carries its own title.
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.leftButton"))->titleForState(0), QStringLiteral("机顶盒开关"));
}

// --- The grid and the content height ----------------------------------------------------------

struct ContentCase {
    const char* name;
    PanelMaker make;
};

class ContentHeight : public DevicePanelTest, public ::testing::WithParamInterface<ContentCase> { };

TEST_P(ContentHeight, OneRowOfOtherKeysLengthensTheContentByTheGridAndItsGapAndTheContentEndsBelowIt)
{
    // power and ok alone make no grid; guide and sleep fill one row of it.
    open(GetParam().make, {"power", "ok"});
    const qreal without = contentHeight();
    EXPECT_FALSE(shown->otherKeysView());
    open(GetParam().make, {"power", "ok", "guide", "sleep"});
    ZPOtherKeysView* other = shown->otherKeysView();
    ASSERT_TRUE(other);
    EXPECT_NEAR(other->frame().height(), kOneRowGrid, kTolerance);
    // With one row the content grows by 20 + 61.851 = 81.851.
    EXPECT_NEAR(contentHeight() - without, kGridGap + kOneRowGrid, kTolerance);
    // The content ends 20 below the grid's bottom.
    EXPECT_NEAR(contentHeight(), other->frame().bottom() + kContentMargin, kTolerance);
    // The scroll view's content size follows the key area.
    EXPECT_NEAR(shown->scrollView()->contentSize().height(), contentHeight(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Panels, ContentHeight,
                         ::testing::Values(ContentCase{"InternetBox", maker<RCSmartTopBoxViewController>()},
                                           ContentCase{"Dvd", maker<DVDDeviceViewController>()},
                                           ContentCase{"Audio", maker<SoundDeviceViewController>()},
                                           ContentCase{"Projector", maker<ProjectorViewController>()}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- TV binding keys on the internet box and the DVD panel -------------------------------------

class TvBindingKeys : public DevicePanelTest, public ::testing::WithParamInterface<ContentCase> {
protected:
    // The middle top button is the TV power key.
    void tapTvPower() { tap(QStringLiteral("topButtonGroupView.middleButton")); }
    // The right top button is the TV input key, which hands over the TV's signal code once bound.
    void tapTvInput() { tap(QStringLiteral("topButtonGroupView.rightButton")); }
    // Null while no chooser is shown, so it turns null again once the choice is confirmed.
    [[nodiscard]] DeviceBindingView* overlay() const { return shown->tvBinding()->shownBindingView(); }
};

TEST_P(TvBindingKeys, TvPowerOpensTheChooserUnderTheTopGroupAndAfterBindingSendsTheTvsCodes)
{
    // Rows for a TV remote of type 2, whose power and signal keys hand over "tv power" and "tv
    // signal".
    QJsonObject tvKeys{{QStringLiteral("power"), key(QStringLiteral("tv power"))},
                       {QStringLiteral("signal"), key(QStringLiteral("tv signal"))}};
    saveRemote(2, tvKeys, QStringLiteral("8001"));
    open(GetParam().make, {"power"});
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.middleButton"))->titleForState(0), QStringLiteral("电视机开关"));
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.rightButton"))->titleForState(0), QStringLiteral("输入选择"));
    // The first tap only opens the chooser; nothing is handed over yet.
    tapTvPower();
    ASSERT_TRUE(overlay());
    // The chooser starts exactly at the bottom of the top group.
    EXPECT_DOUBLE_EQ(overlay()->frame().top(), shown->viewAtPath(QStringLiteral("topButtonGroupView"))->frame().bottom());
    EXPECT_TRUE(recorder.codes().isEmpty());
    // One TV is offered already selected; tapping it and then confirm closes the chooser.
    ASSERT_EQ(overlay()->selectedButtons().size(), 1);
    tapOn(shown, overlay()->selectedButtons().at(0));
    tapOn(shown, overlay()->confirmButton());
    EXPECT_FALSE(overlay());
    tapTvPower();
    tapTvInput();
    // After binding, TV power hands over the TV's power code and the input key its signal code.
    EXPECT_EQ(recorder.codes(), (QStringList{"tv power", "tv signal"}));
}

INSTANTIATE_TEST_SUITE_P(Panels, TvBindingKeys,
                         ::testing::Values(ContentCase{"InternetBox", maker<RCSmartTopBoxViewController>()},
                                           ContentCase{"Dvd", maker<DVDDeviceViewController>()}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The DVD pad ------------------------------------------------------------------------------

struct DvdPadCase {
    // width is the screen width, side the expected key side, and zero the expected top-left of the
    // 0 key.
    const char* name;
    qreal width;
    qreal side;
    QPointF zero;
};

class DvdPad : public DevicePanelTest, public ::testing::WithParamInterface<DvdPadCase> { };

TEST_P(DvdPad, TenRoundKeysWithZeroAloneInTheMiddleOfTheLastRow)
{
    const DvdPadCase& c = GetParam();
    // Key size follows the screen width: 75-point keys at 375 and 64-point keys at 320.
    AppInfo::instance().setScreenSize(QSizeF(c.width, 667));
    // Only 1 and 0 are stored, so the other pad keys have no rows.
    open(maker<DVDDeviceViewController>(), {"1", "0"});
    View* pad = shown->viewAtPath(QStringLiteral("deviceNumbersView"));
    ASSERT_TRUE(pad);
    ASSERT_EQ(pad->subviews().size(), 10);
    for (View* k : pad->subviews()) {
        EXPECT_NEAR(k->frame().width(), c.side, kTolerance);
        EXPECT_NEAR(k->frame().height(), c.side, kTolerance);
    }
    // buttonKeyPairs maps key names to their buttons.
    auto* zero = qobject_cast<Button*>(shown->buttonKeyPairs().value(QStringLiteral("0")));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->titleForState(0), QStringLiteral("0"));
    // The 0 key's left lies two key sides in: 150 = 2 x 75 and 128 = 2 x 64.
    EXPECT_NEAR(zero->frame().left(), c.zero.x(), kTolerance);
    EXPECT_NEAR(zero->frame().top(), c.zero.y(), kTolerance);
    // No stand-in button for the empty titles, and nothing is bound to an empty key name.
    EXPECT_FALSE(shown->buttonKeyPairs().value(QString()));
    // 2 has no stored row, so its key shows disabled.
    EXPECT_FALSE(shown->buttonKeyPairs().value(QStringLiteral("2"))->isEnabled());
    tapOn(shown, shown->buttonKeyPairs().value(QStringLiteral("1")));
    EXPECT_EQ(recorder.codes(), QStringList{"1 code"});
}

INSTANTIATE_TEST_SUITE_P(Widths, DvdPad,
                         ::testing::Values(DvdPadCase{"W375", 375, 75, {150, 255}}, DvdPadCase{"W320", 320, 64, {128, 222}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanelTest, DvdShowsItsLooksAndHidesTheLeftBottomCorner)
{
    open(maker<DVDDeviceViewController>(), {"power"});
    EXPECT_EQ(button(QStringLiteral("topButtonGroupView.leftButton"))->titleForState(0), QStringLiteral("DVD开关"));
    // The DVD leaves the cursor group's lower-left corner hidden.
    EXPECT_TRUE(shown->viewAtPath(QStringLiteral("cursorGroupView.leftBottomButton"))->isHidden());
    auto* rocker = qobject_cast<RDAddSubButton*>(shown->viewAtPath(QStringLiteral("volGroupView.volAddSubButton")));
    ASSERT_TRUE(rocker);
    EXPECT_EQ(rocker->title(), QStringLiteral("音量"));
    // Each of these buttons must carry a picture for the normal state.
    for (const char* path : {"volGroupView.leftButton", "rdPlayControlGroupView.backwardButton",
                             "rdPlayControlGroupView.rdPlayControlBasicView.previousButton"})
        EXPECT_FALSE(button(QString::fromLatin1(path))->imageForState(0).isNull()) << path;
}

// --- Audio: play/pause, and rew / ff nowhere --------------------------------------------------

struct PlayPauseCase {
    const char* name;
    QStringList rows;
    QStringList codes;
};

class AudioPlayPause : public DevicePanelTest, public ::testing::WithParamInterface<PlayPauseCase> { };

TEST_P(AudioPlayPause, ThreeTapsFlipTheSelectionAndHandOverWhatIsStored)
{
    const PlayPauseCase& c = GetParam();
    open(maker<SoundDeviceViewController>(), c.rows);
    Button* playPause = button(QStringLiteral("playControlBasicView.playPauseButton"));
    ASSERT_TRUE(playPause);
    EXPECT_TRUE(playPause->isEnabled());
    EXPECT_FALSE(playPause->isSelected());
    // Each tap flips the selection, starting from unselected.
    for (bool selectedAfter : {true, false, true}) {
        tapOn(shown, playPause);
        EXPECT_EQ(playPause->isSelected(), selectedAfter);
    }
    // With both rows the codes alternate play, pause, play; with one row that code repeats. The
    // expected list goes through reachingTheDriver before the comparison.
    EXPECT_EQ(recorder.codes(), corvex::test::reachingTheDriver(c.codes));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AudioPlayPause,
    ::testing::Values(PlayPauseCase{"Both", {"play", "pause"}, {"play code", "pause code", "play code"}},
                      PlayPauseCase{"PlayOnly", {"play"}, {"play code", "play code", "play code"}},
                      PlayPauseCase{"PauseOnly", {"pause"}, {"pause code", "pause code", "pause code"}},
                      // A tap without a code hands an empty code over, which the manager drops.
                      PlayPauseCase{"Neither", {"power"}, {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanelTest, AudioRewindAndFastForwardShowNeitherOnThePanelNorInTheGrid)
{
    // rew and ff are stored, yet the audio panel gives them no button and keeps them out of the
    // grid, leaving guide as its only entry.
    open(maker<SoundDeviceViewController>(), {"power", "rew", "ff", "guide"});
    EXPECT_FALSE(shown->buttonKeyPairs().contains(QStringLiteral("rew")));
    EXPECT_FALSE(shown->buttonKeyPairs().contains(QStringLiteral("ff")));
    EXPECT_EQ(grid(), QStringList{"guide"});
    // Both lower cursor corners stay hidden on the audio panel.
    EXPECT_TRUE(shown->viewAtPath(QStringLiteral("cursorGroupView.leftBottomButton"))->isHidden());
    EXPECT_TRUE(shown->viewAtPath(QStringLiteral("cursorGroupView.rightBottomButton"))->isHidden());
}

// --- Projector: the power toggle --------------------------------------------------------------

struct PowerCase {
    const char* name;
    QStringList rows;
    QStringList codes;
};

class ProjectorPower : public DevicePanelTest, public ::testing::WithParamInterface<PowerCase> { };

TEST_P(ProjectorPower, ThreeTapsAlternateFromOffAndTheButtonStaysEnabled)
{
    const PowerCase& c = GetParam();
    open(maker<ProjectorViewController>(), c.rows);
    Button* power = button(QStringLiteral("topButtonGroupView.leftButton"));
    ASSERT_TRUE(power);
    // Enabled even in the Neither case, where no power row is stored.
    EXPECT_TRUE(power->isEnabled());
    EXPECT_EQ(power->titleForState(0), QStringLiteral("电源开关"));
    // From off, the taps send power, poweroff, power when both rows exist; with power alone, each
    // tap sends power.
    for (int i = 0; i < 3; ++i)
        tap(QStringLiteral("topButtonGroupView.leftButton"));
    EXPECT_EQ(recorder.codes(), corvex::test::reachingTheDriver(c.codes));
    // Three taps from off leave it on, whatever rows are stored.
    EXPECT_TRUE(shown->isPowerOn());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProjectorPower,
    ::testing::Values(PowerCase{"PowerAndPoweroff", {"power", "poweroff"}, {"power code", "poweroff code", "power code"}},
                      PowerCase{"PowerOnly", {"power"}, {"power code", "power code", "power code"}},
                      PowerCase{"Neither", {"signal"}, {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanelTest, AReopenedProjectorStartsOffAgain)
{
    open(maker<ProjectorViewController>(), {"power", "poweroff"});
    tap(QStringLiteral("topButtonGroupView.leftButton"));
    EXPECT_TRUE(shown->isPowerOn());
    // A new panel on the same remote starts off again.
    reopen(maker<ProjectorViewController>());
    EXPECT_FALSE(shown->isPowerOn());
    tap(QStringLiteral("topButtonGroupView.leftButton"));
    // The tap after reopening sends power, not poweroff, because the on state did not carry over
    // to the new panel.
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power code"}));
}

// --- The facade opens each type on its panel --------------------------------------------------

struct FacadeCase {
    const char* name;
    int type;
    const char* className;
};

class FacadePanels : public DevicePanelTest, public ::testing::WithParamInterface<FacadeCase> { };

TEST_P(FacadePanels, TheDeviceTypeChoosesThePanel)
{
    // A remote with no key rows is enough for the type to choose the panel.
    ViewController* page = CorvexSDK::deviceViewControllerWithDevice(saveRemote(GetParam().type, QJsonObject{}));
    // The page is never shown, so the test owns it and deletes it at the end.
    std::unique_ptr<ViewController> owned(page);
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->metaObject()->className(), GetParam().className);
}

// Types 3, 5, 10 and 13 choose the DVD, projector, internet box and audio panels.
INSTANTIATE_TEST_SUITE_P(Types, FacadePanels,
                         ::testing::Values(FacadeCase{"Dvd", 3, DVDDeviceViewController::kClassName},
                                           FacadeCase{"Projector", 5, ProjectorViewController::kClassName},
                                           FacadeCase{"InternetBox", 10, RCSmartTopBoxViewController::kClassName},
                                           FacadeCase{"Audio", 13, SoundDeviceViewController::kClassName}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
