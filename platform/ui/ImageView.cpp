#include "platform/ui/ImageView.h"

#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"

#include <QHash>
#include <QHashFunctions>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

ImageView::ImageView(const QRectF& frame)
    : View(frame)
{
}

ImageView::ImageView(const QPixmap& image)
    : View(QRectF(QPointF(0, 0), pointSize(image)))
    , m_image(image)
{
    updateOpaque();
}

namespace {

// The largest picture kept scaled, in pixels: a key's size, with room.
constexpr qreal kLargestKeptScaled = 256.0 * 256.0;

// A band of a picture's rows that are all one opaque colour.
struct RowRun {
    int top = 0;
    int height = 0;
    QRgb colour = 0;
};

// The bands of a picture made of rows each of one opaque colour (a backdrop's vertical shading),
// when it is large enough for its copying to matter and has few enough bands to be filled band by
// band; empty otherwise. Filling a band only writes the screen's pixels where copying the picture
// also reads its own, a megabyte for a full-screen backdrop, and both give the same pixels: an
// opaque pixel copied over anything is that pixel, as is an opaque colour filled over it.
QList<RowRun> uniformRowRuns(const QPixmap& pixmap)
{
    if (qreal(pixmap.width()) * pixmap.height() <= kLargestKeptScaled)
        return {};
    QImage image = pixmap.toImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // More bands than a quarter of the rows would cost more in fills than the copy.
    const int mostRuns = image.height() / 4;
    QList<RowRun> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb colour = row[0];
        if (qAlpha(colour) != 255 || std::any_of(row + 1, row + image.width(), [colour](QRgb p) { return p != colour; }))
            return {};
        if (!runs.isEmpty() && runs.last().colour == colour) {
            ++runs.last().height;
            continue;
        }
        if (runs.size() == mostRuns)
            return {};
        runs.append(RowRun{y, 1, colour});
    }
    return runs;
}

// Pixmaps kept in Qt's pixmap cache under keys of the app's own. Qt's cache remembers every
// string key it was given, also after the pixmap went (let go after some idle seconds, or pushed
// out), until the same string is given again; keys that carried a pixmap's serial number, new
// whenever the pixmap is made anew, piled up as screens were opened and closed (about 150 bytes
// each, thousands a day). Pixmaps are therefore kept under the cache's own keys, which it hands
// back as their pixmaps go; the app's keys name the picture by the image it was made from, which
// the picture cache keeps, and those of pixmaps already gone are dropped once there are as many
// of them as there were keys at the last look.
// Where a picture by name is drawn scaled: the image it was made from, the part of the view it
// fills and the view's size. Asked for at every paint of every key, so numbers, not a string.
struct ScaledKey {
    qint64 source = 0;
    QRectF target;
    QSizeF size;
    friend bool operator==(const ScaledKey& a, const ScaledKey& b) noexcept
    {
        return a.source == b.source && a.target == b.target && a.size == b.size;
    }
};

size_t qHash(const ScaledKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.source, key.target.x(), key.target.y(), key.target.width(), key.target.height(),
                      key.size.width(), key.size.height());
}

class KeptPixmaps final {
public:
    // The pixmap made from the image with serial number `image`.
    bool findMadeFrom(qint64 image, QPixmap* pixmap) { return findIn(m_madeFrom, image, pixmap); }
    bool findScaled(const ScaledKey& key, QPixmap* pixmap) { return findIn(m_scaled, key, pixmap); }
    // Keeps the pixmap; the cache's key for it.
    QPixmapCache::Key insertMadeFrom(qint64 image, const QPixmap& pixmap) { return insertIn(m_madeFrom, image, pixmap); }
    void insertScaled(const ScaledKey& key, const QPixmap& pixmap) { insertIn(m_scaled, key, pixmap); }
    // The pixmaps imageNamed handed out, by their own serial number, with the serial number of
    // the image they were made from: shared by every view that shows their picture, so worth
    // keeping scaled. Nothing for a pixmap not made by name, or one the cache let go.
    [[nodiscard]] std::optional<qint64> namedSource(const QPixmap& pixmap) const
    {
        const auto named = m_named.constFind(pixmap.cacheKey());
        if (named == m_named.cend() || !named->cached.isValid())
            return std::nullopt;
        return named->source;
    }
    // The bands of a picture by name whose rows are each one opaque colour, looked for at the
    // first ask and kept with the picture; null for any other picture.
    [[nodiscard]] const QList<RowRun>* namedRowRuns(const QPixmap& pixmap)
    {
        const auto named = m_named.find(pixmap.cacheKey());
        if (named == m_named.end() || !named->cached.isValid())
            return nullptr;
        if (!named->rowRuns)
            named->rowRuns = uniformRowRuns(pixmap);
        return named->rowRuns->isEmpty() ? nullptr : &*named->rowRuns;
    }
    void setNamed(const QPixmap& pixmap, const QPixmapCache::Key& cached, qint64 source)
    {
        dropGone();
        m_named.insert(pixmap.cacheKey(), Named{cached, source, std::nullopt});
    }

private:
    struct Named {
        QPixmapCache::Key cached;
        qint64 source = 0;
        std::optional<QList<RowRun>> rowRuns;
    };

    template<typename Key>
    bool findIn(QHash<Key, QPixmapCache::Key>& keys, const Key& key, QPixmap* pixmap)
    {
        const auto kept = keys.constFind(key);
        if (kept == keys.cend())
            return false;
        if (QPixmapCache::find(kept.value(), pixmap))
            return true;
        keys.erase(kept);
        return false;
    }

    template<typename Key>
    QPixmapCache::Key insertIn(QHash<Key, QPixmapCache::Key>& keys, const Key& key, const QPixmap& pixmap)
    {
        dropGone();
        const QPixmapCache::Key cached = QPixmapCache::insert(pixmap);
        keys.insert(key, cached);
        return cached;
    }

    [[nodiscard]] qsizetype held() const { return m_madeFrom.size() + m_scaled.size() + m_named.size(); }

    void dropGone()
    {
        if (held() < m_lookAt)
            return;
        const auto gone = [](const auto& kept) { return !kept.value().isValid(); };
        m_madeFrom.removeIf(gone);
        m_scaled.removeIf(gone);
        m_named.removeIf([](const auto& named) { return !named.value().cached.isValid(); });
        m_lookAt = std::max<qsizetype>(kFirstLook, 2 * held());
    }

    static constexpr qsizetype kFirstLook = 64;
    QHash<qint64, QPixmapCache::Key> m_madeFrom;
    QHash<ScaledKey, QPixmapCache::Key> m_scaled;
    QHash<qint64, Named> m_named;
    qsizetype m_lookAt = kFirstLook;
};

KeptPixmaps& keptPixmaps()
{
    static KeptPixmaps kept;
    return kept;
}

} // namespace

QPixmap ImageView::imageNamed(const QString& name)
{
    const QImage image = ::imageNamed(name);
    if (image.isNull())
        return {};
    // The picture cache hands out the same image until its file or the screen scale changes, so
    // its pixmap (a copy of its pixels) is made once, not again for every key that shows it.
    KeptPixmaps& kept = keptPixmaps();
    QPixmap pixmap;
    if (!kept.findMadeFrom(image.cacheKey(), &pixmap)) {
        pixmap = QPixmap::fromImage(image);
        kept.setNamed(pixmap, kept.insertMadeFrom(image.cacheKey(), pixmap), image.cacheKey());
    }
    return pixmap;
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
    updateOpaque();
    update();
}

void ImageView::setHighlightedImage(const QPixmap& image)
{
    m_highlightedImage = image;
    updateOpaque();
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateOpaque();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    updateOpaque();
    update();
}

void ImageView::setImageNamed(const QString& name)
{
    m_image = imageNamed(name);
    m_name = name;
    updateOpaque();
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

QRectF ImageView::imageRect(const QRectF& rect, const QSizeF& size, ContentMode mode)
{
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
    return target;
}

void ImageView::drawImage(QPainter& painter, const QRectF& rect, const QPixmap& image, ContentMode mode)
{
    if (image.isNull() || rect.isEmpty())
        return;
    const QRectF target = imageRect(rect, pointSize(image), mode);
    // A picture drawn at another size is smoothly scaled on every paint (a key's background
    // drawn at twice its size, for one). Where the painter only moves by whole pixels, a
    // picture by name drawn at a key's size is kept scaled and copied, which gives the very
    // same pixels: the same scaling is done once on a clear image, and copying it over is the
    // same blend. Large pictures (a full-screen advert) would only crowd the keys out.
    const QTransform& device = painter.deviceTransform();
    const QPointF origin = device.map(rect.topLeft());
    const bool wholePixels = device.type() <= QTransform::TxTranslate && origin == QPointF(origin.toPoint())
                             && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const bool keySized = rect.width() * rect.height() <= kLargestKeptScaled;
    if (wholePixels && keySized && target.size() != QSizeF(image.size())) {
        if (const std::optional<qint64> source = keptPixmaps().namedSource(image)) {
            const QRectF local = target.translated(-rect.topLeft());
            const ScaledKey key{*source, local, rect.size()};
            QPixmap scaled;
            if (!keptPixmaps().findScaled(key, &scaled)) {
                QImage canvas(QSizeF(std::ceil(rect.width()), std::ceil(rect.height())).toSize(),
                              QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::transparent);
                QPainter onCanvas(&canvas);
                onCanvas.setClipRect(QRectF(QPointF(0, 0), rect.size()));
                onCanvas.setRenderHint(QPainter::SmoothPixmapTransform);
                onCanvas.drawPixmap(local, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
                onCanvas.end();
                scaled = QPixmap::fromImage(std::move(canvas));
                keptPixmaps().insertScaled(key, scaled);
            }
            painter.drawPixmap(rect.topLeft(), scaled);
            return;
        }
    }
    // A full-screen backdrop drawn at its own size, fully opaque, on whole pixels and inside
    // the view: its bands of one-coloured rows are filled, not copied (the same pixels).
    if (wholePixels && !keySized && painter.opacity() >= 1.0 && target.size() == QSizeF(image.size())
        && rect.contains(target) && target.topLeft() == QPointF(target.topLeft().toPoint())
        && device.map(target.topLeft()) == QPointF(device.map(target.topLeft()).toPoint())) {
        if (const QList<RowRun>* runs = keptPixmaps().namedRowRuns(image)) {
            const QPoint at = target.topLeft().toPoint();
            painter.save();
            painter.setClipRect(rect);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const RowRun& run : *runs)
                painter.fillRect(QRect(at.x(), at.y() + run.top, image.width(), run.height), QColor::fromRgb(run.colour));
            painter.restore();
            return;
        }
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.restore();
}

bool ImageView::paintsOpaque() const
{
    if (backgroundCoversBounds())
        return true;
    // The picture is drawn at the frame's size, clipped to it; it covers the view when every
    // pixel of the view lies inside what it draws (a picture without an alpha channel only:
    // one with such a channel may let something through, and finding out would mean reading it).
    const QPixmap& shown = shownImage();
    if (shown.isNull() || shown.hasAlphaChannel())
        return false;
    const QRectF area(QPointF(0, 0), frame().size());
    return imageRect(area, pointSize(shown), m_mode).intersected(area).contains(paintedBounds());
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    drawImage(painter, QRectF(QPointF(0, 0), frame().size()), shownImage(), m_mode);
}
