#pragma once

#include <QSizeF>

#include <optional>

class NavigationBar;

// A per-bar switch that keeps a navigation bar 64 points high while the status bar is hidden
// (the height it has with the status bar shown). Stored on the bar under "FixedNavigationBarSize";
// a bar never set reads false.
[[nodiscard]] bool fixedHeightWhenStatusBarHidden(const NavigationBar* bar);
void setFixedHeightWhenStatusBarHidden(NavigationBar* bar, bool fixed);

// The size rule: with the status bar hidden, a system of version 7.0 or later and the switch
// on, the bar's own width and 64; otherwise no answer (the platform's own size).
[[nodiscard]] std::optional<QSizeF> sizeThatFits_FixedHeightWhenStatusBarHidden(const NavigationBar* bar,
                                                                              const QSizeF& proposed);

// Puts the rule in place for every navigation bar (done once at start-up).
void installFixedHeightWhenStatusBarHidden();
