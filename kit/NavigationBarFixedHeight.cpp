/*
 * Keeps the per-bar switch as a dynamic property on the bar and installs one size rule in
 * NavigationBar's registry. On each sizing pass the rule checks the switch, whether the status bar
 * is hidden and the system version, and it answers only when all three hold.
 */
#include "kit/NavigationBarFixedHeight.h"

#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"

#include <QVariant>
#include <QVersionNumber>

namespace {

constexpr auto kFixedSizeKey = "FixedNavigationBarSize";
constexpr qreal kFixedHeight = ScreenMetrics::kTopBarHeight;

} // namespace

bool fixedHeightWhenStatusBarHidden(const NavigationBar* bar)
{
    return bar && bar->property(kFixedSizeKey).toBool();
}

void setFixedHeightWhenStatusBarHidden(NavigationBar* bar, bool fixed)
{
    if (bar)
        bar->setProperty(kFixedSizeKey, fixed);
}

std::optional<QSizeF> sizeThatFits_FixedHeightWhenStatusBarHidden(const NavigationBar* bar, const QSizeF&)
{
    // Versions compare numerically, so "10.3" counts as 7.0 or later; a string that does not parse
    // gives an empty version, which sorts below 7.0.
    const bool modernSystem = QVersionNumber::fromString(AppInfo::instance().systemVersion())
                              >= QVersionNumber(7, 0);
    if (Application::shared().isStatusBarHidden() && modernSystem && fixedHeightWhenStatusBarHidden(bar))
        return QSizeF(bar->frame().width(), kFixedHeight);
    return std::nullopt;
}

void installFixedHeightWhenStatusBarHidden()
{
    NavigationBar::SizeRuleRegistry::current() = &sizeThatFits_FixedHeightWhenStatusBarHidden;
}
