#pragma once

#include <QJsonArray>

class QWidget;

// What a window shows, listed as someone reading the screen would: every visible view that has
// a name or shows a text (a label, a button's title, a field's text), with its class and the part
// of it that lies inside the window and inside every view around it, in the window's pixels on
// the screen (a desktop scaled by QT_SCALE_FACTOR has more of them than Qt's own units). The
// list runs in painting order, so of two entries covering the same place the later one is on top.
// For tools that look at the running app from outside (see WindowSnapshotter).
class ViewDescription final {
public:
    ViewDescription() = delete;

    // Entries {"class", "name", "text", "x", "y", "w", "h"}, "enabled": false for a disabled
    // control and "moving": true for a view still on its way to its place (its frame or one
    // around it animated, a list around it gliding): a tool that clicks waits for it to rest.
    // Empty name and text are left out.
    [[nodiscard]] static QJsonArray describe(const QWidget* window);
    // What a view shows as text: a label's text, a button's title, a field's text.
    [[nodiscard]] static QString textOf(const QWidget* view);
};
