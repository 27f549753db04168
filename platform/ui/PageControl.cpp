/*
 * Draws a centred row of 7-point dots 9 points apart, with the current dot brighter or replaced by
 * its picture. A tap on either side of the current dot moves one page that way and sends
 * ValueChanged.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

namespace {

constexpr qreal kDot = 7;
constexpr qreal kGap = 9;

} // namespace

PageControl::PageControl(const QRectF& frame)
    : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // Keeps the current page in range. With 5 pages and page 4 current, setting 3 pages moves it
    // to 2; with 0 pages it becomes 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    refreshVisibility();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setPageImages(const QPixmap& normal, const QPixmap& current)
{
    m_image = normal;
    m_currentImage = current;
    update();
}

void PageControl::refreshVisibility()
{
    setHidden(m_hidesForSingle && m_pages <= 1);
}

void PageControl::endTracking(const QPointF& point)
{
    // A touch right of the current dot goes one page on, left of it one page back.
    const qreal width = m_pages * kDot + std::max(0, m_pages - 1) * kGap;
    // x is the centre of the current dot. Three pages in a 100-wide view span 3*7+2*9 = 39 and
    // start at 30.5, so page 1's centre is at 30.5+16+3.5 = 50.
    const qreal x = (bounds().width() - width) / 2 + m_current * (kDot + kGap) + kDot / 2;
    const int next = point.x() > x ? m_current + 1 : m_current - 1;
    // A tap beyond either end dot changes nothing and sends no event.
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    update();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_pages * kDot + std::max(0, m_pages - 1) * kGap;
    qreal x = (frame().width() - width) / 2;
    const qreal y = frame().height() / 2 - kDot / 2;
    for (int i = 0; i < m_pages; ++i) {
        const QRectF dot(x, y, kDot, kDot);
        const QPixmap& image = i == m_current ? m_currentImage : m_image;
        if (!image.isNull()) {
            // A picture is drawn at its point size, centred on the dot's place, so it can be
            // larger than the dot.
            QRectF r(QPointF(0, 0), ImageView::pointSize(image));
            r.moveCenter(dot.center());
            painter.drawPixmap(r, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == m_current ? m_currentDot : m_dot);
            painter.drawEllipse(dot);
        }
        x += kDot + kGap;
    }
}
