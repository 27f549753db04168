/*
 * Maps point geometry onto device pixels. Rectangles are rounded edge by edge, and fonts have
 * their pixel or point size scaled.
 */
#include "platform/ui/PixelGrid.h"

#include <algorithm>
#include <cmath>

QRect PixelGrid::pixelsOf(const QRectF& frame, qreal scale, const QPointF& origin)
{
    // The edges are rounded, not the width. At scale 1.5, frames 0–10.3 and 10.3–20 become 0–15
    // and 15–30, so they still meet at pixel 15.
    const long left = std::lround(origin.x() + frame.left() * scale);
    const long top = std::lround(origin.y() + frame.top() * scale);
    const long right = std::lround(origin.x() + frame.right() * scale);
    const long bottom = std::lround(origin.y() + frame.bottom() * scale);
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

QFont PixelGrid::fontAt(const QFont& font, qreal scale)
{
    if (scale == 1.0)
        return font;
    QFont scaled(font);
    // A pixel-sized font never drops below 1 pixel; a point-sized one keeps its scaled point size
    // unrounded.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}
