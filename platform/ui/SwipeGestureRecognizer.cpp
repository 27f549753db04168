#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace {

constexpr qreal kSwipeDistance = 50;
constexpr qreal kWrongWay = 10;

} // namespace

SwipeGestureRecognizer::SwipeGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action))
{
}

qreal SwipeGestureRecognizer::along(const QPointF& d) const
{
    switch (m_direction) {
    case Direction::Right: return d.x();
    case Direction::Left: return -d.x();
    case Direction::Down: return d.y();
    case Direction::Up: return -d.y();
    }
    return 0;
}

qreal SwipeGestureRecognizer::across(const QPointF& d) const
{
    return (m_direction == Direction::Right || m_direction == Direction::Left) ? std::abs(d.y()) : std::abs(d.x());
}

void SwipeGestureRecognizer::began(const QPointF&, qint64) {}

void SwipeGestureRecognizer::moved(const QPointF& point, qint64)
{
    const QPointF d = point - startPoint();
    // Going the other way, or more across than along (a table scrolled under a row's swipe to
    // delete), is no swipe: the recognisers waiting for this one may begin.
    if (along(d) < -kWrongWay || (across(d) > kWrongWay && across(d) > along(d))) {
        fail();
        return;
    }
    if (along(d) >= kSwipeDistance && across(d) < along(d) * 0.6)
        requestRecognize();
}

void SwipeGestureRecognizer::ended(const QPointF& point, qint64 timeMs)
{
    moved(point, timeMs);
    if (state() == State::Possible && !wantsToBegin())
        fail();
}
