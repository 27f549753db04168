#pragma once

#include <QColor>

// The platform's own colours for controls and bars. The tint is a darker blue than the phone's
// usual one: text in it stays readable (at least 4.5 : 1) on white and on the light grey of bars
// and grouped tables.
struct SystemColors final {
    [[nodiscard]] static QColor tint() { return QColor(0, 100, 214); }
    // Titles of the tabs not chosen, on the light grey of the tab bar.
    [[nodiscard]] static QColor unselectedTabTitle() { return QColor(108, 108, 112); }
    // A destructive choice (delete, leave).
    [[nodiscard]] static QColor destructive() { return QColor(215, 0, 21); }
};
