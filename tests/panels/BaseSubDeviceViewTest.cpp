// The panel base running a description: which buttons the binding leaves enabled, what the extra
// keys grid offers, and which codes taps hand over with the panel-wide "_r" alternation.
#include "engine/CXDBManager.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TextField.h"
#include "tests/panels/PanelFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using Acts = corvex::test::CommandRecorder::Acts;

// Two main keys (power, vol+) and three bound buttons. Mute is bound but is not a main key, so a
// "mute" row both enables its button and puts mute in the grid. The default Disable rule leaves
// buttons without a row visible but disabled.
PanelDescription powerVolMute(BindingRule rule = BindingRule::Disable)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("power"), QStringLiteral("vol+")};
    // Each binding pairs a view path on the panel with the key it sends. The three trailing fields
    // stay default-constructed.
    d.bindings = {{QStringLiteral("powerButton"), QStringLiteral("power"), {}, {}, {}},
                  {QStringLiteral("volGroupView.addButton"), QStringLiteral("vol+"), {}, {}, {}},
                  {QStringLiteral("muteButton"), QStringLiteral("mute"), {}, {}, {}}};
    d.bindingRule = rule;
    return d;
}

// The grid's keys, sorted: the other keys are gathered as a set.
QStringList gridKeys(const BaseSubDeviceView& panel)
{
    // A panel built without a grid yields an empty list, so cases with nothing extra compare equal
    // to {} instead of reading through a null view. Sorting makes the comparison independent of
    // grid order.
    QStringList keys = panel.otherKeysView() ? panel.otherKeysView()->keysArray() : QStringList();
    keys.sort();
    return keys;
}

// One row set, with the expected enabled state of each of the three bound buttons and the expected
// sorted grid. The name becomes the instance's suffix.
struct BindingCase {
    const char* name;
    QStringList rows;
    bool powerEnabled;
    bool volEnabled;
    bool muteEnabled;
    QStringList grid;
};

// Renames through the panel's title: its button opens the alert, the text replaces the name in
// its field and the alert's button is tapped.
class PanelRenameTest : public PanelTest {
protected:
    // Opens the rename alert from the title's button, replaces the field's text and taps the
    // alert's only button. The ASSERTs here return from this helper alone, so the calling test
    // keeps running after a failed step. The helper expects exactly one visible alert, so any
    // earlier alert must be closed before it is called again.
    void rename(const QString& text)
    {
        ASSERT_TRUE(driver().tap(panel->titleView()->actionButton()));
        ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
        AlertView* alert = AlertView::visibleAlerts().first();
        ASSERT_TRUE(alert->textFieldAtIndex(0));
        // The field opens holding the current name, as
        // TheRenameAlertOffersTheNameAndRenamesOnItsButton checks. Without clearing it first, the
        // typed text would be appended to the name, as the Escape test shows.
        alert->textFieldAtIndex(0)->setText(QString());
        driver().type(alert->textFieldAtIndex(0), text);
        tapAlertButton(alert, 0);
    }
};

class PanelBinding : public PanelTest, public ::testing::WithParamInterface<BindingCase> { };

TEST_P(PanelBinding, EnablesOnlyKeysTheRemoteHasAndOffersTheRestInTheGrid)
{
    const BindingCase& c = GetParam();
    openPanel(powerVolMute(), rows(c.rows));
    EXPECT_EQ(at(QStringLiteral("powerButton"))->isEnabled(), c.powerEnabled);
    EXPECT_EQ(at(QStringLiteral("volGroupView.addButton"))->isEnabled(), c.volEnabled);
    EXPECT_EQ(at(QStringLiteral("muteButton"))->isEnabled(), c.muteEnabled);
    EXPECT_EQ(gridKeys(*panel), c.grid);
}

// Traced cases. With power, power_r and mute, power and mute are enabled, vol+ is not, and only
// mute reaches the grid, because power is a main key and power_r is an alternate. With power_r
// alone, power stays disabled: only a plain row enables a button. With "a_rb", a key holding "_r"
// anywhere is also kept out of the grid.
INSTANTIATE_TEST_SUITE_P(
    Rows, PanelBinding,
    ::testing::Values(
        BindingCase{"PowerAlternateAndMute", {"power", "power_r", "mute"}, true, false, true, {"mute"}},
        BindingCase{"NoRows", {}, false, false, false, {}},
        BindingCase{"AlternateWithoutPlain", {"power_r", "vol+"}, false, true, false, {}},
        BindingCase{"SuffixAnywhereIsDropped", {"power", "a_rb", "menu"}, true, false, false, {"menu"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under the Hide rule, a button whose key has no row is both hidden and disabled, while a button
// with a row stays visible.
TEST_F(PanelTest, HideRuleHidesButtonsWithoutAKey)
{
    openPanel(powerVolMute(BindingRule::Hide), rows(QStringList{QStringLiteral("power")}));
    EXPECT_FALSE(at(QStringLiteral("powerButton"))->isHidden());
    EXPECT_TRUE(at(QStringLiteral("muteButton"))->isHidden());
    EXPECT_FALSE(at(QStringLiteral("muteButton"))->isEnabled());
}

TEST_F(PanelTest, OtherKeyLabelComesFromItsOwnRowAndFallsBackToTheKeyName)
{
    AppInfo::instance().setPreferredLanguages({QStringLiteral("zh-Hans-CN")});
    // "menu_r" comes first and carries its own label. The menu button must still take the label of
    // the plain "menu" row. The empty label of "exit" falls back to the key name, and the
    // alternate itself never becomes a grid key.
    openPanel(powerVolMute(), rows(QList<FixtureRow>{{QStringLiteral("menu_r"), QStringLiteral("替代"), {}},
                                                     {QStringLiteral("menu"), QStringLiteral("菜单"), {}},
                                                     {QStringLiteral("exit"), QString(), {}}}));
    ASSERT_TRUE(panel->otherKeysView());
    EXPECT_EQ(gridKeys(*panel), (QStringList{QStringLiteral("exit"), QStringLiteral("menu")}));
    QStringList titles;
    // State 0 is the normal title. Every title in the grid is collected, and the order does not
    // matter.
    for (Button* button : panel->otherKeysView()->findChildren<Button*>())
        titles << button->titleForState(0);
    EXPECT_TRUE(titles.contains(QStringLiteral("菜单"))) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("exit"))) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("替代")));
}

// The alternation flag belongs to the panel, not to each key. Every hand-over flips it, whichever
// button sent the previous code.
TEST_F(PanelTest, EveryHandOverFlipsTheFlagWhicheverKey)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "power_r", "vol+", "vol+_r"}));
    tap(QStringLiteral("powerButton"));
    tap(QStringLiteral("volGroupView.addButton"));
    tap(QStringLiteral("powerButton"));
    tap(QStringLiteral("powerButton"));
    // Trace: power (flag off, plain), then vol+ (flag on, so "vol+_r"), then power (off, plain),
    // then power (on, "power_r").
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "vol+_r code", "power code", "power_r code"}));
    // A press asks for no answer: the sends' outcome is not shown.
    EXPECT_NE(ProgressOverlay::shared().status(), QStringLiteral("发送完毕"));
}

// The grid shares the panel's flag. After one plain power press, the grid's mute key sends its
// alternate.
TEST_F(PanelTest, GridKeysTakeTheirTurnOfTheFlag)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "mute", "mute_r"}));
    tap(QStringLiteral("powerButton"));
    tapGridKey(QStringLiteral("mute"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "mute_r code"}));
}

TEST_F(PanelTest, APressWhileUnpluggedAsksForTheChooserAndStillFlips)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "power_r"}));
    recorder.setActs(Acts::NotConnected);
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder.chooserRequests(), 1);
    // The flag is odd after this single press even though nothing reached the driver. That is why
    // the next connected press sends "power_r".
    EXPECT_TRUE(panel->isOddNumTap());
    recorder.setActs(Acts::Connected);
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder.codes().last(), QStringLiteral("power_r code"));
}

TEST_F(PanelRenameTest, AnEmptyNameWarnsAndKeepsTheNameBlanksAreStored)
{
    const auto device = rows(QStringList{QStringLiteral("power")});
    // Read before opening, so the comparison after the empty rename is against the stored name.
    const QString before = device->show_name();
    openPanel(powerVolMute(), device);
    rename(QString());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("设备名称不能为空，请输入设备名称"));
    EXPECT_EQ(device->show_name(), before);
    // Dismissed here because rename() asserts that the rename alert is the only one visible.
    closeAlerts();

    rename(QStringLiteral("  "));
    // A name made only of blanks is not treated as empty. It is stored as typed and shown in the
    // title.
    EXPECT_EQ(device->show_name(), QStringLiteral("  "));
    EXPECT_EQ(panel->titleView()->titleLabel()->text(), QStringLiteral("  "));
    // No pending changes means the new name was saved, not only set on the object.
    EXPECT_FALSE(device->hasChanges());
}

TEST_F(PanelRenameTest, ARenameTheStoreRefusesKeepsTheOldNameAndSaysSo)
{
    const auto device = rows(QStringList{QStringLiteral("power")});
    device->setShow_name(QStringLiteral("客厅"));
    // Saved before the trigger exists, so this write succeeds and the later rename is an update
    // that the trigger aborts.
    ASSERT_TRUE(device->save());
    openPanel(powerVolMute(), device);
    {
        // A second, separately named SQLite connection to the same store file installs the trigger
        // without going through the app's store.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(CXDBManager::sharedDBManager().persistentStoreCoordinator()->storePath());
        ASSERT_TRUE(raw.open());
        QSqlQuery refuse(raw);
        ASSERT_TRUE(refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON RemoteDevice "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    // Called after the scope closes so that the QSqlDatabase handle and the query are already
    // destroyed. Qt expects no live handle when a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    rename(QStringLiteral("卧室"));
    // The refused save leaves the object holding its old name with no pending changes. The title
    // is unchanged and the overlay reports an error.
    EXPECT_EQ(device->show_name(), QStringLiteral("客厅"));
    EXPECT_FALSE(device->hasChanges());
    EXPECT_EQ(panel->titleView()->titleLabel()->text(), QStringLiteral("客厅"));
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Error);
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("保存失败，请稍后再试"));
}

TEST_F(PanelTest, TheRenameAlertOffersTheNameAndRenamesOnItsButton)
{
    const auto device = rows(QStringList{QStringLiteral("power")});
    device->setShow_name(QStringLiteral("客厅"));
    openPanel(powerVolMute(), device);
    ASSERT_TRUE(driver().tap(panel->titleView()->actionButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->message(), QStringLiteral("给你的遥控器取一个名字吧"));
    // Confirming is the only button the rename alert has.
    EXPECT_EQ(alert->numberOfButtons(), 1);
    ASSERT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), QStringLiteral("客厅"));
    alert->textFieldAtIndex(0)->setText(QString());
    driver().type(alert->textFieldAtIndex(0), QStringLiteral("主卧"));
    tapAlertButton(alert, 0);
    EXPECT_EQ(device->show_name(), QStringLiteral("主卧"));
    EXPECT_FALSE(device->hasChanges());

    // An emptied field warns through a second alert and keeps the name.
    ASSERT_TRUE(driver().tap(panel->titleView()->actionButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView::visibleAlerts().first()->textFieldAtIndex(0)->setText(QString());
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    // Exactly one alert again: the rename alert has closed and the warning took its place.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("设备名称不能为空，请输入设备名称"));
    EXPECT_EQ(device->show_name(), QStringLiteral("主卧"));
}

// Escape while renaming leaves the old name: the typed text is dropped, not stored; the alert
// stays for its button (it has no other way out), and Enter still renames.
TEST_F(PanelTest, EscapeInTheRenameAlertStoresNothing)
{
    const auto device = rows(QStringList{QStringLiteral("power")});
    device->setShow_name(QStringLiteral("卧室空调"));
    openPanel(powerVolMute(), device);
    ASSERT_TRUE(driver().tap(panel->titleView()->actionButton()));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // The keys go to the alert's focused field, which still holds the current name, so "X1" is
    // appended to it.
    driver().typeKeys(QStringLiteral("X1"));
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(device->show_name(), QStringLiteral("卧室空调"));
    EXPECT_EQ(panel->titleView()->titleLabel()->text(), QStringLiteral("卧室空调"));

    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // Return after Escape renames to the name plus "X1", so Escape neither cleared the field nor
    // stored its text, and the alert then closes.
    driver().pressKey(Qt::Key_Return);
    EXPECT_EQ(device->show_name(), QStringLiteral("卧室空调X1"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

PanelDescription powerToggle()
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("power"), QStringLiteral("poweroff")};
    // One button sends power or poweroff depending on the panel's power flag (PowerFlag) rather
    // than on the selected state.
    d.toggles = {KeyToggle{QStringLiteral("powerButton"), QStringLiteral("power"), QStringLiteral("poweroff"),
                           ToggleKind::PowerFlag, {}, {}}};
    return d;
}

struct PowerCase {
    const char* name;
    QStringList rows;
    QStringList handedOver;
};

class PowerToggle : public PanelTest, public ::testing::WithParamInterface<PowerCase> { };

// The flag alternates plain and "_r" codes too; these rows have no alternates.
TEST_P(PowerToggle, OffSendsPowerOnSendsPoweroffOrFallsBack)
{
    const PowerCase& c = GetParam();
    openPanel(powerToggle(), rows(c.rows));
    // Three taps: off to on sends power, on to off sends poweroff, then power again. With only a
    // power row, the poweroff turn falls back to power.
    for (int i = 0; i < 3; ++i)
        tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder.codes(), corvex::test::reachingTheDriver(c.handedOver));
    // After an odd number of taps the flag is on, whatever was sent, and the button stays enabled
    // even with no rows.
    EXPECT_TRUE(panel->isPowerOn());
    EXPECT_TRUE(at(QStringLiteral("powerButton"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PowerToggle,
    ::testing::Values(PowerCase{"PowerAndPoweroff", {"power", "poweroff"}, {"power code", "poweroff code", "power code"}},
                      PowerCase{"PowerOnly", {"power"}, {"power code", "power code", "power code"}},
                      // Neither code: nothing is sent, the flag still flips.
                      PowerCase{"Neither", {}, {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AReopenedPanelStartsWithPowerAgain)
{
    const auto device = rows(QStringList{"power", "poweroff"});
    openPanel(powerToggle(), device);
    // This press leaves the first panel with power on. The reopened panel still starts off, so its
    // first press sends power, not poweroff.
    tap(QStringLiteral("powerButton"));
    openPanel(powerToggle(), device);
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"power code", "power code"}));
}

PanelDescription playPause(BindingRule rule)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("play"), QStringLiteral("pause")};
    d.toggles = {KeyToggle{QStringLiteral("playPauseButton"), QStringLiteral("play"), QStringLiteral("pause"),
                           ToggleKind::SelectedState, {}, {}}};
    d.bindingRule = rule;
    return d;
}

TEST_F(PanelTest, PlayPauseFallsBackBothWaysAndIsDisabledOnlyByItsRuleWhenBothAreMissing)
{
    // With only pause present, play falls back to pause, so both turns of the toggle send the
    // pause code.
    openPanel(playPause(BindingRule::DisableWithPlayPause), rows(QStringList{QStringLiteral("pause")}));
    tap(QStringLiteral("playPauseButton"));
    tap(QStringLiteral("playPauseButton"));
    EXPECT_EQ(recorder.codes(), (QStringList{"pause code", "pause code"}));

    // With neither key present, DisableWithPlayPause disables the toggle, while plain Disable
    // leaves it enabled.
    openPanel(playPause(BindingRule::DisableWithPlayPause), rows(QStringList{QStringLiteral("menu")}));
    EXPECT_FALSE(at(QStringLiteral("playPauseButton"))->isEnabled());
    openPanel(playPause(BindingRule::Disable), rows(QStringList{QStringLiteral("menu")}));
    EXPECT_TRUE(at(QStringLiteral("playPauseButton"))->isEnabled());
}

TEST_F(PanelTest, FunctionRowKeysAreBoundByPositionAndJoinTheMainKeys)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("power")};
    // Keys and titles are matched by position: oscillation, mode and timer each get the title at
    // the same index.
    d.functionRows = {FunctionRow{QStringLiteral("functionButtonView"),
                                  {QStringLiteral("oscillation"), QStringLiteral("mode"), QStringLiteral("timer")},
                                  {QStringLiteral("摇头"), QStringLiteral("风类"), QStringLiteral("定时")},
                                  3}};
    openPanel(d, rows(QStringList{"power", "oscillation", "timer"}));
    auto* row = qobject_cast<ZPOtherKeysView*>(panel->viewAtPath(QStringLiteral("functionButtonView")));
    ASSERT_TRUE(row);
    const QList<RDRoundCornerButton*> keys = row->findChildren<RDRoundCornerButton*>();
    ASSERT_EQ(keys.size(), 3);
    // buttonKeyPairs maps a key to its button. Mode has no row, so its button is disabled.
    EXPECT_EQ(panel->buttonKeyPairs().value(QStringLiteral("mode"))->isEnabled(), false);
    driver().tap(panel->buttonKeyPairs().value(QStringLiteral("timer")));
    driver().tap(panel->buttonKeyPairs().value(QStringLiteral("oscillation")));
    // Each key sends its plain code: timer is the first hand-over, and oscillation is covered by
    // its alternate falling back because no "oscillation_r" row exists.
    EXPECT_EQ(recorder.codes(), (QStringList{"timer code", "oscillation code"}));
    // Row keys are main keys: none of them is offered again in the grid.
    EXPECT_TRUE(gridKeys(*panel).isEmpty());
}

TEST_F(PanelTest, TheSweeperGridListsAlternatesAsKeysOfTheirOwnWithoutExtendingTheMainKeys)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("up"), QStringLiteral("ok")};
    d.bindings = {{QStringLiteral("upButton"), QStringLiteral("up"), {}, {}, {}}};
    d.otherKeys = OtherKeysMode::Sweeper;
    // "ok" is a main key without a bound button, so it is kept out of the grid even in Sweeper
    // mode.
    openPanel(d, rows(QList<FixtureRow>{{QStringLiteral("ok"), QString(), {}},
                                        {QStringLiteral("start"), QStringLiteral("清扫"), {}},
                                        {QStringLiteral("start_r"), QStringLiteral("清扫2"), {}}}));
    EXPECT_EQ(gridKeys(*panel), (QStringList{"start", "start_r"}));
    EXPECT_EQ(panel->mainKeys(), (QStringList{"up", "ok"}));
    // The alternate is a grid key of its own here, so its first tap sends "start_r" directly
    // instead of waiting for the flag.
    tapGridKey(QStringLiteral("start_r"));
    EXPECT_EQ(recorder.codes(), QStringList{"start_r code"});
    // The key area must extend at least to the grid's bottom edge, so the grid is not cut off.
    EXPECT_GE(panel->keyArea()->frame().height(), panel->otherKeysView()->frame().bottom());
}

struct RockerCase {
    const char* name;
    QStringList rows;
    bool rockerHidden;
};

class RockerRule : public PanelTest, public ::testing::WithParamInterface<RockerCase> { };

TEST_P(RockerRule, OneMissingHalfHidesTheWholeRocker)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("lightness+"), QStringLiteral("lightness-"), QStringLiteral("power")};
    d.bindings = {{QStringLiteral("lightGroup.rocker.addButton"), QStringLiteral("lightness+"), {}, {}, {}},
                  {QStringLiteral("lightGroup.rocker.subButton"), QStringLiteral("lightness-"), {}, {}, {}},
                  {QStringLiteral("lightGroup.leftButton"), QStringLiteral("power"), {}, {}, {}}};
    // Under HideWithRocker the whole rocker view is hidden unless every one of rockerKeys has a
    // row. Ordinary bound buttons keep the usual rule.
    d.bindingRule = BindingRule::HideWithRocker;
    d.rockerPath = QStringLiteral("lightGroup.rocker");
    d.rockerKeys = {QStringLiteral("lightness+"), QStringLiteral("lightness-")};
    openPanel(d, rows(GetParam().rows));
    EXPECT_EQ(panel->viewAtPath(QStringLiteral("lightGroup.rocker"))->isHidden(), GetParam().rockerHidden);
    // Power has a row in every case, so the left button inside the same group stays visible even
    // when its rocker sibling is hidden.
    EXPECT_FALSE(at(QStringLiteral("lightGroup.leftButton"))->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Rows, RockerRule,
                         ::testing::Values(RockerCase{"BothHalves", {"power", "lightness+", "lightness-"}, false},
                                           RockerCase{"PlusOnly", {"power", "lightness+"}, true},
                                           RockerCase{"Neither", {"power"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
