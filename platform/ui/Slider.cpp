/*
 * Keeps the value clamped to [m_min, m_max] and maps it to a thumb position along a full-width
 * track centred in the bounds. A press on the thumb records the finger's offset from its centre; a
 * press elsewhere jumps the value there, and each move recomputes the value from the point through
 * moveTo.
 */
#include "platform/ui/Slider.h"

#include <QPainter>

Slider::Slider(const QRectF& frame)
    : Control(frame)
{
}

void Slider::setValue(float value, bool)
{
    m_value = std::clamp(value, m_min, m_max);
    update();
}

void Slider::setMinimumValue(float value)
{
    m_min = value;
    // Raising the minimum drags the maximum along: with range 0 to 1, setMinimumValue(2) makes
    // both 2 and clamps the value to 2.
    m_max = std::max(m_max, m_min);
    setValue(m_value);
}

void Slider::setMaximumValue(float value)
{
    m_max = value;
    m_min = std::min(m_min, m_max);
    setValue(m_value);
}

QRectF Slider::trackRectForBounds(const QRectF& bounds) const
{
    return QRectF(bounds.left(), bounds.center().y() - kTrackHeight / 2, bounds.width(), kTrackHeight);
}

QRectF Slider::thumbRectForBounds(const QRectF&, const QRectF& track, float value) const
{
    // The thumb's left edge travels over the track less one thumb: a 200-wide track gives a span
    // of 172, so value 0.5 in 0 to 1 puts the thumb 86 from the track's left.
    const qreal span = std::max<qreal>(0, track.width() - kThumbSize);
    const qreal share = m_max > m_min ? (value - m_min) / (m_max - m_min) : 0;
    return QRectF(track.left() + span * share, track.center().y() - kThumbSize / 2, kThumbSize, kThumbSize);
}

void Slider::moveTo(const QPointF& point)
{
    const QRectF track = trackRectForBounds(bounds());
    const qreal span = track.width() - kThumbSize;
    if (span <= 0)
        return;
    // Subtracting the grab offset keeps the finger at the same place on the thumb, so pressing
    // off-centre does not make the thumb jump.
    const qreal share = std::clamp((point.x() - m_grab - track.left() - kThumbSize / 2) / span, 0.0, 1.0);
    const float old = m_value;
    setValue(float(m_min + share * (m_max - m_min)));
    if (m_continuous && old != m_value)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool Slider::beginTracking(const QPointF& point)
{
    const QRectF thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), m_value);
    m_onThumb = thumb.contains(point);
    m_grab = m_onThumb ? point.x() - thumb.center().x() : 0;
    if (!m_onThumb)
        moveTo(point);
    return true;
}

bool Slider::continueTracking(const QPointF& point)
{
    moveTo(point);
    return true;
}

void Slider::endTracking(const QPointF&)
{
    // Sent on every release, including when m_continuous already reported each change during the
    // drag.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRectForBounds(bounds());
    const QRectF thumb = thumbRectForBounds(bounds(), track, m_value);
    painter.fillRect(QRectF(track.left(), track.top(), thumb.center().x() - track.left(), track.height()), m_minTrack);
    painter.fillRect(QRectF(thumb.center().x(), track.top(), track.right() - thumb.center().x(), track.height()), m_maxTrack);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(m_thumb);
    painter.drawEllipse(thumb.adjusted(1, 1, -1, -1));
}
