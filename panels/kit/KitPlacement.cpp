#include "panels/kit/KitPlacement.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace kit {

namespace {

constexpr qreal kHalf = 0.5;

} // namespace

void centreX(View* view, qreal offset)
{
    Layout::constrain(view, LayoutAttribute::Left, view->superview(), LayoutAttribute::Width, kHalf,
                      offset - view->frame().width() / 2);
}

void centreY(View* view, qreal offset)
{
    Layout::constrain(view, LayoutAttribute::Top, view->superview(), LayoutAttribute::Height, kHalf,
                      offset - view->frame().height() / 2);
}

void pinLeft(View* view, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Left, view->superview(), LayoutAttribute::Left, 1, inset);
}

void pinRight(View* view, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Right, view->superview(), LayoutAttribute::Right, 1, -inset);
}

void pinBottom(View* view, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Bottom, view->superview(), LayoutAttribute::Bottom, 1, -inset);
}

void size(View* view, qreal width, qreal height)
{
    Layout::width(view, width);
    Layout::height(view, height);
}

} // namespace kit
