// The panel base running a description: which buttons the binding leaves enabled, what the extra
// keys grid offers, and which codes taps hand over with the panel-wide "_r" alternation.
#include <gtest/gtest.h>

#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "tests/panels/PanelFixture.h"

namespace {

using Acts = corvex::test::RecordingCommandSink::Acts;

PanelDescription powerVolMute(BindingRule rule = BindingRule::Disable)
{
    PanelDescription d;
    d.mainKeys = {QStringLiteral("power"), QStringLiteral("vol+")};
    d.bindings = {{QStringLiteral("powerButton"), QStringLiteral("power"), {}, {}, {}},
                  {QStringLiteral("volGroupView.addButton"), QStringLiteral("vol+"), {}, {}, {}},
                  {QStringLiteral("muteButton"), QStringLiteral("mute"), {}, {}, {}}};
    d.bindingRule = rule;
    return d;
}

// The grid's keys, sorted: the other keys are gathered as a set.
QStringList gridKeys(const BaseSubDeviceView& panel)
{
    QStringList keys = panel.otherKeysView() ? panel.otherKeysView()->keysArray() : QStringList();
    keys.sort();
    return keys;
}

struct BindingCase {
    const char* name;
    QStringList rows;
    bool powerEnabled;
    bool volEnabled;
    bool muteEnabled;
    QStringList grid;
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

INSTANTIATE_TEST_SUITE_P(
    Rows, PanelBinding,
    ::testing::Values(
        BindingCase{"PowerAlternateAndMute", {"power", "power_r", "mute"}, true, false, true, {"mute"}},
        BindingCase{"NoRows", {}, false, false, false, {}},
        BindingCase{"AlternateWithoutPlain", {"power_r", "vol+"}, false, true, false, {}},
        BindingCase{"SuffixAnywhereIsDropped", {"power", "a_rb", "menu"}, true, false, false, {"menu"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    openPanel(powerVolMute(), rows(QList<FixtureRow>{{QStringLiteral("menu_r"), QStringLiteral("替代"), {}},
                                                     {QStringLiteral("menu"), QStringLiteral("菜单"), {}},
                                                     {QStringLiteral("exit"), QString(), {}}}));
    ASSERT_TRUE(panel->otherKeysView());
    EXPECT_EQ(gridKeys(*panel), (QStringList{QStringLiteral("exit"), QStringLiteral("menu")}));
    QStringList titles;
    for (Button* button : panel->otherKeysView()->findChildren<Button*>())
        titles << button->titleForState(0);
    EXPECT_TRUE(titles.contains(QStringLiteral("菜单"))) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("exit"))) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("替代")));
}

TEST_F(PanelTest, EveryHandOverFlipsTheFlagWhicheverKey)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "power_r", "vol+", "vol+_r"}));
    tap(QStringLiteral("powerButton"));
    tap(QStringLiteral("volGroupView.addButton"));
    tap(QStringLiteral("powerButton"));
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder->codes(), (QStringList{"power code", "vol+_r code", "power code", "power_r code"}));
    for (const auto& record : recorder->records())
        EXPECT_FALSE(record.hasCompletion);
}

TEST_F(PanelTest, GridKeysTakeTheirTurnOfTheFlag)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "mute", "mute_r"}));
    tap(QStringLiteral("powerButton"));
    ASSERT_TRUE(panel->otherKeysView());
    panel->otherKeysView()->keyDidClickBlock()(QStringLiteral("mute"));
    EXPECT_EQ(recorder->codes(), (QStringList{"power code", "mute_r code"}));
}

TEST_F(PanelTest, APressWhileUnpluggedAsksForTheChooserAndStillFlips)
{
    openPanel(powerVolMute(), rows(QStringList{"power", "power_r"}));
    recorder->setActs(Acts::NotConnected);
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder->chooserRequests(), 1);
    EXPECT_TRUE(panel->isOddNumTap());
    recorder->setActs(Acts::Connected);
    tap(QStringLiteral("powerButton"));
    EXPECT_EQ(recorder->codes().last(), QStringLiteral("power_r code"));
}

TEST_F(PanelTest, AnEmptyNameWarnsAndKeepsTheNameBlanksAreStored)
{
    const auto device = rows(QStringList{QStringLiteral("power")});
    const QString before = device->show_name();
    openPanel(powerVolMute(), device);
    panel->renameWithText(QString());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("设备名称不能为空，请输入设备名称"));
    EXPECT_EQ(device->show_name(), before);

    panel->renameWithText(QStringLiteral("  "));
    EXPECT_EQ(device->show_name(), QStringLiteral("  "));
    EXPECT_EQ(panel->titleView()->titleLabel()->text(), QStringLiteral("  "));
    EXPECT_FALSE(device->hasChanges());
}

} // namespace
