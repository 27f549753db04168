/*
 * Draws one picture per page, chosen by that page's character in the pattern, in a row centred
 * both ways. A page whose key has no picture gets a 7-point dot, and the view ignores touches.
 */
#include "platform/ui/PatternPageControl.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

namespace {

// A key without a picture still takes a place in the row.
constexpr QSizeF kFallbackDot(7, 7);

} // namespace

PatternPageControl::PatternPageControl(const QRectF& frame)
    : View(frame)
{
    // Touches pass through to the views beneath.
    setUserInteractionEnabled(false);
}

void PatternPageControl::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    update();
}

void PatternPageControl::setImage(QChar key, const QPixmap& image, const QPixmap& highlighted)
{
    m_images.insert(key, image);
    m_highlighted.insert(key, highlighted);
    update();
}

void PatternPageControl::setCurrentPage(int page)
{
    // The page is stored without a range check, and the listener receives it as given.
    m_current = page;
    update();
    if (m_listener)
        m_listener(page);
}

QSizeF PatternPageControl::dotSize(int page) const
{
    // The size comes only from the normal picture, so a highlighted picture is drawn into that
    // same rectangle.
    const QPixmap image = m_images.value(m_pattern.at(page));
    return image.isNull() ? kFallbackDot : ImageView::pointSize(image);
}

QRectF PatternPageControl::rectOfPage(int page) const
{
    if (page < 0 || page >= numberOfPages())
        return {};
    qreal total = 0;
    for (int i = 0; i < numberOfPages(); ++i)
        total += dotSize(i).width() + (i > 0 ? kDotSpacing : 0);
    qreal x = (bounds().width() - total) / 2;
    for (int i = 0; i < page; ++i)
        x += dotSize(i).width() + kDotSpacing;
    const QSizeF size = dotSize(page);
    return QRectF(QPointF(x, (bounds().height() - size.height()) / 2), size);
}

void PatternPageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < numberOfPages(); ++i) {
        const QChar key = m_pattern.at(i);
        // If the current page's key has no highlighted picture, the page falls back to the white
        // dot, even when a normal picture exists.
        const QPixmap image = i == m_current ? m_highlighted.value(key) : m_images.value(key);
        const QRectF rect = rectOfPage(i);
        if (!image.isNull()) {
            painter.drawPixmap(rect, image, QRectF(image.rect()));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(i == m_current ? QColor(Qt::white) : QColor(255, 255, 255, 110));
        painter.drawEllipse(rect);
    }
}
