/*
 * Image transforms built from a few primitives. Cropping and resizing return bitmaps with the
 * device pixel ratio reset to 1, so each later step measures in plain pixels.
 * resizedImageWithContentMode picks a ratio and hands the work to resizedImage, and thumbnailImage
 * chains an aspect-fill resize, a centre crop, an optional transparent border and a corner clip. A
 * null or zero-sized input gives a null image rather than failing. rotateImage and imageWithImage
 * work differently: they paint onto a fresh transparent canvas at a chosen scale (the screen
 * scale, or 2).
 */
#include "kit/ImageUtils.h"

#include "kit/KitLog.h"
#include "platform/core/AppInfo.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Drops whatever ratio the source carried, so the result's size in points equals its size in
// pixels.
QImage atScaleOne(QImage image)
{
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

QImage croppedImage(const QImage& image, const QRect& pixels)
{
    if (image.isNull())
        return {};
    // The rectangle is first clipped to the image, so a rectangle that reaches past an edge yields
    // only the overlapping part.
    return atScaleOne(image.copy(pixels.intersected(image.rect())));
}

QImage resizedImage(const QImage& image, const QSizeF& newSize, Qt::TransformationMode quality)
{
    // Fractional sizes round up, so 99.2 × 50.0 becomes 100 × 50 pixels; a side that rounds to
    // zero or below gives a null image.
    const QSize pixels(int(std::ceil(newSize.width())), int(std::ceil(newSize.height())));
    if (image.isNull() || pixels.isEmpty())
        return {};
    return atScaleOne(image.scaled(pixels, Qt::IgnoreAspectRatio, quality));
}

QPixmap pictureFittedTo(const QPixmap& picture, qreal side, Qt::TransformationMode quality)
{
    if (picture.isNull())
        return picture;
    // Works in points: a side of 40 on a picture of ratio 3 targets 120 × 120 pixels, and
    // KeepAspectRatio fits a 300 × 150 picture to 120 × 60, which reads as 40 × 20 points once the
    // ratio is set back.
    const qreal density = picture.devicePixelRatio();
    const int pixels = qRound(side * density);
    QPixmap fitted = picture.scaled(QSize(pixels, pixels), Qt::KeepAspectRatio, quality);
    fitted.setDevicePixelRatio(density);
    return fitted;
}

QImage resizedImageWithContentMode(const QImage& image, ResizeContentMode mode, const QSizeF& bounds,
                                   Qt::TransformationMode quality)
{
    // The zero checks keep the divisions below from dividing by zero.
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return {};
    // Example: a 200 × 100 image in 100 × 100 bounds gives 0.5 and 1, so fit resizes to 100 × 50
    // and fill to 200 × 100.
    const double horizontal = bounds.width() / image.width();
    const double vertical = bounds.height() / image.height();
    double ratio = 0;
    switch (mode) {
    case ResizeContentMode::ScaleAspectFit:
        ratio = std::min(horizontal, vertical);
        break;
    case ResizeContentMode::ScaleAspectFill:
        ratio = std::max(horizontal, vertical);
        break;
    // Any mode without a case here, ScaleToFill included, is logged through lcKit and gives a null
    // image.
    default:
        qCWarning(lcKit).noquote() << QStringLiteral("Unsupported content mode: %1").arg(static_cast<long>(mode));
        return {};
    }
    // The size passed on is in pixels, so the image's own ratio plays no part in the result.
    return resizedImage(image, QSizeF(image.size()) * ratio, quality);
}

QImage thumbnailImage(const QImage& image, int side, int borderSize, int cornerRadius, Qt::TransformationMode quality)
{
    const QImage filled = resizedImageWithContentMode(image, ResizeContentMode::ScaleAspectFill, QSizeF(side, side), quality);
    if (filled.isNull())
        return {};
    // After fill, one side equals `side` and the other is at least that, so this offset centres
    // the square. Example: 150 × 100 at side 100 gives x = 25, y = 0. Rounding absorbs the extra
    // pixel that ceil can add.
    const QRect centre(int(std::round((filled.width() - side) / 2.0)), int(std::round((filled.height() - side) / 2.0)),
                       side, side);
    QImage square = croppedImage(filled, centre);
    // The border grows the square to side + 2 × borderSize pixels. The corner clip is then inset
    // by the same amount, so the clip traces the original square.
    if (borderSize != 0)
        square = transparentBorderImage(square, borderSize);
    return roundedCornerImage(square, cornerRadius, borderSize);
}

QImage imageWithImage(const QImage& image, float width)
{
    if (image.isNull() || image.width() == 0)
        return {};
    // The height keeps the image's proportions; width 100 on a 400 × 300 image gives 100 × 75
    // points, which is 200 × 150 pixels.
    const QSizeF points(width, width * double(image.height()) / image.width());
    const QSize pixels = (points * 2.0).toSize();
    if (pixels.isEmpty())
        return {};
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(2.0);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter follows the canvas's ratio of 2, so the target rectangle is given in points.
    painter.drawImage(QRectF(QPointF(0, 0), points), image);
    return out;
}

QImage scaleImage(const QImage& image, const QSize& size)
{
    if (image.isNull())
        return {};
    // Offsets clamp at 0 when the requested size is larger than the image, and the crop then clips
    // the rectangle to the image, so the result can be smaller than `size`.
    const int x = std::max(0, (image.width() - size.width()) / 2);
    const int y = std::max(0, (image.height() - size.height()) / 2);
    return croppedImage(image, QRect(QPoint(x, y), size));
}

QImage rotateImage(const QImage& image, float degrees)
{
    if (image.isNull())
        return {};
    const double scale = AppInfo::instance().screenScale();
    // The side is the larger dimension in points; a ratio of 0 or below counts as 1.
    const double side = std::max(image.width(), image.height()) / (image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0);
    // The canvas holds side × screen scale pixels. A 100 × 100 image turned 45° spans about 141
    // points, so its corners fall outside the canvas.
    QImage out((QSizeF(side, side) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the canvas centre makes the rotation turn about that point; the image
    // is then drawn centred on the origin.
    painter.translate(side / 2, side / 2);
    painter.rotate(degrees);
    const QSizeF points = QSizeF(image.size()) / (image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0);
    painter.drawImage(QRectF(QPointF(-points.width() / 2, -points.height() / 2), points), image);
    return out;
}

bool hasAlpha(const QImage& image)
{
    return image.hasAlphaChannel();
}

QImage imageWithAlpha(const QImage& image)
{
    // A null image, or one that already has alpha, comes back unchanged, so no conversion is made.
    if (image.isNull() || hasAlpha(image))
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage transparentBorderImage(const QImage& image, int borderSize)
{
    if (image.isNull())
        return {};
    const QImage source = imageWithAlpha(image);
    QImage out(source.width() + 2 * borderSize, source.height() + 2 * borderSize, QImage::Format_ARGB32_Premultiplied);
    // A size that cannot be allocated, such as one made negative by a border below minus half the
    // image, gives a null image.
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // Reset to ratio 1 so the source lands pixel for pixel at the border offset; a source of ratio
    // 2 would otherwise draw at half size.
    painter.drawImage(QPoint(borderSize, borderSize), atScaleOne(source));
    return out;
}

QImage roundedCornerImage(const QImage& image, int cornerSize, int borderSize)
{
    if (image.isNull())
        return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The clip is inset by the border on each side; a border of 0 clips to the whole image, and a
    // cornerSize of 0 or below gives square corners.
    const QRectF inner = QRectF(out.rect()).adjusted(borderSize, borderSize, -borderSize, -borderSize);
    if (cornerSize > 0)
        clip.addRoundedRect(inner, cornerSize, cornerSize);
    else
        clip.addRect(inner);
    painter.setClipPath(clip);
    // Pixels outside the clip keep the transparent fill.
    painter.drawImage(QPoint(0, 0), atScaleOne(imageWithAlpha(image)));
    return out;
}
