#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QRectF;
class QSize;

// Paints a view's box: its background colour, round corners and border.
class BoxPainter final {
public:
    // Paints `rect` the way a view of that rectangle paints its background.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, qreal borderWidth,
                      qreal cornerRadius);
    // Paints, at the painter's origin, the very pixels a view of `size` (whole points, as views
    // are placed) with that background colour and corner radius and no border paints: for a
    // view that draws a small coloured shape of its own rather than holding a subview for it.
    static void paintFilled(QPainter& painter, const QSize& size, const QColor& fill, qreal cornerRadius);
};
