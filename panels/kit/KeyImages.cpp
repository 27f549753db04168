/*
 * Builds key pictures at the screen's pixel scale: a filled rectangle, a copy clipped to a rounded
 * rectangle, and a disc made from the two. Each image carries its device pixel ratio, so its sizes
 * stay in points.
 */
#include "panels/kit/KeyImages.h"

#include "platform/core/AppInfo.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

QImage getImageWithColor(const QColor& color, const QSizeF& size)
{
    const double scale = AppInfo::instance().screenScale();
    // Pixels round up so the image covers the whole size: 44.5 points at scale 3 is 133.5, giving
    // 134 pixels.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(QPointF(0, 0), size), color);
    return image;
}

QImage maskRoundedImage(const QImage& image, qreal radius)
{
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.setDevicePixelRatio(image.devicePixelRatio());
    rounded.fill(Qt::transparent);
    const QSizeF points = QSizeF(image.size()) / image.devicePixelRatio();
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), points), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QPointF(0, 0), image);
    return rounded;
}

QImage keyDiscImage(const QColor& color, qreal side)
{
    const QImage square = getImageWithColor(color, QSizeF(side, side));
    // The width back in points, which rounding up can make slightly larger than side; half of it
    // lets the rounded corners meet as a disc.
    const qreal width = square.width() / square.devicePixelRatio();
    return maskRoundedImage(square, width * 0.5);
}
