#pragma once

#include "platform/ui/View.h"

#include <QString>
#include <QtGlobal>

// Placements inside a nib's content view, on top of the layout helper's forms: all of them are
// rules on the view, so the content lays itself out again when its owner is resized.
namespace kit {

// The view's centre on the container's vertical (horizontal) centre line, moved by offset.
void centreX(View* view, qreal offset = 0);
void centreY(View* view, qreal offset = 0);
// Left edge inset from the container's left; right edge inset from the container's right.
void pinLeft(View* view, qreal inset);
void pinRight(View* view, qreal inset);
// Bottom edge inset from the container's bottom.
void pinBottom(View* view, qreal inset);
// Own width and height.
void size(View* view, qreal width, qreal height);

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
