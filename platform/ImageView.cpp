/*
 * Shows a picture in a view. imageNamed finds it among the app's bundled images and loads it at
 * the right pixel density. setImageWithUrl fetches one through the shared ImageUrlLoader.
 * paintEvent draws the normal or highlighted picture according to the content mode. Each setter
 * stores its value and schedules a repaint. Sizes are in points, which is the pixmap's pixel size
 * divided by its device pixel ratio.
 */
#include "platform/ImageView.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include "platform/AppInfo.h"
#include "platform/ImageUrlLoader.h"

namespace {

QPixmap loadFile(const QString& path, qreal scale)
{
    // An SVG is rendered at twice its default size with ratio 2, so it keeps its default point
    // size but draws sharply on dense screens. An invalid file gives a null pixmap.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        const QSize size = renderer.defaultSize();
        QPixmap pixmap(size * 2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(2);
        return pixmap;
    }
    QPixmap pixmap(path);
    // The ratio gives the point size: a 90-pixel-wide @3x file measures 30 points.
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

qreal scaleOfName(const QString& base)
{
    // An @3x or @2x ending on the base name marks a denser picture; any other name counts as 1.
    if (base.endsWith(QLatin1String("@3x")))
        return 3;
    if (base.endsWith(QLatin1String("@2x")))
        return 2;
    return 1;
}

} // namespace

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
    // Empty names and names containing ".." return a null pixmap.
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const AppInfo& info = AppInfo::instance();
    const QFileInfo file(name);
    const QString suffix = file.suffix().toLower();
    const bool hasType = suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("svg")
                         || suffix == QLatin1String("jpeg");
    if (hasType) {
        const QString path = info.pathForResource(QStringLiteral("images/") + name);
        return path.isEmpty() ? QPixmap() : loadFile(path, scaleOfName(file.completeBaseName()));
    }
    static const struct {
        const char* suffix;
        qreal scale;
    } kTries[] = {{".png", 1}, {"@2x.png", 2}, {"@3x.png", 3}, {".svg", 1}, {".jpg", 1}};
    for (const auto& tryIt : kTries) {
        const QString path = info.pathForResource(QStringLiteral("images/") + name + QLatin1String(tryIt.suffix));
        if (!path.isEmpty())
            return loadFile(path, tryIt.scale);
    }
    return {};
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
    // A picture set directly has no name; setImageNamed sets the name after calling imageNamed.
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
    // The placeholder shows at once. It stays when there is no loader or the URL is invalid or
    // empty.
    setImage(placeholder);
    ImageUrlLoader* loader = ImageUrlLoader::shared();
    if (!loader || !url.isValid() || url.isEmpty())
        return;
    // By the time the load finishes, the view may be gone or showing another URL; the guard and
    // the URL check drop such stale results.
    QPointer<ImageView> self(this);
    loader->loadImage(url, this, [self, url, completion](const QImage& image) {
        if (!self || self->m_url != url)
            return;
        // A null image keeps the placeholder, and the completion still runs with whatever is
        // shown.
        if (!image.isNull())
            self->setImage(QPixmap::fromImage(image));
        if (completion)
            completion(self->m_image);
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
        // Fit shrinks the picture to lie inside the rect and fill grows it to cover the rect; both
        // keep the aspect ratio and are centred. A 100x50 picture in a 50x50 rect fits as 50x25
        // and fills as 100x50.
        const QSizeF scaled = size.scaled(rect.size(), mode == ContentMode::ScaleAspectFit ? Qt::KeepAspectRatio
                                                                                          : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(0, 0), scaled);
        target.moveCenter(rect.center());
        break;
    }
    case ContentMode::Center:
        // Center keeps the natural point size, centred, so a large picture overhangs the rect.
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(rect.center());
        break;
    }
    painter.save();
    // The clip cuts off the overhang from fill and centre.
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rect is the whole pixmap in pixels and the target is in points.
    painter.drawPixmap(target, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.restore();
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    // The highlighted picture is shown only while highlighted and when one is set; otherwise the
    // normal one is.
    const QPixmap& shown = (m_highlighted && !m_highlightedImage.isNull()) ? m_highlightedImage : m_image;
    drawImage(painter, QRectF(QPointF(0, 0), frame().size()), shown, m_mode);
}
