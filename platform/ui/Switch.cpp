/*
 * Draws a pill-shaped on/off switch and flips it when a touch ends on or near it. The state lives
 * in m_on. setOn and a finished touch both change it and ask for a repaint, but only the touch
 * sends ValueChanged to the targets. paintEvent redraws from m_on, the tint and the enabled flag
 * each time.
 */
#include "platform/ui/Switch.h"

#include <QPainter>

Switch::Switch(const QRectF& frame)
    : Control(frame)
{
}

// Changes the state without sending ValueChanged, unlike a tap.
void Switch::setOn(bool on, bool)
{
    m_on = on;
    update();
}

void Switch::endTracking(const QPointF& point)
{
    // A release up to 20 points outside still counts: a 51 by 31 switch takes one anywhere in a 91
    // by 71 area.
    if (!bounds().adjusted(-20, -20, 20, 20).contains(point))
        return;
    m_on = !m_on;
    update();
    // The state flips before the event, so targets reading isOn see the new value.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), frame().size());
    const qreal radius = all.height() / 2;
    painter.setPen(m_on ? Qt::NoPen : QPen(QColor(229, 229, 234), 1.5));
    painter.setBrush(m_on ? m_onTint : QColor(Qt::white));
    painter.drawRoundedRect(all.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    const qreal knob = all.height() - 4;
    // The knob keeps a 2-point margin. For a 51 by 31 switch it is 27 wide, at x 2 when off and x
    // 22 when on.
    const QRectF knobRect(m_on ? all.right() - 2 - knob : all.left() + 2, all.top() + 2, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
    // A disabled switch is washed over with translucent white.
    if (!isEnabled())
        painter.fillRect(all, QColor(255, 255, 255, 120));
}
