#include "panels/devices/SoundDeviceViewController.h"

SoundDeviceViewController::SoundDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription SoundDeviceViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Top, KeyGroup::Volume, KeyGroup::Cursor, KeyGroup::PlayBasic};
    // "avinput" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"up",   "down", "left", "right",    "ok",   "switch", "menu",  "back", "mute", "play",
                  "pause", "stop", "rew", "previous", "next", "ff",     "power", "vol+", "vol-"};
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "电源开关", TitlePlacement::UnderImage),
        panelKey("topButtonGroupView.middleButton", "avinput", "icon_rdSource", "输入选择", TitlePlacement::UnderImage),
        panelKey("topButtonGroupView.rightButton", "stop", "icon_dvdStop", "停止", TitlePlacement::UnderImage),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("playControlBasicView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("playControlBasicView.nextButton", "next", "icon_rdNext"),
    };
    d.bindings << volumeGroupKeys() << cursorPadKeys();
    d.labels = {{QStringLiteral("volGroupView.volAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightBottomButton")};
    d.toggles = {KeyToggle{QStringLiteral("playControlBasicView.playPauseButton"), QStringLiteral("play"),
                           QStringLiteral("pause"), ToggleKind::SelectedState, QStringLiteral("icon_rdPlayPause"), {}}};
    d.otherKeys = OtherKeysMode::Grid;
    // Unlike the box panel, play/pause stays enabled with neither code: a tap sends nothing and
    // still flips.
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}
