#pragma once

#include "engine/screens/CXImageUtils.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

// The application's picture helpers. An image's devicePixelRatio is its scale.

// The image's shape in the tint colour (as cx_imageWithTint).
[[nodiscard]] inline QImage imageWithTint(const QImage& image, const QColor& color)
{
    return cx_imageWithTint(image, color);
}

// How resizedImageWithContentMode fits an image into bounds.
enum class ResizeContentMode { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2 };

// The part of the bitmap inside the rectangle (pixels), at scale 1.
[[nodiscard]] QImage croppedImage(const QImage& image, const QRect& pixels);
// The bitmap redrawn at the new size in pixels (rounded outwards), at scale 1.
[[nodiscard]] QImage resizedImage(const QImage& image, const QSizeF& newSize,
                                  Qt::TransformationMode quality = Qt::SmoothTransformation);
// Resized by the smaller (aspect fit) or larger (aspect fill) ratio of bounds to image; any other
// mode is refused with a null image and the message "Unsupported content mode: <n>".
[[nodiscard]] QImage resizedImageWithContentMode(const QImage& image, ResizeContentMode mode, const QSizeF& bounds,
                                                 Qt::TransformationMode quality = Qt::SmoothTransformation);
// The picture fitted into a square of `side` points (keeping its shape, larger or smaller) at its
// own pixel ratio, so that it shows that many points whatever the screen's scale.
[[nodiscard]] QPixmap pictureFittedTo(const QPixmap& picture, qreal side,
                                      Qt::TransformationMode quality = Qt::SmoothTransformation);
// A square thumbnail: filled to the side, centre cut out, a transparent border of borderSize
// when not 0, corners rounded with cornerRadius.
[[nodiscard]] QImage thumbnailImage(const QImage& image, int side, int borderSize, int cornerRadius,
                                    Qt::TransformationMode quality = Qt::SmoothTransformation);
// Drawn at the width (points) with the proportional height, at scale 2.
[[nodiscard]] QImage imageWithImage(const QImage& image, float width);
// The centred part of that size (pixels) of the bitmap, not scaled.
[[nodiscard]] QImage scaleImage(const QImage& image, const QSize& size);
// A square of the larger side, at screen scale, with the image turned by the angle about its centre.
[[nodiscard]] QImage rotateImage(const QImage& image, float degrees);
// Whether the bitmap stores an alpha channel.
[[nodiscard]] bool hasAlpha(const QImage& image);
// The image itself when it has alpha, else a copy with an alpha channel.
[[nodiscard]] QImage imageWithAlpha(const QImage& image);
// The image enlarged by borderSize pixels on each side, the border fully transparent.
[[nodiscard]] QImage transparentBorderImage(const QImage& image, int borderSize);
// The image clipped to a rectangle inset by borderSize with corners of cornerSize.
[[nodiscard]] QImage roundedCornerImage(const QImage& image, int cornerSize, int borderSize);
