/*
 * Draws a flat bar: the whole track in the track colour, then a left-aligned fill whose width is
 * the clamped progress times the bar's width.
 */
#include "guide/live/LiveProgressView.h"

#include <QPainter>

#include <algorithm>

LiveProgressView::LiveProgressView(const QRectF& frame) : View(frame) { }

void LiveProgressView::setProgress(qreal progress)
{
    m_progress = std::clamp<qreal>(progress, 0, 1);
    update();
}

void LiveProgressView::setTrackTintColor(const QColor& color)
{
    m_track = color;
    update();
}

void LiveProgressView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    const QRectF area = bounds();
    painter.fillRect(area, m_track);
    // Example: a width of 300 at progress 0.25 fills 75.
    painter.fillRect(QRectF(area.topLeft(), QSizeF(area.width() * m_progress, area.height())), m_fill);
}
