#include "panels/devices/DVDDeviceViewController.h"

#include "panels/devices/NumberPad.h"
#include "panels/devices/PanelGroupStack.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/core/AppInfo.h"

namespace {

constexpr qreal kDesignWidth = 375;
constexpr qreal kTopGroupHeight = 84;
constexpr qreal kVolGroupHeight = 170;
constexpr qreal kPlayGroupHeight = 170;
constexpr qreal kCursorGroupRatio = 209.0 / 375.0;

// Row by row; the empty titles leave the last row with "0" alone in its middle. They stay main
// keys, so no stored row without a name can reach the extra keys grid.
const QStringList kPadTitles{"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};

PanelKeyBinding key(const char* path, const char* keyName, const char* image = "", const char* title = "",
                    bool titleUnderImage = false)
{
    const QString picture = QString::fromLatin1(image);
    return PanelKeyBinding{QString::fromLatin1(path), QString::fromLatin1(keyName), picture, picture,
                           QString::fromUtf8(title), titleUnderImage};
}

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
        key("topButtonGroupView.leftButton", "power", "icon_rdPower", "DVD开关", true),
        key("volGroupView.volAddSubButton.addButton", "vol+"),
        key("volGroupView.volAddSubButton.subButton", "vol-"),
        key("volGroupView.leftButton", "switch", "icon_opening_contract"),
        key("volGroupView.rightButton", "mute", "icon_rdMute"),
        key("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        key("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        key("cursorGroupView.rightBottomButton", "boot", "btn_rd_home"),
        key("cursorGroupView.cursorView.okButton", "ok"),
        key("cursorGroupView.cursorView.upButton", "up"),
        key("cursorGroupView.cursorView.downButton", "down"),
        key("cursorGroupView.cursorView.leftButton", "left"),
        key("cursorGroupView.cursorView.rightButton", "right"),
        // Stop, play and pause are three keys of their own on the basic row.
        key("rdPlayControlGroupView.rdPlayControlBasicView.previousButton", "stop", "icon_dvdStop"),
        key("rdPlayControlGroupView.rdPlayControlBasicView.playPauseButton", "play", "icon_dvdPlay"),
        key("rdPlayControlGroupView.rdPlayControlBasicView.nextButton", "pause", "icon_dvdPause"),
        key("rdPlayControlGroupView.previousButton", "previous", "icon_rdPrevious"),
        key("rdPlayControlGroupView.backwardButton", "rew", "icon_dvdfast_reverse"),
        key("rdPlayControlGroupView.forwardButton", "ff", "icon_dvdfastforward"),
        key("rdPlayControlGroupView.nextButton", "next", "icon_rdNext"),
    };
    d.labels = {{QStringLiteral("volGroupView.volAddSubButton.titleLabel"), QStringLiteral("音量")}};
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
    return d;
}

void DVDDeviceViewController::buildKeyArea(View* area)
{
    const qreal w = AppInfo::instance().screenSize().width();
    const qreal k = w / kDesignWidth;
    PanelGroupStack stack(area);
    stack.add<RDTopButtonGroupView>(QStringLiteral("topButtonGroupView"), kTopGroupHeight * k);
    stack.add<RDVolGroupView>(QStringLiteral("volGroupView"), kVolGroupHeight * k);
    stack.add<RDCursorGroupView>(QStringLiteral("cursorGroupView"), w * kCursorGroupRatio);
    stack.add<RDPlayControlGroupView>(QStringLiteral("rdPlayControlGroupView"), kPlayGroupHeight * k);
    stack.add<View>(QStringLiteral("deviceNumbersView"), NumberPad::padHeight(NumberPadKind::Round12, w));
}
