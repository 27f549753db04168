#include "panels/devices/SoundDeviceViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kTopGroupHeight = 84;
constexpr qreal kVolGroupHeight = 170;
constexpr qreal kPlayGroupHeight = 80;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

} // namespace

SoundDeviceViewController::SoundDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription SoundDeviceViewController::panelDescription()
{
    PanelDescription d;
    // "avinput" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"up",   "down", "left", "right",    "ok",   "switch", "menu",  "back", "mute", "play",
                  "pause", "stop", "rew", "previous", "next", "ff",     "power", "vol+", "vol-"};
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "电源开关", true),
        panelKey("topButtonGroupView.middleButton", "avinput", "icon_rdSource", "输入选择", true),
        panelKey("topButtonGroupView.rightButton", "stop", "icon_dvdStop", "停止", true),
        panelKey("volGroupView.volAddSubButton.addButton", "vol+"),
        panelKey("volGroupView.volAddSubButton.subButton", "vol-"),
        panelKey("volGroupView.leftButton", "switch", "icon_opening_contract"),
        panelKey("volGroupView.rightButton", "mute", "icon_rdMute"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.cursorView.okButton", "ok"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
        panelKey("playControlBasicView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("playControlBasicView.nextButton", "next", "icon_rdNext"),
    };
    d.labels = {{QStringLiteral("volGroupView.volAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightBottomButton")};
    d.toggles = {KeyToggle{QStringLiteral("playControlBasicView.playPauseButton"), QStringLiteral("play"),
                           QStringLiteral("pause"), ToggleKind::SelectedState, QStringLiteral("icon_rdPlayPause"), {}, false}};
    d.otherKeys = OtherKeysMode::Grid;
    // Unlike the box panel, play/pause stays enabled with neither code: a tap sends nothing and
    // still flips.
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}

void SoundDeviceViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    stack.add<RDVolGroupView>(QStringLiteral("volGroupView"), kVolGroupHeight * k);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
    stack.add<RDPlayControlBasicView>(QStringLiteral("playControlBasicView"), kPlayGroupHeight * k);
}
