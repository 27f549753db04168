/*
 * Draws a row of equal-width segments and lays a plain child view over each one to take its tap; a
 * tap runs choose, which selects the segment, repaints and sends ValueChanged. segmentRect is the
 * only source of the geometry, so the hit areas set in layoutSubviews and the cells that are
 * painted line up. The constructor's list fixes how many segments there are, and setTitle and
 * setSelectedSegmentIndex change text or selection without sending actions.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Font.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

SegmentedControl::SegmentedControl(const QStringList& items, const QRectF& frame)
    : Control(frame)
    , m_items(items)
{
    // The segments' views draw nothing: the control draws the row, they take the taps.
    for (int i = 0; i < m_items.size(); ++i) {
        auto* segment = new View();
        segment->setName(QStringLiteral("segment%1").arg(i));
        segment->addGestureRecognizer(new TapGestureRecognizer([this, i](GestureRecognizer*) { choose(i); }));
        addSubview(segment);
        m_segments.append(segment);
    }
    layoutSubviews();
}

void SegmentedControl::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // A disabled control's segments take no taps, and so no focus.
    for (View* segment : std::as_const(m_segments))
        segment->setUserInteractionEnabled(enabled);
}

void SegmentedControl::layoutSubviews()
{
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setFrame(segmentRect(i));
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index >= 0 && index < m_items.size())
        m_items[index] = title;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any index out of range, such as 5 for three items, clears the selection to -1 rather than
    // keeping the old one.
    m_selected = (index >= 0 && index < m_items.size()) ? index : -1;
    update();
}

QRectF SegmentedControl::segmentRect(int index) const
{
    if (m_items.isEmpty())
        return {};
    // Example: a control 300 points wide with 3 items gives segments 100 wide, so segment 2 spans
    // x 200 to 300.
    const qreal width = bounds().width() / m_items.size();
    return QRectF(width * index, 0, width, bounds().height());
}

void SegmentedControl::choose(int index)
{
    // A tap on the segment already selected sends nothing, and neither does any tap while the
    // control is disabled.
    if (!isEnabled() || index == m_selected)
        return;
    m_selected = index;
    update();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a point so the 1-point outline pen falls on whole pixels.
    const QRectF all = QRectF(QPointF(0, 0), frame().size()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(all, 4, 4);
    // Clipping to the rounded outline gives the selected fill round corners at the two end
    // segments.
    painter.setClipPath(outline);
    painter.setFont(systemFont(13));
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF r = segmentRect(i);
        if (i == m_selected)
            painter.fillRect(r, m_tint);
        painter.setPen(i == m_selected ? QColor(Qt::white) : m_tint);
        painter.drawText(r, Qt::AlignCenter, m_items.at(i));
        // A separator goes at each segment's left edge except the first, whose edge is the
        // outline.
        if (i > 0)
            painter.fillRect(QRectF(r.left(), 0, 1, r.height()), m_tint);
    }
    // Clipping is turned off first, or the path would cut its own stroke in half.
    painter.setClipping(false);
    painter.setPen(QPen(m_tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
