#pragma once

#include <QRectF>
#include <QtGlobal>

// Distances from the four edges of a rectangle, in points (content, title and image insets).
struct EdgeInsets {
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The rectangle shrunk by the insets (negative insets grow it).
[[nodiscard]] inline QRectF insetRect(const QRectF& rect, const EdgeInsets& insets)
{
    return QRectF(rect.x() + insets.left, rect.y() + insets.top, rect.width() - insets.left - insets.right,
                  rect.height() - insets.top - insets.bottom);
}
