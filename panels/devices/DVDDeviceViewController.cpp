#include "panels/devices/DVDDeviceViewController.h"

#include "kit/ScreenMetrics.h"
#include "panels/devices/NumberPad.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kTopGroupHeight = 84;
constexpr qreal kVolGroupHeight = 170;
constexpr qreal kPlayGroupHeight = 170;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

// Row by row; the empty titles leave the last row with "0" alone in its middle. They stay main
// keys, so no stored row without a name can reach the extra keys grid.
const QStringList kPadTitles{"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};

} // namespace

DVDDeviceViewController::DVDDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription DVDDeviceViewController::panelDescription()
{
    PanelDescription d;
    // "boot" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"up",   "down", "left", "right",    "ok",   "switch", "menu", "back",      "mute",      "play", "pause",
                  "stop", "rew",  "previous", "next", "ff",   "power",  "vol+", "vol-", "avtvpower", "avtvsource"};
    d.mainKeys << kPadTitles;
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "DVD开关", true),
        panelKey("volGroupView.volAddSubButton.addButton", "vol+"),
        panelKey("volGroupView.volAddSubButton.subButton", "vol-"),
        panelKey("volGroupView.leftButton", "switch", "icon_opening_contract"),
        panelKey("volGroupView.rightButton", "mute", "icon_rdMute"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.rightBottomButton", "boot", "btn_rd_home"),
        panelKey("cursorGroupView.cursorView.okButton", "ok"),
        panelKey("cursorGroupView.cursorView.upButton", "up"),
        panelKey("cursorGroupView.cursorView.downButton", "down"),
        panelKey("cursorGroupView.cursorView.leftButton", "left"),
        panelKey("cursorGroupView.cursorView.rightButton", "right"),
        // Stop, play and pause are three keys of their own on the basic row.
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.previousButton", "stop", "icon_dvdStop"),
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.playPauseButton", "play", "icon_dvdPlay"),
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.nextButton", "pause", "icon_dvdPause"),
        panelKey("rdPlayControlGroupView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("rdPlayControlGroupView.backwardButton", "rew", "icon_dvdfast_reverse"),
        panelKey("rdPlayControlGroupView.forwardButton", "ff", "icon_dvdfastforward"),
        panelKey("rdPlayControlGroupView.nextButton", "next", "icon_rdNext"),
    };
    d.labels = {{QStringLiteral("volGroupView.volAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton")};
    d.numberPad = NumberPadKind::Round12;
    d.padPath = QStringLiteral("deviceNumbersView");
    for (const QString& title : kPadTitles)
        d.padKeys << PadKey{title, title};
    d.tvBinding = TvBindingKeys{QStringLiteral("topButtonGroupView.middleButton"),
                                QStringLiteral("topButtonGroupView.rightButton"),
                                QStringLiteral("topButtonGroupView"),
                                QStringLiteral("icon_rdPower"),
                                QStringLiteral("电视机开关"),
                                QStringLiteral("icon_rdSource"),
                                QStringLiteral("输入选择")};
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}

void DVDDeviceViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth);
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    stack.add<RDVolGroupView>(QStringLiteral("volGroupView"), kVolGroupHeight * k);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
    stack.add<RDPlayControlGroupView>(QStringLiteral("rdPlayControlGroupView"), kPlayGroupHeight * k);
    stack.add<View>(QStringLiteral("deviceNumbersView"), NumberPad::padHeight(NumberPadKind::Round12, w));
}
