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
    // Titles on the app's bright button fills (the light blue of "next", the orange of about
    // and login): white on them is 2.3 to 2.5 : 1, this dark ink 6 : 1 and more.
    [[nodiscard]] static QColor titleOnBrightFill() { return QColor(40, 44, 60); }
    // Secondary text (times, sources, hints) on white and on the light greys of lists: at
    // least 4.5 : 1 on both, where the usual light greys gave 2.3 to 4.4 : 1.
    [[nodiscard]] static QColor secondaryText() { return QColor(100, 100, 100); }
    // Secondary text on the app's dark blue ground: white at 80 % (at 60 % it faded to
    // about 4 : 1 where the ground is lightest).
    [[nodiscard]] static QColor secondaryTextOnGround() { return QColor(255, 255, 255, 204); }
};
