/*
 * Recognizes a held touch: began arms a timer for the minimum press duration, which asks to begin
 * only if the touch is still down and undecided; a move farther than 10 from the start point first
 * fails, later moves report changes, and release ends or fails.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <QLineF>
#include <QPointer>

LongPressGestureRecognizer::LongPressGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action))
{
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    Scheduler::instance().cancel(m_timer);
}

void LongPressGestureRecognizer::began(const QPointF&, qint64)
{
    Scheduler::instance().cancel(m_timer);
    // The timer may fire after the recognizer is gone, and the guarded pointer makes it do nothing
    // then.
    QPointer<LongPressGestureRecognizer> self(this);
    m_timer = Scheduler::instance().after(m_duration, [self] {
        if (self && self->isTouchDown() && self->state() == State::Possible)
            self->requestBegin();
    });
}

void LongPressGestureRecognizer::moved(const QPointF& point, qint64)
{
    if (isActive()) {
        change();
        return;
    }
    if (QLineF(startPoint(), point).length() > m_allowable) {
        Scheduler::instance().cancel(m_timer);
        fail();
    }
}

void LongPressGestureRecognizer::ended(const QPointF&, qint64)
{
    Scheduler::instance().cancel(m_timer);
    if (isActive())
        end();
    else
        fail();
}

void LongPressGestureRecognizer::reset()
{
    Scheduler::instance().cancel(m_timer);
    m_timer = 0;
}
