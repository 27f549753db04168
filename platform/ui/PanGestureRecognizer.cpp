#include "platform/ui/PanGestureRecognizer.h"

#include <QLineF>

#include <algorithm>

namespace {

constexpr qreal kPanSlop = 10;
// The moves that make up the speed of a release: those of the last tenth of a second.
constexpr qint64 kVelocityWindowMs = 100;
// A finger that rested this long before lifting has no speed left.
constexpr qint64 kRestBeforeReleaseMs = 100;

} // namespace

PanGestureRecognizer::PanGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action))
{
}

QPointF PanGestureRecognizer::translationInView(const View*) const
{
    return currentPoint() - m_origin;
}

QPointF PanGestureRecognizer::velocityInView(const View*) const
{
    return m_velocity;
}

bool PanGestureRecognizer::canBeginWithMovement(const QPointF&) const
{
    return true;
}

void PanGestureRecognizer::addSample(const QPointF& point, qint64 timeMs, SampleKind kind)
{
    m_samples.push_back(Sample{point, timeMs, kind});
    // Keeps the newest sample at or before the window's start, so the span covers the window.
    while (m_samples.size() > 2 && timeMs - m_samples[1].timeMs >= kVelocityWindowMs)
        m_samples.erase(m_samples.begin());
}

QPointF PanGestureRecognizer::velocityOfSamples() const
{
    if (m_samples.size() < 2)
        return m_velocity;
    // The finger rested at the press for however long it was held before moving: once two
    // moves tell the speed, that rest is no part of it (a hold of a few tens of milliseconds
    // would otherwise halve a hard flick).
    const bool fromFirstMove = m_samples.front().kind == SampleKind::Press && m_samples.size() > 2;
    const Sample& first = fromFirstMove ? m_samples[1] : m_samples.front();
    const Sample& last = m_samples.back();
    // Moves the window system stamped with one millisecond came within it.
    const qint64 dt = std::max<qint64>(1, last.timeMs - first.timeMs);
    return (last.point - first.point) * (1000.0 / double(dt));
}

void PanGestureRecognizer::began(const QPointF& point, qint64 timeMs)
{
    m_origin = point;
    m_last = point;
    m_lastTime = timeMs;
    m_velocity = {};
    m_samples.clear();
    addSample(point, timeMs, SampleKind::Press);
}

void PanGestureRecognizer::moved(const QPointF& point, qint64 timeMs)
{
    addSample(point, timeMs);
    m_velocity = velocityOfSamples();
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
    // A release keeps the speed of the last moves; a rest before it stops it.
    const qint64 dt = timeMs - m_lastTime;
    if (point != m_last) {
        addSample(point, timeMs);
        m_velocity = velocityOfSamples();
    } else if (dt >= kRestBeforeReleaseMs) {
        m_velocity = {};
    }
    if (isActive())
        end();
    else
        fail();
}

void PanGestureRecognizer::reset()
{
    m_velocity = {};
    m_samples.clear();
}
