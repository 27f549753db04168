#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

// A new image of the given size in points, at the screen's scale, not opaque, filled with the
// colour (its alpha included).
[[nodiscard]] QImage getImageWithColor(const QColor& color, const QSizeF& size);
// A new image of the same size and scale as the given one, its corners cut round with the radius
// in points; outside the rounded rectangle it is transparent.
[[nodiscard]] QImage maskRoundedImage(const QImage& image, qreal radius);
// A disc of diameter side in the colour: the two operations above, radius half the width.
[[nodiscard]] QImage keyDiscImage(const QColor& color, qreal side);
