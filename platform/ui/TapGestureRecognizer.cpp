/*
 * Recognises a tap: a move more than 10 from the start point fails the gesture, and the release
 * asks to be recognised.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <QLineF>

namespace {

constexpr qreal kTapSlop = 10;

} // namespace

TapGestureRecognizer::TapGestureRecognizer(Action action)
    : GestureRecognizer(std::move(action))
{
}

void TapGestureRecognizer::began(const QPointF&, qint64) {}

void TapGestureRecognizer::moved(const QPointF& point, qint64)
{
    if (QLineF(startPoint(), point).length() > kTapSlop)
        fail();
}

void TapGestureRecognizer::ended(const QPointF&, qint64)
{
    requestRecognize();
}
