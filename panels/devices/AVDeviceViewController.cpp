#include "panels/devices/AVDeviceViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/NumberPad.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kTopGroupHeight = 84;
constexpr qreal kAddSubGroupHeight = 170;
constexpr qreal kPlayGroupHeight = 80;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

const QStringList kPadTitles{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};

} // namespace

AVDeviceViewController::AVDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription AVDeviceViewController::panelDescription()
{
    PanelDescription d;
    // "avtvpower" and "avtvsource" have no button in the key table: as main keys they stay out
    // of the extra keys grid.
    d.mainKeys = {"back", "vol+", "vol-", "ch+", "ch-", "mute", "power", "exit", "boot", "menu", "up",
                  "down", "left", "right", "ok", "play", "pause", "previous", "next", "avtvpower", "avtvsource"};
    d.mainKeys << kPadTitles;
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "机顶盒开关", true),
        panelKey("addSubGroupView.leftAddSubButton.addButton", "ch+"),
        panelKey("addSubGroupView.leftAddSubButton.subButton", "ch-"),
        panelKey("addSubGroupView.rightAddSubButton.addButton", "vol+"),
        panelKey("addSubGroupView.rightAddSubButton.subButton", "vol-"),
        panelKey("addSubGroupView.middleTopButton", "mute", "icon_rdMute"),
        panelKey("addSubGroupView.middleBottomButton", "boot", "btn_rd_home"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.leftBottomButton", "exit", "", "退出"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.cursorView.okButton", "ok"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
        panelKey("playControlBasicView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("playControlBasicView.nextButton", "next", "icon_rdNext"),
    };
    d.labels = {{QStringLiteral("addSubGroupView.leftAddSubButton"), QStringLiteral("频道")},
                {QStringLiteral("addSubGroupView.rightAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.rightBottomButton")};
    d.numberPad = NumberPadKind::Long12;
    d.padPath = QStringLiteral("deviceNumbersView");
    for (const QString& title : kPadTitles)
        d.padKeys << PadKey{title, title};
    d.toggles = {KeyToggle{QStringLiteral("playControlBasicView.playPauseButton"), QStringLiteral("play"),
                           QStringLiteral("pause"), ToggleKind::SelectedState, QStringLiteral("icon_rdPlayPause"), {}, false}};
    d.tvBinding = TvBindingKeys{QStringLiteral("topButtonGroupView.middleButton"),
                                QStringLiteral("topButtonGroupView.rightButton"),
                                QStringLiteral("topButtonGroupView"),
                                QStringLiteral("icon_rdPower"),
                                QStringLiteral("电视机开关"),
                                QStringLiteral("icon_rdSource"),
                                QStringLiteral("输入选择")};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::DisableWithPlayPause;
    d.titleRows = {topRowPaths()};
    return d;
}

void AVDeviceViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    stack.add<RDAddSubGroupView>(QStringLiteral("addSubGroupView"), kAddSubGroupHeight * k);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
    stack.add<RDPlayControlBasicView>(QStringLiteral("playControlBasicView"), kPlayGroupHeight * k);
    stack.add<View>(QStringLiteral("deviceNumbersView"), NumberPad::padHeight(NumberPadKind::Long12, w));
}
