/*
 * Looks up named images and builds small images in memory, measured in points. pointSize turns
 * pixels into points through devicePixelRatio. canvas makes a transparent premultiplied image of a
 * point size at the screen scale. The sized colour image and the tint are drawn onto such a
 * canvas, so a size that rounds to nothing gives a null image.
 */
#include "engine/screens/CXImageUtils.h"

#include "platform/core/AppInfo.h"
#include "platform/image/ImageNamed.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QSizeF pointSize(const QImage& image)
{
    // A ratio of 0 or less counts as 1, so there is no division by zero. For example, 200×100
    // pixels at ratio 2 are 100×50 points.
    const double scale = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return QSizeF(image.size()) / scale;
}

// A transparent canvas of the size in points at screen scale.
QImage canvas(const QSizeF& points)
{
    const double scale = AppInfo::instance().screenScale();
    // For example, 30×20 points at scale 3 give 90×60 pixels; toSize rounds any fraction.
    const QSize pixels = (points * scale).toSize();
    // Empty when a side rounds to 0 or below; callers check for the null image returned here.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage cx_imageNamed(const QString& name)
{
    return imageNamed(name);
}

QImage cx_resizedImage(const QImage& image)
{
    QImage copy = image;
    // Only the ratio changes, not the pixels: a 60×60 icon then counts as 30×30 points.
    copy.setDevicePixelRatio(2.0);
    return copy;
}

QImage cx_imageWithColor(const QColor& color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QImage cx_imageWithColor(const QColor& color, const QSizeF& size, double radius)
{
    QImage image = canvas(size);
    if (image.isNull())
        return image;
    if (radius <= 0) {
        image.fill(color);
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The rectangle is in points; the painter maps it to pixels through the canvas's
    // devicePixelRatio.
    path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.fillPath(path, color);
    return image;
}

QImage cx_imageWithTint(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return {};
    const QSizeF points = pointSize(image);
    QImage tinted = canvas(points);
    if (tinted.isNull())
        return tinted;
    QPainter painter(&tinted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into the point-sized rect rescales the source to the screen scale, smoothed.
    painter.drawImage(QRectF(QPointF(0, 0), points), image);
    // Paint the tint only where the picture is, over what it shows there.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), points), color);
    return tinted;
}
