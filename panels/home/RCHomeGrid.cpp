/*
 * Turns a screen's size into the home grid's geometry. Values drawn at design size are scaled to
 * the screen width through ScreenMetrics, each against one of three design widths. A cell's side
 * is what two columns leave after both margins and the gap, and its height keeps the design's
 * proportion. itemSizeForScreen and sectionInsetForScreen combine these for the collection view.
 */
#include "panels/home/RCHomeGrid.h"

#include "kit/ScreenMetrics.h"

#include <cmath>

namespace {

constexpr qreal kMarginDesign = 20;
constexpr qreal kItemWidthDesign = 183;
constexpr qreal kItemHeightDesign = 121;
constexpr qreal kLoneTopDesign = 110;
constexpr qreal kLoneTopDesignHeight = 737;
constexpr qreal kCornerDesign = 4;
constexpr qreal kAdHeightDesign = 64;

} // namespace

qreal RCHomeGrid::gridMargin(qreal screenWidth)
{
    return ScreenMetrics::scaled(kMarginDesign, screenWidth, ScreenMetrics::kWideDesignWidth);
}

qreal RCHomeGrid::itemSide(qreal screenWidth)
{
    // The side is rounded up to a whole point through float. If the margin came to 20 on a
    // 375-point screen, (375 − 40 − 10) / 2 = 162.5 gives 163, so a full row takes 376 points.
    return std::ceil(float((screenWidth - 2 * gridMargin(screenWidth) - kItemGap) / 2));
}

qreal RCHomeGrid::itemHeight(qreal screenWidth)
{
    return itemSide(screenWidth) * kItemHeightDesign / kItemWidthDesign;
}

qreal RCHomeGrid::loneItemTop(qreal screenHeight)
{
    return screenHeight * kLoneTopDesign / kLoneTopDesignHeight;
}

qreal RCHomeGrid::cornerRadius(qreal screenWidth)
{
    return ScreenMetrics::scaled(kCornerDesign, screenWidth, ScreenMetrics::kNarrowDesignWidth);
}

qreal RCHomeGrid::advertHeight(qreal screenWidth)
{
    return ScreenMetrics::scaled(kAdHeightDesign, screenWidth, ScreenMetrics::kPanelDesignWidth);
}

QSizeF RCHomeGrid::itemSizeForScreen(const QSizeF& screen)
{
    return QSizeF(itemSide(screen.width()), itemHeight(screen.width()));
}

EdgeInsets RCHomeGrid::sectionInsetForScreen(const QSizeF& screen, bool hasRemotes)
{
    const qreal w = screen.width();
    if (hasRemotes)
        return EdgeInsets{gridMargin(w), gridMargin(w), gridMargin(w), gridMargin(w)};
    // With no remotes, the lone add cell is centred across the width.
    const qreal side = (w - itemSide(w)) / 2;
    return EdgeInsets{loneItemTop(screen.height()), side, 0, side};
}
