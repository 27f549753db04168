#include "platform/ui/ImageView.h"

#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"

#include <QPainter>
#include <QPixmapCache>
#include <QPointer>

ImageView::ImageView(const QRectF& frame)
    : View(frame)
{
}

ImageView::ImageView(const QPixmap& image)
    : View(QRectF(QPointF(0, 0), pointSize(image)))
    , m_image(image)
{
}

QPixmap ImageView::imageNamed(const QString& name)
{
    const QImage image = ::imageNamed(name);
    if (image.isNull())
        return {};
    // The picture cache hands out one shared image per file while it keeps it, so its key
    // names that image: every view asking for it shares one pixmap (a card of a scrolling grid
    // asks for its placeholder each time it is filled), where a conversion copied the pixels.
    const QString key = QStringLiteral("corvex:named|%1").arg(image.cacheKey());
    QPixmap shared;
    if (QPixmapCache::find(key, &shared))
        return shared;
    shared = QPixmap::fromImage(image);
    QPixmapCache::insert(key, shared);
    return shared;
}

QPixmap ImageView::imageNamed(const QString& name, const QSizeF& points, qreal devicePixelRatio)
{
    const QImage image = ::imageNamed(name, (points * devicePixelRatio).toSize(), devicePixelRatio);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QSizeF ImageView::pointSize(const QPixmap& image)
{
    if (image.isNull())
        return {};
    return image.deviceIndependentSize();
}

void ImageView::setImage(const QPixmap& image)
{
    m_image = image;
    m_name.clear();
    update();
}

void ImageView::setHighlightedImage(const QPixmap& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setImageNamed(const QString& name)
{
    m_image = imageNamed(name);
    m_name = name;
    update();
}

void ImageView::setImageWithUrl(const QUrl& url, const QPixmap& placeholder, std::function<void(const QPixmap&)> completion)
{
    m_url = url;
    setImage(placeholder);
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (!loader || !url.isValid() || url.isEmpty())
        return;
    QPointer<ImageView> self(this);
    loader->loadImage(url, this, [self, url, completion](const QImage& image) {
        if (!self || self->m_url != url)
            return;
        // The placeholder stays on a failed load; the completion hears of the failure (a null
        // picture), never the placeholder as if it had been downloaded.
        const QPixmap downloaded = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
        if (!downloaded.isNull())
            self->setImage(downloaded);
        if (completion)
            completion(downloaded);
    });
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const
{
    return pointSize(m_image);
}

void ImageView::drawImage(QPainter& painter, const QRectF& rect, const QPixmap& image, ContentMode mode)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QSizeF size = pointSize(image);
    QRectF target = rect;
    switch (mode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const QSizeF scaled = size.scaled(rect.size(), mode == ContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                                          : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(0, 0), scaled);
        target.moveCenter(rect.center());
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(rect.center());
        break;
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.restore();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    const QPixmap& shown = (m_highlighted && !m_highlightedImage.isNull()) ? m_highlightedImage : m_image;
    drawImage(painter, QRectF(QPointF(0, 0), frame().size()), shown, m_mode);
}
