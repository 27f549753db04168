/*
 * Lets a pan begin only when it starts within kEdgeWidth points of its view's left edge and first
 * moves mostly rightward.
 */
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <QWidget>

ScreenEdgePanGestureRecognizer::ScreenEdgePanGestureRecognizer(Action action)
    : PanGestureRecognizer(std::move(action))
{
}

bool ScreenEdgePanGestureRecognizer::canBeginWithMovement(const QPointF& delta) const
{
    const View* own = view();
    if (!own)
        return false;
    const QPointF start = windowPointInView(startPoint(), own);
    // For example, a pan that starts at x 15 and moves by (8, 3) begins, while one that moves by
    // (8, 9) does not.
    return start.x() <= kEdgeWidth && delta.x() > 0 && std::abs(delta.x()) > std::abs(delta.y());
}
