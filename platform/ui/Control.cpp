/*
 * Keeps a control's enabled, selected and highlighted states and its actions per event, and turns
 * touches into those events. A touch down highlights the control and sends TouchDown, a move
 * highlights it only while the point is within the slack area, and the lift sends TouchUpInside or
 * TouchUpOutside. The beginTracking, continueTracking, endTracking and cancelTracking hooks run
 * alongside, and a false answer from one of them stops tracking. An action may destroy the
 * control, so the steps after an action check a guarded pointer first.
 */
#include "platform/ui/Control.h"

#include <QPointer>

namespace {

// A touch may wander this far outside a control and still count as inside.
constexpr qreal kTouchSlack = 70;

} // namespace

Control::Control(const QRectF& frame)
    : View(frame)
{
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Dropping the highlight here needs no stateDidChange call of its own; the one below covers
    // both changes.
    if (!enabled && m_highlighted)
        m_highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Example: a control that is highlighted and selected but enabled gives 1 | 4 = 5.
    unsigned s = 0;
    if (m_highlighted)
        s |= unsigned(ControlState::Highlighted);
    if (!m_enabled)
        s |= unsigned(ControlState::Disabled);
    if (m_selected)
        s |= unsigned(ControlState::Selected);
    return s;
}

void Control::addTarget(ControlEvent event, Action action)
{
    // An empty function is ignored and creates no entry, so hasTargets stays false for an event
    // that was only given empty ones.
    if (action)
        m_actions[event].push_back(std::move(action));
}

void Control::removeAllTargets(ControlEvent event)
{
    m_actions.erase(event);
}

bool Control::hasTargets(ControlEvent event) const
{
    const auto it = m_actions.find(event);
    return it != m_actions.end() && !it->second.empty();
}

void Control::sendActionsForControlEvents(ControlEvent event)
{
    const auto it = m_actions.find(event);
    if (it == m_actions.end())
        return;
    // Loops over a copy so that an action adding or removing targets does not change the list
    // under the loop; the guarded pointer ends the loop if an action destroys the control.
    const auto actions = it->second;
    QPointer<Control> self(this);
    for (const auto& action : actions) {
        if (!self)
            return;
        action(this);
    }
}

bool Control::beginTracking(const QPointF&)
{
    return true;
}

bool Control::continueTracking(const QPointF&)
{
    return true;
}

void Control::endTracking(const QPointF&) {}

void Control::cancelTracking() {}

bool Control::pointCountsAsInside(const QPointF& point) const
{
    // Example: a 100x40 control takes points from -70 to 170 across and from -70 to 110 down.
    return bounds().adjusted(-kTouchSlack, -kTouchSlack, kTouchSlack, kTouchSlack).contains(point);
}

void Control::touchesBegan(const QPointF& point)
{
    if (!m_enabled) {
        View::touchesBegan(point); // a disabled control passes the touch on
        return;
    }
    QPointer<Control> self(this);
    m_inside = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    if (!self)
        return;
    m_tracking = beginTracking(point);
}

void Control::touchesMoved(const QPointF& point)
{
    if (!m_enabled)
        return;
    // Moving back inside brings the highlight back; tracking goes on whether the point is inside
    // or not, and only a false answer from continueTracking stops it.
    m_inside = pointCountsAsInside(point);
    setHighlighted(m_inside);
    if (m_tracking)
        m_tracking = continueTracking(point);
}

void Control::touchesEnded(const QPointF& point)
{
    if (!m_enabled)
        return;
    QPointer<Control> self(this);
    m_inside = pointCountsAsInside(point);
    if (m_tracking)
        endTracking(point);
    if (!self)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(m_inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

// Unlike the other touch handlers, this one also runs for a disabled control.
void Control::touchesCancelled()
{
    if (m_tracking)
        cancelTracking();
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}
