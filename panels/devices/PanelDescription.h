#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One key button of a panel: where the widget sits (a path of view names from the panel's key
// area, e.g. "cursorGroupView.cursorView.upButton"), the key it sends and how it looks. Empty
// images and titles leave the widget's own look. With titleUnderImage the title stands under the
// image, 4 points apart on a 320-point screen.
struct PanelKeyBinding {
    QString path;
    QString key;
    QString image;
    QString highlightedImage;
    QString title;
    bool titleUnderImage = false;
};

// A key button whose picture is the same in both states; empty texts keep the widget's own look.
[[nodiscard]] inline PanelKeyBinding panelKey(const QString& path, const char* keyName, const char* image = "",
                                              const char* title = "", bool titleUnderImage = false)
{
    const QString picture = QString::fromLatin1(image);
    return PanelKeyBinding{path, QString::fromLatin1(keyName), picture, picture, QString::fromUtf8(title), titleUnderImage};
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
    bool titleUnderImage = false;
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
