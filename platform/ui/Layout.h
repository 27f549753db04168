#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewLayout.h"

#include <QList>
#include <QSizeF>
#include <QtGlobal>

class View;

// The layout helper of the screens: the few constraint forms the panels use, kept as data on
// the views (ViewLayout) and resolved into plain frames, so a test reads frames and constants.
// Each builder stores its rule on the view it places, lays that view's container out at once and
// returns the rule. A view is laid out again whenever its container changes size, a constant
// changes or a rule is added; views without rules keep the frames code gives them.
//
// A placement rule refers to the view's own superview (in its bounds) or to a sibling; rules
// that name any other view are ignored. Within a container, rows are spread first, then each
// subview is placed in order, so a rule may refer to a sibling placed before it.
class Layout final {
public:
    Layout() = delete;

    // The general form: item.attribute = toItem.toAttribute × multiplier + constant.
    static LayoutConstraint* constrain(View* item, LayoutAttribute attribute, View* toItem,
                                       LayoutAttribute toAttribute, qreal multiplier, qreal constant);

    // Own width or height = constant.
    static LayoutConstraint* width(View* view, qreal constant);
    static LayoutConstraint* height(View* view, qreal constant);
    // Own height = own width × ratio.
    static LayoutConstraint* heightFromWidth(View* view, qreal ratio);
    // The four edges equal to the superview's, in the order top, left, right, bottom.
    static QList<LayoutConstraint*> pinEdges(View* view);
    // The same on `container`, the view's superview or the one it is about to be added to.
    static QList<LayoutConstraint*> pinEdges(View* view, View* container);
    // Top = superview top + constant.
    static LayoutConstraint* top(View* view, qreal constant);
    // Left = another view's left (+ constant); the other view is a sibling.
    static LayoutConstraint* alignLeft(View* view, View* other, qreal constant = 0);

    // A row across the container: equal spaces, before the first and after the last too.
    static void spreadRow(View* container, const QList<View*>& views);
    // A row across the container with fixed outer insets and equal spaces between the views.
    static void spreadRow(View* container, const QList<View*>& views, qreal leadingInset, qreal trailingInset);

    static void setAutoresizingMask(View* view, unsigned mask);

    // Lays out the container's subviews from their rules now. With an old size, subviews that
    // follow the container by their autoresizing mask take the change first.
    static void resolve(View* container);
    static void resolve(View* container, const QSizeF& oldSize);
    // Applies the view's own width and height rules (those that need no other view).
    static void applyOwnSize(View* view);
    // After a rule of the view was added or changed: its own size, then its container.
    static void ruleChanged(View* view);
};
