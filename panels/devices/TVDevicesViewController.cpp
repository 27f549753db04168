/*
 * Builds the panel description for TV remotes, which the base sub-device view is given when the
 * panel is built. The description lists the three key groups and the main keys. It binds control
 * paths to keys, with their images and titles, and labels the two rockers. It hides two cursor
 * buttons and sets up a round twelve-key number pad.
 */
#include "panels/devices/TVDevicesViewController.h"

namespace {

constexpr qreal kInfoFontSize = 20;
constexpr qreal kDashFontSize = 32;

// The pad's twelve keys in the order they fill the round pad: 1 to 9, then "-/--", 0 and the info
// key. Each key has a title and the key it sends. Only the dash and info keys set their own font
// size.
QList<PadKey> padKeys()
{
    QList<PadKey> keys;
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
        keys << PadKey{QString::fromLatin1(digit), QString::fromLatin1(digit)};
    // The three-character dash title gets the larger size, 32.
    keys << PadKey{QStringLiteral("-/--"), QStringLiteral("-/--"), kDashFontSize};
    keys << PadKey{QStringLiteral("0"), QStringLiteral("0")};
    // The only key whose title differs from the key it sends: "信息" sends "info", drawn at size 20.
    keys << PadKey{QStringLiteral("信息"), QStringLiteral("info"), kInfoFontSize};
    return keys;
}

} // namespace

// The base view receives the whole description when it is constructed, so the layout comes from a
// fresh description for each panel.
TVDevicesViewController::TVDevicesViewController(QObject* parent)
    : BaseSubDeviceView(panelDescription(), parent)
{
}

PanelDescription TVDevicesViewController::panelDescription()
{
    PanelDescription d;
    d.groups = {KeyGroup::Top, KeyGroup::AddSub, KeyGroup::Cursor};
    d.mainKeys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "-/--", "0", "back", "vol+", "vol-", "ch+",
                  "ch-", "mute", "power", "signal", "boot", "menu", "up", "down", "left", "right", "ok"};
    d.bindings = {
        panelKey("topButtonGroupView.leftButton", "power", "icon_rdPower", "电源开关", TitlePlacement::UnderImage),
        panelKey("topButtonGroupView.middleButton", "signal", "icon_rdSource", "输入选择", TitlePlacement::UnderImage),
        panelKey("topButtonGroupView.rightButton", "boot", "icon_rdHome", "主页", TitlePlacement::UnderImage),
        panelKey("addSubGroupView.leftAddSubButton.addButton", "ch+"),
        panelKey("addSubGroupView.leftAddSubButton.subButton", "ch-"),
        panelKey("addSubGroupView.rightAddSubButton.addButton", "vol+"),
        panelKey("addSubGroupView.rightAddSubButton.subButton", "vol-"),
        panelKey("addSubGroupView.middleTopButton", "mute", "icon_rdMute"),
        // "退出" stands for the normal and the pressed state alike.
        panelKey("addSubGroupView.middleBottomButton", "exit", "", "退出"),
        panelKey("cursorGroupView.leftTopButton", "menu", "icon_rdMenu"),
        panelKey("cursorGroupView.rightTopButton", "back", "icon_rdBack"),
    };
    // The direction pad's bindings are appended after the explicit ones, so the list above comes
    // first.
    d.bindings << cursorPadKeys();
    d.labels = {{QStringLiteral("addSubGroupView.leftAddSubButton"), QStringLiteral("频道")},
                {QStringLiteral("addSubGroupView.rightAddSubButton"), QStringLiteral("音量")}};
    // Above, only the cursor group's top corners are bound (menu and back); its two bottom corners
    // are hidden.
    d.hiddenPaths = {QStringLiteral("cursorGroupView.leftBottomButton"), QStringLiteral("cursorGroupView.rightBottomButton")};
    d.numberPad = NumberPadKind::Round12;
    d.padPath = QStringLiteral("deviceNumberView");
    d.padKeys = padKeys();
    d.otherKeys = OtherKeysMode::Grid;
    d.bindingRule = BindingRule::Disable;
    d.titleRows = {topRowPaths()};
    return d;
}
