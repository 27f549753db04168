#include "platform/ui/PanGestureRecognizer.h"

#include <QLineF>

namespace {

constexpr qreal kPanSlop = 10;

} // namespace

PanGestureRecognizer::PanGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action))
{
}

QPointF PanGestureRecognizer::translationInView(const View*) const
{
    return currentPoint() - m_origin;
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View*)
{
    m_origin = currentPoint() - translation;
}

QPointF PanGestureRecognizer::velocityInView(const View*) const
{
    return m_velocity;
}

bool PanGestureRecognizer::canBeginWithMovement(const QPointF&) const
{
    return true;
}

void PanGestureRecognizer::began(const QPointF& point, qint64 timeMs)
{
    m_origin = point;
    m_last = point;
    m_lastTime = timeMs;
    m_velocity = {};
}

void PanGestureRecognizer::moved(const QPointF& point, qint64 timeMs)
{
    const qint64 dt = timeMs - m_lastTime;
    if (dt > 0)
        m_velocity = (point - m_last) * (1000.0 / double(dt));
    m_last = point;
    m_lastTime = timeMs;
    if (isActive()) {
        change();
        return;
    }
    if (state() != State::Possible || wantsToBegin())
        return;
    const QPointF delta = point - startPoint();
    if (QLineF(QPointF(), delta).length() <= kPanSlop)
        return;
    if (!canBeginWithMovement(delta)) {
        fail();
        return;
    }
    m_origin = point;
    requestBegin();
}

void PanGestureRecognizer::ended(const QPointF& point, qint64 timeMs)
{
    // A release where the last move was keeps that move's speed; a pause before it stops it.
    const qint64 dt = timeMs - m_lastTime;
    if (dt > 0 && point != m_last)
        m_velocity = (point - m_last) * (1000.0 / double(dt));
    else if (dt >= 100)
        m_velocity = {};
    if (isActive())
        end();
    else
        fail();
}

void PanGestureRecognizer::reset()
{
    m_velocity = {};
}
