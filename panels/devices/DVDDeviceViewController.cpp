#include "panels/devices/DVDDeviceViewController.h"

namespace {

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
    d.groups = {KeyGroup::Top, KeyGroup::Volume, KeyGroup::Cursor, KeyGroup::PlayControl};
    // "boot" is bound but not a main key: its button works only with a stored row, which then
    // also stands in the extra keys grid.
    d.mainKeys = {"up",   "down", "left", "right",    "ok",   "switch", "menu", "back",      "mute",      "play", "pause",
                  "stop", "rew",  "previous", "next", "ff",   "power",  "vol+", "vol-", "avtvpower", "avtvsource"};
    d.mainKeys << kPadTitles;
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "DVD开关", TitlePlacement::UnderImage),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("cursorGroupView.rightBottomButton", "boot", "btn_rd_home"),
        // Stop, play and pause are three keys of their own on the basic row.
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.previousButton", "stop", "icon_dvdStop"),
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.playPauseButton", "play", "icon_dvdPlay"),
        panelKey("rdPlayControlGroupView.rdPlayControlBasicView.nextButton", "pause", "icon_dvdPause"),
        panelKey("rdPlayControlGroupView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("rdPlayControlGroupView.backwardButton", "rew", "icon_dvdfast_reverse"),
        panelKey("rdPlayControlGroupView.forwardButton", "ff", "icon_dvdfastforward"),
        panelKey("rdPlayControlGroupView.nextButton", "next", "icon_rdNext"),
    };
    d.bindings << volumeGroupKeys() << cursorPadKeys();
    d.labels = {{QStringLiteral("volGroupView.volAddSubButton"), QStringLiteral("音量")}};
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton")};
    d.numberPad = NumberPadKind::Round12;
    d.padPath = QStringLiteral("deviceNumbersView");
    for (const QString& title : kPadTitles)
        d.padKeys << PadKey{title, title};
    d.tvBinding = topRowTvBinding();
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}
