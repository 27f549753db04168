/*
 * Builds the fan panel. The description lists the main keys, binds the fan-speed key, and makes
 * power a PowerFlag toggle between "power" and "poweroff". It also declares one function row of
 * three keys. buildKeyArea then creates the views those paths name: a square key row "keysView"
 * with "powerButton" and "fanSpeed", then the "functionButtonView" grid. The names must match the
 * description's paths for the base to find the widgets.
 */
#include "panels/devices/FanDeviceViewController.h"

#include "panels/devices/PanelGroupStack.h"
#include "panels/devices/SquareKeyRow.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/StringTable.h"

namespace {

constexpr qreal kKeyRowHeight = 120;
constexpr int kFunctionColumns = 3;

} // namespace

FanDeviceViewController::FanDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription FanDeviceViewController::panelDescription()
{
    PanelDescription d;
    // "poweroff" is listed so that it stays out of the other keys grid, even though only the
    // toggle sends it.
    d.mainKeys = {"power", "poweroff", "mode", "oscillation", "fanspeed", "timer"};
    // The same image is used for the normal and highlighted states.
    d.bindings = {PanelKeyBinding{QStringLiteral("keysView.fanSpeed"), QStringLiteral("fanspeed"),
                                  QStringLiteral("IconFans"), QStringLiteral("IconFans"),
                                  localizedString(QStringLiteral("风速")), TitlePlacement::UnderImage}};
    // The power key is no key of the table: it stays enabled whatever the remote has.
    d.toggles = {KeyToggle{QStringLiteral("keysView.powerButton"), QStringLiteral("power"), QStringLiteral("poweroff"),
                           ToggleKind::PowerFlag, QStringLiteral("IconPower"), localizedString(QStringLiteral("开关")),
                           TitlePlacement::UnderImage}};
    // The names are the titles in key order. Three columns put all three keys in a single row.
    d.functionRows = {FunctionRow{QStringLiteral("functionButtonView"),
                                  {QStringLiteral("oscillation"), QStringLiteral("mode"), QStringLiteral("timer")},
                                  {QStringLiteral("摇头"), QStringLiteral("风类"), QStringLiteral("定时")},
                                  kFunctionColumns}};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    return d;
}

void FanDeviceViewController::buildKeyArea(View* area)
{
    PanelGroupStack stack(area);
    addSquareKeyRow(stack, QStringLiteral("keysView"), {QStringLiteral("powerButton"), QStringLiteral("fanSpeed")},
                    kKeyRowHeight);
    stack.add<ZPOtherKeysView>(QStringLiteral("functionButtonView"), 1);
}
