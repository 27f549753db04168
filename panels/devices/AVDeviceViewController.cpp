/*
 * Describes the set-top box key panel entirely as data. panelDescription fills one
 * PanelDescription with the key groups, the main keys, the button-to-key bindings, labels, hidden
 * buttons, the twelve-key pad, a play/pause toggle and the TV bindings. The constructor passes
 * that description to BaseSubDeviceView, which builds the panel from it.
 */
#include "panels/devices/AVDeviceViewController.h"

namespace {

// Twelve pad titles in keypad order; each serves as both the pad key and its main key name.
const QStringList kPadTitles{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};

} // namespace

AVDeviceViewController::AVDeviceViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription AVDeviceViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Top, KeyGroup::AddSub, KeyGroup::Cursor, KeyGroup::PlayBasic};
    // "avtvpower" and "avtvsource" have no button in the key table: as main keys they stay out
    // of the extra keys grid.
    d.mainKeys = {"back", "vol+", "vol-", "ch+", "ch-", "mute", "power", "exit", "boot", "menu", "up",
                  "down", "left", "right", "ok", "play", "pause", "previous", "next", "avtvpower", "avtvsource"};
    // Appending the pad titles makes them main keys as well, so they stay out of the other keys
    // grid.
    d.mainKeys << kPadTitles;
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "机顶盒开关", TitlePlacement::UnderImage),
        panelKey("addSubGroupView.leftAddSubButton.addButton", "ch+"),
        panelKey("addSubGroupView.leftAddSubButton.subButton", "ch-"),
        panelKey("addSubGroupView.rightAddSubButton.addButton", "vol+"),
        panelKey("addSubGroupView.rightAddSubButton.subButton", "vol-"),
        panelKey("addSubGroupView.middleTopButton", "mute", "icon_rdMute"),
        panelKey("addSubGroupView.middleBottomButton", "boot", "btn_rd_home"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.leftBottomButton", "exit", "", "退出"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
        panelKey("playControlBasicView.previousButton", "previous", "icon_rdPrevious"),
        panelKey("playControlBasicView.nextButton", "next", "icon_rdNext"),
    };
    d.bindings << cursorPadKeys();
    d.labels = {{QStringLiteral("addSubGroupView.leftAddSubButton"), QStringLiteral("频道")},
                {QStringLiteral("addSubGroupView.rightAddSubButton"), QStringLiteral("音量")}};
    // The direction group's fourth corner button has no binding on this panel, so it is hidden.
    d.hiddenPaths = {QStringLiteral("cursorGroupView.rightBottomButton")};
    d.numberPad = NumberPadKind::Long12;
    d.padPath = QStringLiteral("deviceNumbersView");
    // Each pad key is built from its title twice, so "*" gives PadKey{"*", "*"}.
    for (const QString& title : kPadTitles)
        d.padKeys << PadKey{title, title};
    // Play and pause share one button that switches between the two keys through its selected
    // state.
    d.toggles = {KeyToggle{QStringLiteral("playControlBasicView.playPauseButton"), QStringLiteral("play"),
                           QStringLiteral("pause"), ToggleKind::SelectedState, QStringLiteral("icon_rdPlayPause"), {}}};
    d.tvBinding = topRowTvBinding();
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::DisableWithPlayPause;
    d.titleRows = {topRowPaths()};
    return d;
}
