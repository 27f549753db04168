#include "panels/devices/ProjectorViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kTopGroupHeight = 84;
constexpr qreal kAddSubGroupHeight = 170;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

} // namespace

ProjectorViewController::ProjectorViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription ProjectorViewController::panelDescription()
{
    PanelDescription d;
    // "back" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"power", "poweroff", "signal", "focus+", "focus-", "vol+",      "vol-", "mute",
                  "ok",    "right",    "down",   "left",   "up",     "lightness", "menu", "boot"};
    d.bindings = {
        panelKey("topButtonGroupView.middleButton", "signal", "icon_rdSource", "输入选择", true),
        panelKey("topButtonGroupView.rightButton", "boot", "icon_rdHome", "主页", true),
        panelKey("addSubGroupView.leftAddSubButton.addButton", "focus+"),
        panelKey("addSubGroupView.leftAddSubButton.subButton", "focus-"),
        panelKey("addSubGroupView.rightAddSubButton.addButton", "vol+"),
        panelKey("addSubGroupView.rightAddSubButton.subButton", "vol-"),
        panelKey("addSubGroupView.middleTopButton", "mute", "icon_rdMute"),
        panelKey("addSubGroupView.middleBottomButton", "lightness", "btn_rc_light"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.cursorView.okButton", "ok"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
    };
    d.labels = {{QStringLiteral("addSubGroupView.leftAddSubButton"), QStringLiteral("大小")},
                {QStringLiteral("addSubGroupView.rightAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightBottomButton")};
    // The power key shows no state: the panel cannot know the projector's.
    d.toggles = {KeyToggle{QStringLiteral("topButtonGroupView.leftButton"), QStringLiteral("power"),
                           QStringLiteral("poweroff"), ToggleKind::PowerFlag, QStringLiteral("icon_rdPower"),
                           QStringLiteral("电源开关"), true}};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}

void ProjectorViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    stack.add<RDAddSubGroupView>(QStringLiteral("addSubGroupView"), kAddSubGroupHeight * k);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
}
