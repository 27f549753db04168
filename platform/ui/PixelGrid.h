#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>

// Where the layout's points land on a window's pixels at a scale (pixels a point) from an origin:
// rectangles with their edges rounded, so that views meeting in points meet in pixels too, and
// fonts sized for a plain widget drawn at that scale.
class PixelGrid final {
public:
    PixelGrid() = delete;

    [[nodiscard]] static QRect pixelsOf(const QRectF& frame, qreal scale, const QPointF& origin);
    [[nodiscard]] static QFont fontAt(const QFont& font, qreal scale);
};
