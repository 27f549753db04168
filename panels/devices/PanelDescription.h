#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One key button of a panel: where the widget sits (a path of view names from the panel's key
// area, e.g. "cursorGroupView.cursorView.upButton"), the key it sends and how it looks. Empty
// images and titles leave the widget's own look.
struct PanelKeyBinding {
    QString path;
    QString key;
    QString image;
    QString highlightedImage;
    QString title;
};

// How a panel treats the remote's keys outside its main keys.
enum class OtherKeysMode {
    Grid, // gathered into the extra keys grid under the key area
    None, // the panel offers no other keys
};

// What the binding does with a button whose key the remote lacks.
enum class BindingRule {
    Disable, // the button stays visible, disabled
    Hide,    // the button is hidden (and disabled)
};

// A key panel as plain data: the base runs it (main keys, key table, other keys, binding) and
// the panel class adds only the layout of its widgets.
struct PanelDescription {
    QStringList mainKeys;
    QList<PanelKeyBinding> bindings;
    QStringList hiddenPaths;
    OtherKeysMode otherKeys = OtherKeysMode::Grid;
    BindingRule bindingRule = BindingRule::Disable;
};
