/*
 * One gallery page that zooms by resizing and shifting its image view inside a page that clips,
 * not by scaling. touchesBegan detects a double tap by timing and calls zoomToLocation, which
 * animates between the fitted frame and a five-times frame. layoutSubviews keeps the fitted frame
 * in step with the page only while unzoomed. turnOffZoom lets the owner reset a page.
 */
#include "news/article/LumoPhotoView.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr double kZoomDuration = 0.3;

} // namespace

LumoPhotoView::LumoPhotoView(const QRectF& frame)
    : View(frame)
{
    // A zoomed picture is larger than the page, and clipping keeps it off the neighbouring pages.
    setClipsToBounds(true);
    m_imageView = new ImageView(bounds());
    m_imageView->setName(QStringLiteral("photo"));
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    // Taps then land on the page's own touchesBegan, where double taps are detected.
    m_imageView->setUserInteractionEnabled(false);
    addSubview(m_imageView);
}

void LumoPhotoView::setImage(const QPixmap& image)
{
    m_imageView->setImage(image);
}

QPixmap LumoPhotoView::getImage() const
{
    return m_imageView->image();
}

// Unzoomed, the picture always fills the page.
void LumoPhotoView::layoutSubviews()
{
    // Skipped while zoomed, so a layout pass does not undo a zoom.
    if (!isZoomed() && m_imageView->frame() != bounds())
        m_imageView->setFrame(bounds());
}

void LumoPhotoView::zoomToLocation(const QPointF& point)
{
    if (isZoomed()) {
        m_zoomScale = kMinimumZoomScale;
        View::animate(kZoomDuration, [this] { m_imageView->setFrame(bounds()); });
        return;
    }
    // The rectangle of a fifth of the page around the point fills the page.
    const QSizeF area = bounds().size() / kMaximumZoomScale;
    // Example: on a 100x200 page the area is 20x40. A tap at (5,100) gives origin (-5,80), which
    // is clamped to (0,80). The frame becomes (0,-400) with size 500x1000.
    QPointF origin = point - QPointF(area.width() / 2, area.height() / 2);
    origin.setX(qBound(0.0, origin.x(), bounds().width() - area.width()));
    origin.setY(qBound(0.0, origin.y(), bounds().height() - area.height()));
    m_zoomScale = kMaximumZoomScale;
    const QRectF zoomed(-origin * kMaximumZoomScale, bounds().size() * kMaximumZoomScale);
    View::animate(kZoomDuration, [this, zoomed] { m_imageView->setFrame(zoomed); });
}

void LumoPhotoView::turnOffZoom()
{
    if (isZoomed())
        zoomToLocation(QPointF());
}

// A single tap does nothing of its own; a second one soon after zooms.
void LumoPhotoView::touchesBegan(const QPointF& point)
{
    const double now = Scheduler::instance().now();
    if (m_lastTap >= 0 && now - m_lastTap <= kDoubleTapInterval) {
        // Clearing the first tap makes a third tap start a new pair. The second tap is not passed
        // on.
        m_lastTap = -1;
        zoomToLocation(point);
        return;
    }
    m_lastTap = now;
    View::touchesBegan(point);
}
