// The light, fan, air purifier and sweeper panels: which keys show for a remote's rows, what a
// tap hands over, the fan's power flag, and where each panel puts the remote's other keys.
#include "panels/devices/AirPurifierViewController.h"
#include "panels/devices/FanDeviceViewController.h"
#include "panels/devices/LightsViewController.h"
#include "panels/devices/SweeperViewController.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/ui/Button.h"
#include "tests/panels/PanelFixture.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using PanelMaker = std::function<BaseSubDeviceView*()>;

// Each call of the returned factory builds a fresh panel, so cases and loops can open the same
// kind of panel more than once.
template <typename Panel>
PanelMaker maker()
{
    return [] { return new Panel(); };
}

class AppliancePanelTest : public PanelTest {
protected:
    // Each call replaces `appliance`, so a test may open twice and the helpers below then act on
    // the newest panel.
    BaseSubDeviceView* open(const PanelMaker& make, const QList<FixtureRow>& keyRows)
    {
        appliance = showPanel(make(), rows(keyRows));
        return appliance.data();
    }
    // Each key gets a row with blank second and third fields. The tests that pass a second field
    // see it become that key's title in the grid.
    BaseSubDeviceView* openWith(const PanelMaker& make, const QStringList& keys)
    {
        QList<FixtureRow> list;
        for (const QString& key : keys)
            list << FixtureRow{key, QString(), QString()};
        return open(make, list);
    }

    [[nodiscard]] Control* control(const QString& path) const { return appliance->controlAtPath(path); }
    void tapPath(const QString& path) { tapOn(appliance, control(path)); }
    // A key with no entry in buttonKeyPairs gives nullptr here.
    void tapKey(const QString& key) { tapOn(appliance, appliance->buttonKeyPairs().value(key)); }
    // The grid's keys as their titles show them.
    [[nodiscard]] QStringList gridTitles() const
    {
        // Walks every View under the grid and keeps each Button's title for state 0. With no grid
        // the list is empty.
        QStringList titles;
        if (ZPOtherKeysView* grid = appliance->otherKeysView()) {
            for (View* child : grid->findChildren<View*>()) {
                if (auto* button = qobject_cast<Button*>(child))
                    titles << button->titleForState(0);
            }
        }
        return titles;
    }

    // A QPointer, so a deleted panel reads as null instead of dangling.
    QPointer<BaseSubDeviceView> appliance;
};

// A main key the remote has no row for: the light hides it, the others disable it; a key with a
// row sends its code.
struct MissingKeyCase {
    // Also used as the suffix of each generated test name.
    const char* name;
    PanelMaker make;
    // Keys that get rows; every other main key is missing.
    QStringList stored;
    const char* presentKey;
    const char* missingKey;
    // Whether the missing key is expected to be hidden or only disabled.
    bool missingHidden;
};

class MissingMainKey : public AppliancePanelTest, public ::testing::WithParamInterface<MissingKeyCase> { };

TEST_P(MissingMainKey, IsHiddenOrDisabledAndThePresentKeySendsItsCode)
{
    // Each case opens its panel with rows only for `stored`. The missing key must be disabled in
    // every case but hidden only where the case says so.
    const MissingKeyCase& c = GetParam();
    openWith(c.make, c.stored);
    Control* missing = appliance->buttonKeyPairs().value(QString::fromLatin1(c.missingKey));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_EQ(missing->isHidden(), c.missingHidden);
    Control* present = appliance->buttonKeyPairs().value(QString::fromLatin1(c.presentKey));
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->isEnabled());
    EXPECT_FALSE(present->isHidden());
    // Only a visible missing key is tapped. The expected list below holds one code, which shows
    // that the tap sends nothing.
    if (!c.missingHidden)
        tapOn(appliance, missing);
    tapOn(appliance, present);
    // The codes the rows give follow "<key> code", so here "pause" gives "pause code".
    EXPECT_EQ(recorder.codes(), QStringList{QString::fromLatin1(c.presentKey) + QStringLiteral(" code")});
}

// In "LightColour" the light has a row only for "c_c9933e". That key must be enabled and visible,
// "c_ff0000" must be disabled and hidden, and one tap must yield "c_c9933e code".
INSTANTIATE_TEST_SUITE_P(
    Panels, MissingMainKey,
    ::testing::Values(MissingKeyCase{"LightColour", maker<LightsViewController>(), {"c_c9933e"}, "c_c9933e", "c_ff0000", true},
                      MissingKeyCase{"LightTopRow", maker<LightsViewController>(), {"8h"}, "8h", "4h", true},
                      MissingKeyCase{"FanSpeed", maker<FanDeviceViewController>(), {"oscillation"}, "oscillation", "fanspeed", false},
                      MissingKeyCase{"PurifierAnion", maker<AirPurifierViewController>(), {"fanspeed", "power"}, "power", "anion", false},
                      MissingKeyCase{"SweeperCharge", maker<SweeperViewController>(), {"pause"}, "pause", "charge", false}),
    [](const auto& info) { return std::string(info.param.name); });

// buttonKeyPairs holds 24 entries even though only four rows exist, so it holds hidden keys too.
// Only the four keys with rows may be visible. With no brightness keys the rocker hides, and no
// grid appears because every stored key has a button. The rocker group's left and right buttons
// send power and poweroff.
TEST_F(AppliancePanelTest, LightShowsExactlyTheKeysWithRowsAndHidesTheTopRowAndTheRocker)
{
    openWith(maker<LightsViewController>(), QStringList{"power", "poweroff", "c_ff0000", "c_0000ff"});
    QStringList shown;
    for (auto it = appliance->buttonKeyPairs().cbegin(); it != appliance->buttonKeyPairs().cend(); ++it) {
        if (!it.value()->isHidden())
            shown << it.key();
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"c_0000ff", "c_ff0000", "power", "poweroff"}));
    EXPECT_EQ(appliance->buttonKeyPairs().size(), 24);
    EXPECT_TRUE(appliance->viewAtPath(QStringLiteral("singleAddSubGroupView.lightAddSubButton"))->isHidden());
    EXPECT_FALSE(appliance->otherKeysView());
    tapPath(QStringLiteral("singleAddSubGroupView.leftButton"));
    tapPath(QStringLiteral("singleAddSubGroupView.rightButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "poweroff code"}));
}

// One brightness key alone is not enough, so the rocker stays hidden. With both keys the rocker
// shows, and "lightness-" sends its own code. The second openWith replaces the first panel.
TEST_F(AppliancePanelTest, LightWithOneBrightnessKeyHidesTheWholeRocker)
{
    openWith(maker<LightsViewController>(), QStringList{"lightness+", "power"});
    EXPECT_TRUE(appliance->viewAtPath(QStringLiteral("singleAddSubGroupView.lightAddSubButton"))->isHidden());

    openWith(maker<LightsViewController>(), QStringList{"lightness+", "lightness-"});
    EXPECT_FALSE(appliance->viewAtPath(QStringLiteral("singleAddSubGroupView.lightAddSubButton"))->isHidden());
    tapKey(QStringLiteral("lightness-"));
    EXPECT_EQ(recorder.codes(), QStringList{"lightness- code"});
}

// "c_c9933e" has no label and "c_123456" is labelled "青色". The test expects extColorButton7 to
// carry the first colour. Its disc must be about 35.156 points wide once divided by the device
// pixel ratio, and its centre pixel must be exactly (0xc9, 0x93, 0x3e). The second colour goes to
// the grid under its row's label.
TEST_F(AppliancePanelTest, LightColourKeyIsPaintedWithItsColourAndAFifthColourGoesToTheGrid)
{
    open(maker<LightsViewController>(), QList<FixtureRow>{{"c_c9933e", "", ""}, {"c_123456", "青色", ""}});
    auto* key = qobject_cast<Button*>(control(QStringLiteral("colorButtonsView.extColorButton7")));
    ASSERT_TRUE(key);
    const QImage disc = key->imageForState(unsigned(ControlState::Normal)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(disc.width() / disc.devicePixelRatio(), 35.156, 0.5);
    EXPECT_EQ(disc.pixelColor(disc.width() / 2, disc.height() / 2), QColor(0xc9, 0x93, 0x3e));
    ASSERT_TRUE(appliance->otherKeysView());
    EXPECT_EQ(appliance->otherKeysView()->keysArray(), QStringList{"c_123456"});
    EXPECT_EQ(gridTitles(), QStringList{"青色"});
    // The grid lies inside the scrollable content.
    EXPECT_LE(appliance->otherKeysView()->frame().bottom(), appliance->scrollView()->contentSize().height());
}

// With both rows, three taps send power, poweroff, power and leave the flag on. recorder.clear()
// isolates the reopened panel, whose first tap must send "power" again, so the new panel does not
// start from the old one's state.
TEST_F(AppliancePanelTest, FanPowerAlternatesAndReopeningStartsFromPower)
{
    openWith(maker<FanDeviceViewController>(), QStringList{"power", "poweroff"});
    for (int i = 0; i < 3; ++i)
        tapPath(QStringLiteral("keysView.powerButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "poweroff code", "power code"}));
    EXPECT_TRUE(appliance->isPowerOn());

    recorder.clear();
    openWith(maker<FanDeviceViewController>(), QStringList{"power", "poweroff"});
    tapPath(QStringLiteral("keysView.powerButton"));
    EXPECT_EQ(recorder.codes(), QStringList{"power code"});
}

// With only a "power" row, the key sends "power" on every tap instead of alternating. With neither
// row the button stays enabled and still sets the power flag.
TEST_F(AppliancePanelTest, FanWithOnlyPowerSendsPowerEachTimeAndWithNeitherStaysEnabled)
{
    openWith(maker<FanDeviceViewController>(), QStringList{"power"});
    tapPath(QStringLiteral("keysView.powerButton"));
    tapPath(QStringLiteral("keysView.powerButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power code"}));

    recorder.clear();
    openWith(maker<FanDeviceViewController>(), QStringList{"mode"});
    EXPECT_TRUE(control(QStringLiteral("keysView.powerButton"))->isEnabled());
    tapPath(QStringLiteral("keysView.powerButton"));
    // No code: the hand-over carries null, which the connection manager drops before the driver.
    EXPECT_TRUE(recorder.codes().isEmpty());
    EXPECT_TRUE(appliance->isPowerOn());
}

// "oscillation" and "mode" get the fan's own titles. The speed key is reached by its path
// "keysView.fanSpeed" and sends "fanspeed". All four keys have buttons, so no grid is made.
TEST_F(AppliancePanelTest, FanFunctionRowKeysSendByPosition)
{
    openWith(maker<FanDeviceViewController>(), QStringList{"oscillation", "mode", "timer", "fanspeed"});
    EXPECT_EQ(qobject_cast<Button*>(appliance->buttonKeyPairs().value(QStringLiteral("oscillation")))->titleForState(0),
              QStringLiteral("摇头"));
    EXPECT_EQ(qobject_cast<Button*>(appliance->buttonKeyPairs().value(QStringLiteral("mode")))->titleForState(0),
              QStringLiteral("风类"));
    tapKey(QStringLiteral("mode"));
    tapKey(QStringLiteral("timer"));
    tapPath(QStringLiteral("keysView.fanSpeed"));
    EXPECT_EQ(recorder.codes(), (QStringList{"mode code", "timer code", "fanspeed code"}));
    EXPECT_FALSE(appliance->otherKeysView());
}

// In both panels, "natural" has no button of its own, so the grid must exist. The row height check
// above 1 makes sure the function row was laid out before its bottom is compared. The grid must
// start at or below that bottom and end within both the key area and the scroll content.
TEST_F(AppliancePanelTest, OtherKeysGoBelowTheFunctionRowInsideTheContent)
{
    for (const PanelMaker& make : {maker<FanDeviceViewController>(), maker<AirPurifierViewController>()}) {
        openWith(make, QStringList{"power", "natural"});
        ZPOtherKeysView* grid = appliance->otherKeysView();
        ASSERT_TRUE(grid);
        const QRectF row = appliance->viewAtPath(QStringLiteral("functionButtonView"))->frame();
        EXPECT_GT(row.height(), 1);
        EXPECT_GE(grid->frame().top(), row.bottom());
        EXPECT_LE(grid->frame().bottom(), appliance->keyArea()->frame().height());
        EXPECT_LE(grid->frame().bottom(), appliance->scrollView()->contentSize().height());
    }
}

// Two taps send "power" twice, so unlike the fan this power key keeps no on/off state. The timer
// key has no row, so it must be disabled.
TEST_F(AppliancePanelTest, PurifierPowerIsAPlainKey)
{
    openWith(maker<AirPurifierViewController>(), QStringList{"power", "sleep"});
    tapPath(QStringLiteral("keysView.powerButton"));
    tapPath(QStringLiteral("keysView.powerButton"));
    tapKey(QStringLiteral("sleep"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power code", "sleep code"}));
    EXPECT_FALSE(control(QStringLiteral("keysView.timerButton"))->isEnabled());
}

// The pad's ok button sends "pause" and its top-left corner sends "charge". The other three
// corners must be hidden.
TEST_F(AppliancePanelTest, SweeperPadSendsPauseAndChargeWithThreeCornersHidden)
{
    openWith(maker<SweeperViewController>(), QStringList{"pause", "charge", "up", "ok"});
    EXPECT_TRUE(appliance->viewAtPath(QStringLiteral("cursorGroupView.leftBottomButton"))->isHidden());
    EXPECT_TRUE(appliance->viewAtPath(QStringLiteral("cursorGroupView.rightTopButton"))->isHidden());
    EXPECT_TRUE(appliance->viewAtPath(QStringLiteral("cursorGroupView.rightBottomButton"))->isHidden());
    EXPECT_FALSE(appliance->viewAtPath(QStringLiteral("cursorGroupView.leftTopButton"))->isHidden());
    tapPath(QStringLiteral("cursorGroupView.cursorView.okButton"));
    tapPath(QStringLiteral("cursorGroupView.leftTopButton"));
    tapPath(QStringLiteral("cursorGroupView.cursorView.upButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"pause code", "charge code", "up code"}));
    // "ok" is a main key without a button: it is not offered in the grid.
    EXPECT_FALSE(appliance->otherKeysView());
}

// A second "edge" row labelled "重复" must not add an entry or change the title: the grid keeps
// "edge" once, titled by its first row. "pause" is a main key, so it stays out of the grid. The
// content must end at most 40 points below the grid.
TEST_F(AppliancePanelTest, SweeperGridListsAKeyAndItsAlternateEachWithItsLabelAndEndsTheContent)
{
    open(maker<SweeperViewController>(),
         QList<FixtureRow>{{"pause", "", ""}, {"edge", "沿边", ""}, {"edge_r", "沿边2", ""}, {"edge", "重复", ""}});
    ZPOtherKeysView* grid = appliance->otherKeysView();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->keysArray(), (QStringList{"edge", "edge_r"}));
    EXPECT_EQ(gridTitles(), (QStringList{"沿边", "沿边2"}));
    // The grid's keys are not main keys.
    EXPECT_FALSE(appliance->mainKeys().contains(QStringLiteral("edge")));
    const qreal contentHeight = appliance->scrollView()->contentSize().height();
    EXPECT_GE(contentHeight, grid->frame().bottom());
    EXPECT_LT(contentHeight - grid->frame().bottom(), 40);
    tapGridKeyOn(appliance, QStringLiteral("edge_r"));
    EXPECT_EQ(recorder.codes(), QStringList{"edge_r code"});
}

} // namespace
