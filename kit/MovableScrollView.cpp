#include "kit/MovableScrollView.h"

#include "platform/ui/Button.h"

MovableScrollView::MovableScrollView(const QRectF& frame)
    : ScrollView(frame)
{
}

bool MovableScrollView::touchesShouldBegin(View* contentView) const
{
    // A touch that is already moving always reaches the content; a new one gets the base answer.
    return ScrollView::touchesShouldBegin(contentView);
}

bool MovableScrollView::touchesShouldCancelInContentView(View* view) const
{
    if (qobject_cast<Button*>(view))
        return true;
    if (auto* scroll = qobject_cast<ScrollView*>(view); scroll && scroll->tag() == 1)
        return true;
    return ScrollView::touchesShouldCancelInContentView(view);
}
