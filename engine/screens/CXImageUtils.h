#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

// Images of the engine and the remote screens. An image's devicePixelRatio is its scale, so
// its size in points is size() / devicePixelRatio(); "screen scale" is AppInfo's.

// The app's picture of that name (see imageNamed); null when there is none.
[[nodiscard]] QImage cx_imageNamed(const QString& name);
// The same pixels at scale 2: half the pixel size in points (downloaded tab icons).
[[nodiscard]] QImage cx_resizedImage(const QImage& image);
// One pixel (scale 1) of the colour.
[[nodiscard]] QImage cx_imageWithColor(const QColor& color);
// An image of the size in points at screen scale, filled with the colour: whole when radius is
// 0 or less, else a rounded rectangle with transparent corners.
[[nodiscard]] QImage cx_imageWithColor(const QColor& color, const QSizeF& size, double radius);
// The image's shape in the tint colour (an opaque tint replaces the colours, a translucent one
// is blended over them); what lies outside the shape stays transparent. Same size in points,
// at screen scale.
[[nodiscard]] QImage cx_imageWithTint(const QImage& image, const QColor& color);
