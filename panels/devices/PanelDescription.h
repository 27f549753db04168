#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where a key's title stands against its image.
enum class TitlePlacement {
    ButtonsOwn, // where the button itself puts it
    UnderImage, // under the image, 4 points apart on a 320-point screen; shrinks to fit the key
};

// One key button of a panel: where the widget sits (a path of view names from the panel's key
// area, e.g. "cursorGroupView.cursorView.upButton"), the key it sends and how it looks. Empty
// images and titles leave the widget's own look.
struct PanelKeyBinding {
    QString path;
    QString key;
    QString image;
    QString highlightedImage;
    QString title;
    TitlePlacement titlePlacement = TitlePlacement::ButtonsOwn;
};

// A key button whose picture is the same in both states; empty texts keep the widget's own look.
[[nodiscard]] inline PanelKeyBinding panelKey(const QString& path, const char* keyName, const char* image = "",
                                              const char* title = "",
                                              TitlePlacement placement = TitlePlacement::ButtonsOwn)
{
    const QString picture = QString::fromLatin1(image);
    return PanelKeyBinding{path, QString::fromLatin1(keyName), picture, picture, QString::fromUtf8(title), placement};
}

// A text a panel puts into its key area: a rocker's caption (the path names the rocker) or a
// label's text.
struct PanelLabel {
    QString path;
    QString text;
};

// How a panel treats the remote's keys outside its main keys.
enum class OtherKeysMode {
    Grid,           // gathered into the extra keys grid; the content grows by the grid's height
    GridFixedHeight, // gathered into the grid; the content keeps its height
    Sweeper,        // every other row, "_r" alternates included, as separate keys; the main keys
                    // are not extended and the content ends with the grid
    None,           // the panel offers no other keys
};

// What the binding does with a button whose key the remote lacks.
enum class BindingRule {
    Disable,              // the button stays visible, disabled
    DisableWithPlayPause, // as Disable; the play/pause toggle is disabled when both its keys are missing
    Hide,                 // the button is hidden (and disabled)
    HideWithRocker,       // as Hide; a missing rocker key hides the whole rocker (rockerPath)
};

// The key groups panels stack down their key area (PanelGroupStack), each under its outlet
// name and at its height on every panel that has it.
enum class KeyGroup {
    Top,         // "topButtonGroupView": three keys in a row
    AddSub,      // "addSubGroupView": two rockers, two keys between them
    Volume,      // "volGroupView": a volume rocker between two keys
    LoneRocker,  // "addSubGroupView": one rocker at its own size, centred in its row
    Cursor,      // "cursorGroupView": the direction pad, a key at each corner
    PlayBasic,   // "playControlBasicView": previous, play/pause, next
    PlayControl, // "rdPlayControlGroupView": the basic row, and previous, rewind, forward, next
    LightTop,    // "lightTopButtonGroup": mode, the two timers, multicolour
    Light,       // "singleAddSubGroupView": the brightness rocker between on and off
};

// The twelve-key pads panels build in code into the view at padPath.
enum class NumberPadKind {
    None,
    Round12, // round keys, side W x 0.2, rows side + 10 apart, 42 points from the edges
    Long12,  // long keys, W x 94 / 375 by that x 106 / 188, rows height + 6 apart, 26 from the edges;
             // built only while the pad view is empty
};

// One pad key: its title, the key it sends and its font size on a 414-point screen.
struct PadKey {
    QString title;
    QString key;
    qreal fontSize = 36;
};

// Two keys on one button, outside the key table: the handler looks the code up and sends it
// through the base, so the toggle flag applies.
enum class ToggleKind {
    SelectedState, // firstKey while the button is not selected, secondKey while it is; either
                   // falls back to the other; the selected state flips after each press
    PowerFlag,     // firstKey ("power") while off; secondKey ("poweroff") while on, falling back
                   // to firstKey; an in-memory flag, off when the panel is made, flips each press
};

struct KeyToggle {
    QString path;
    QString firstKey;
    QString secondKey;
    ToggleKind kind = ToggleKind::SelectedState;
    QString image;
    QString title;
    TitlePlacement titlePlacement = TitlePlacement::ButtonsOwn;
};

// A fixed row of function keys laid out by the grid at path in its second form; each returned
// button is tied to the key at the same position and the keys join the main keys.
struct FunctionRow {
    QString path;
    QStringList keys;
    QStringList names;
    int columns = 3;
};

// The TV power and TV input keys bound from one of the user's TV remotes; the overlay that
// chooses the TV opens under the view at anchorPath. Empty paths: the panel has no binding keys.
struct TvBindingKeys {
    QString powerPath;
    QString sourcePath;
    QString anchorPath;
    QString powerImage;
    QString powerTitle;
    QString sourceImage;
    QString sourceTitle;
};

// A key panel as plain data: the base runs it (main keys, key table, number pad, function rows,
// toggles, TV binding keys, other keys, binding) and the panel class adds only the layout of its
// widgets.
struct PanelDescription {
    // The groups stacked down the key area, top first; the number pad's view follows them.
    QList<KeyGroup> groups;
    QStringList mainKeys;
    QList<PanelKeyBinding> bindings;
    QList<PanelLabel> labels;
    QStringList hiddenPaths;
    OtherKeysMode otherKeys = OtherKeysMode::Grid;
    BindingRule bindingRule = BindingRule::Disable;
    // The rocker hidden as a whole by HideWithRocker, and the keys of its two halves.
    QString rockerPath;
    QStringList rockerKeys;
    NumberPadKind numberPad = NumberPadKind::None;
    QString padPath;
    QList<PadKey> padKeys;
    QList<KeyToggle> toggles;
    QList<FunctionRow> functionRows;
    TvBindingKeys tvBinding;
    // Rows of keys (paths) whose titles share one size, the largest that fits every key of the
    // row; set once every key of the panel has its title.
    QList<QStringList> titleRows;
};

// The three keys of a panel's top row.
[[nodiscard]] inline QStringList topRowPaths()
{
    return {QStringLiteral("topButtonGroupView.leftButton"), QStringLiteral("topButtonGroupView.middleButton"),
            QStringLiteral("topButtonGroupView.rightButton")};
}

// The direction pad of the cursor group: its centre sends `centreKey` (with `centreImage`, or
// the pad's own look), the four arrows send their directions.
[[nodiscard]] inline QList<PanelKeyBinding> cursorPadKeys(const char* centreKey = "ok", const char* centreImage = "")
{
    const QString pad = QStringLiteral("cursorGroupView.cursorView.");
    return {panelKey(pad + QStringLiteral("okButton"), centreKey, centreImage),
            panelKey(pad + QStringLiteral("upButton"), "up"),
            panelKey(pad + QStringLiteral("downButton"), "down"),
            panelKey(pad + QStringLiteral("leftButton"), "left"),
            panelKey(pad + QStringLiteral("rightButton"), "right")};
}

// The volume group's keys: the rocker's two, open/close ("switch") on its left and mute on its
// right.
[[nodiscard]] inline QList<PanelKeyBinding> volumeGroupKeys()
{
    return {panelKey(QStringLiteral("volGroupView.volAddSubButton.addButton"), "vol+"),
            panelKey(QStringLiteral("volGroupView.volAddSubButton.subButton"), "vol-"),
            panelKey(QStringLiteral("volGroupView.leftButton"), "switch", "icon_opening_contract"),
            panelKey(QStringLiteral("volGroupView.rightButton"), "mute", "icon_rdMute")};
}

// The TV power and TV input keys in the middle and on the right of the top row, the chooser
// opening under that row: the box panels' binding keys.
[[nodiscard]] inline TvBindingKeys topRowTvBinding()
{
    return TvBindingKeys{QStringLiteral("topButtonGroupView.middleButton"),
                         QStringLiteral("topButtonGroupView.rightButton"),
                         QStringLiteral("topButtonGroupView"),
                         QStringLiteral("icon_rdPower"),
                         QStringLiteral("电视机开关"),
                         QStringLiteral("icon_rdSource"),
                         QStringLiteral("输入选择")};
}
