/*
 * Turns placements into layout rules on the view. The one-view forms take the view's superview as
 * the container, and the two-view forms name the container. Each rule goes through
 * Layout::constrain with a multiplier on the container's attribute plus a constant.
 */
#include "panels/kit/KitPlacement.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace kit {

namespace {

constexpr qreal kHalf = 0.5;

} // namespace

void centreX(View* view, qreal offset)
{
    centreX(view, view->superview(), offset);
}

void centreY(View* view, qreal offset)
{
    centreY(view, view->superview(), offset);
}

void centreX(View* view, View* container, qreal offset)
{
    // Left = container width × 0.5 + offset − half the view's width: a 40-point view in a 320-wide
    // container with offset 0 gets 160 − 20 = 140. The half width is read when the rule is made,
    // so a later change of the view's width does not re-centre it.
    Layout::constrain(view, LayoutAttribute::Left, container, LayoutAttribute::Width, kHalf,
                      offset - view->frame().width() / 2);
}

void centreY(View* view, View* container, qreal offset)
{
    Layout::constrain(view, LayoutAttribute::Top, container, LayoutAttribute::Height, kHalf,
                      offset - view->frame().height() / 2);
}

void pinLeft(View* view, qreal inset)
{
    pinLeft(view, view->superview(), inset);
}

void pinRight(View* view, qreal inset)
{
    pinRight(view, view->superview(), inset);
}

void pinBottom(View* view, qreal inset)
{
    pinBottom(view, view->superview(), inset);
}

void pinLeft(View* view, View* container, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Left, container, LayoutAttribute::Left, 1, inset);
}

void pinRight(View* view, View* container, qreal inset)
{
    // The inset is negated so that the right edge lies inset points to the left of the container's
    // right edge.
    Layout::constrain(view, LayoutAttribute::Right, container, LayoutAttribute::Right, 1, -inset);
}

void pinTop(View* view, View* container, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Top, container, LayoutAttribute::Top, 1, inset);
}

void pinBottom(View* view, View* container, qreal inset)
{
    Layout::constrain(view, LayoutAttribute::Bottom, container, LayoutAttribute::Bottom, 1, -inset);
}

void pinEdges(View* view, View* container)
{
    Layout::pinEdges(view, container);
}

void size(View* view, qreal width, qreal height)
{
    Layout::width(view, width);
    Layout::height(view, height);
}

} // namespace kit
