/*
 * Builds the projector panel entirely as data. The constructor hands the description to
 * BaseSubDeviceView, so panelDescription must be static. It lists the groups, the main keys and
 * the button bindings by outlet path, with the cursor pad's bindings appended. It also sets the
 * rocker labels, the hidden corners, the power toggle on the top group's left button, the extra
 * keys grid, the Disable binding rule and the top row paths as a title row.
 */
#include "panels/devices/ProjectorViewController.h"

ProjectorViewController::ProjectorViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription ProjectorViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Top, KeyGroup::AddSub, KeyGroup::Cursor};
    // "back" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"power", "poweroff", "signal", "focus+", "focus-", "vol+",      "vol-", "mute",
                  "ok",    "right",    "down",   "left",   "up",     "lightness", "menu", "boot"};
    d.bindings = {
        panelKey("topButtonGroupView.middleButton", "signal", "icon_rdSource", "输入选择", TitlePlacement::UnderImage),
        panelKey("topButtonGroupView.rightButton", "boot", "icon_rdHome", "主页", TitlePlacement::UnderImage),
        panelKey("addSubGroupView.leftAddSubButton.addButton", "focus+"),
        panelKey("addSubGroupView.leftAddSubButton.subButton", "focus-"),
        panelKey("addSubGroupView.rightAddSubButton.addButton", "vol+"),
        panelKey("addSubGroupView.rightAddSubButton.subButton", "vol-"),
        panelKey("addSubGroupView.middleTopButton", "mute", "icon_rdMute"),
        panelKey("addSubGroupView.middleBottomButton", "lightness", "btn_rc_light"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
    };
    // The pad's own bindings follow the explicit ones.
    d.bindings << cursorPadKeys();
    d.labels = {{QStringLiteral("addSubGroupView.leftAddSubButton"), QStringLiteral("大小")},
                {QStringLiteral("addSubGroupView.rightAddSubButton"), QStringLiteral("音量")}};
    // Only the pad's top corners carry keys (menu and back), so the lower two are hidden.
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightBottomButton")};
    // The power key shows no state: the panel cannot know the projector's.
    d.toggles = {KeyToggle{QStringLiteral("topButtonGroupView.leftButton"), QStringLiteral("power"),
                           QStringLiteral("poweroff"), ToggleKind::PowerFlag, QStringLiteral("icon_rdPower"),
                           QStringLiteral("电源开关"), TitlePlacement::UnderImage}};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}
