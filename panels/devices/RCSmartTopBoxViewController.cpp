#include "panels/devices/RCSmartTopBoxViewController.h"

RCSmartTopBoxViewController::RCSmartTopBoxViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription RCSmartTopBoxViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Top, KeyGroup::LoneRocker, KeyGroup::Cursor};
    // "mute" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid. The binding keys' rows ("avtvpower", "avtvsource") are
    // not main keys either, so a bound TV's codes are listed among the other keys too.
    d.mainKeys = {"boot", "power", "menu", "back", "vol+", "vol-", "left", "right", "up", "down", "ok"};
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "机顶盒开关", TitlePlacement::UnderImage),
        panelKey("addSubGroupView.addButton", "vol+"),
        panelKey("addSubGroupView.subButton", "vol-"),
        panelKey("cursorGroupView.leftTopButton", "boot", "icon_rdHome"),
        panelKey("cursorGroupView.leftBottomButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "mute", "icon_rdMute"),
        panelKey("cursorGroupView.rightBottomButton", "back", "icon_rdBack"),
    };
    d.bindings << cursorPadKeys();
    d.tvBinding = topRowTvBinding();
    // The grid sets no height of the panel's own; the content still ends below it, so the grid
    // scrolls into view like on every other panel.
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}
