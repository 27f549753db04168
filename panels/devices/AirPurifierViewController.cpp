/*
 * Describes the air purifier panel as data. panelDescription lists its main keys, binds two square
 * keys by view path to key names with a picture and a title, and defines one four-column row of
 * four function keys with the other-keys grid. buildKeyArea only stacks the views these paths
 * name, so the names given to the stack must match them: "keysView" with "powerButton" and
 * "timerButton", and "functionButtonView".
 */
#include "panels/devices/AirPurifierViewController.h"

#include "panels/devices/PanelGroupStack.h"
#include "panels/devices/SquareKeyRow.h"
#include "panels/kit/ZPOtherKeysView.h"
#include "platform/core/StringTable.h"

namespace {

constexpr qreal kKeyRowHeight = 120;
constexpr int kFunctionColumns = 4;

PanelKeyBinding squareKey(const char* outlet, const char* keyName, const char* image, const char* title)
{
    const QString picture = QString::fromLatin1(image);
    // The same picture is given for both image slots, with the title placed under it. The outlet
    // is prefixed with "keysView.", the row that buildKeyArea creates.
    return PanelKeyBinding{QStringLiteral("keysView.") + QString::fromLatin1(outlet), QString::fromLatin1(keyName),
                           picture, picture, localizedString(QString::fromUtf8(title)), TitlePlacement::UnderImage};
}

} // namespace

AirPurifierViewController::AirPurifierViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription AirPurifierViewController::panelDescription()
{
    PanelDescription d;
    d.mainKeys = {"sterilize", "timer", "fanspeed", "power"};
    d.bindings = {squareKey("powerButton", "power", "IconPower", "开关"),
                  squareKey("timerButton", "timer", "IconTimer", "定时")};
    d.functionRows = {FunctionRow{QStringLiteral("functionButtonView"),
                                  {QStringLiteral("fanspeed"), QStringLiteral("sleep"), QStringLiteral("sterilize"),
                                   QStringLiteral("anion")},
                                  {QStringLiteral("风速"), QStringLiteral("睡眠"), QStringLiteral("杀菌"),
                                   QStringLiteral("负离子")},
                                  kFunctionColumns}};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    return d;
}

void AirPurifierViewController::buildKeyArea(View* area)
{
    PanelGroupStack stack(area);
    addSquareKeyRow(stack, QStringLiteral("keysView"), {QStringLiteral("powerButton"), QStringLiteral("timerButton")},
                    kKeyRowHeight);
    stack.add<ZPOtherKeysView>(QStringLiteral("functionButtonView"), 1);
}
