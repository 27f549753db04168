#pragma once

#include "platform/ui/View.h"

#include <QString>
#include <QtGlobal>

// Placements inside a nib's content (the group that loads the nib), on top of the layout
// helper's forms: all of them are rules on the view, so the keys are laid out again when the
// group is resized.
//
// Each form comes in two kinds: in the view's superview, or in the container the view is about
// to be added to. A rule added to a view already in its container lays the whole container out
// again at once; a group that gives its views their rules before adding them is laid out once
// per view instead of once per rule, with the same frames in the end.
namespace kit {

// The view's centre on the container's vertical (horizontal) centre line, moved by offset.
void centreX(View* view, qreal offset = 0);
void centreY(View* view, qreal offset = 0);
void centreX(View* view, View* container, qreal offset = 0);
void centreY(View* view, View* container, qreal offset = 0);
// Left edge inset from the container's left; right edge inset from the container's right.
void pinLeft(View* view, qreal inset);
void pinRight(View* view, qreal inset);
void pinLeft(View* view, View* container, qreal inset);
void pinRight(View* view, View* container, qreal inset);
// Top edge inset from the container's top; bottom edge inset from the container's bottom.
void pinTop(View* view, View* container, qreal inset);
void pinBottom(View* view, qreal inset);
void pinBottom(View* view, View* container, qreal inset);
// The four edges on the container's, in the layout helper's order (top, left, right, bottom).
void pinEdges(View* view, View* container);
// Own width and height.
void size(View* view, qreal width, qreal height);

// A new T named after its outlet, not yet in any view.
template <typename T>
T* named(const QString& name)
{
    auto* view = new T();
    view->setName(name);
    return view;
}

// A new T named after its outlet, added to the parent.
template <typename T>
T* addNamed(View* parent, const QString& name)
{
    auto* view = new T();
    view->setName(name);
    parent->addSubview(view);
    return view;
}

} // namespace kit
