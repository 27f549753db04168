#pragma once

#include "panels/devices/PanelDescription.h"

#include <QString>
#include <QtGlobal>

class View;

// Stacks a panel's key groups down its key area, full width, with a scaled gap between them:
// the layout the panel nibs share. The standard groups come at the heights every panel gives
// them.
class PanelGroupStack final {
public:
    explicit PanelGroupStack(View* area);

    // The height of a standard group on a screen W points wide.
    [[nodiscard]] static qreal groupHeight(KeyGroup group, qreal screenWidth);

    // The standard group, named after its outlet, below the previous view.
    View* addGroup(KeyGroup group);
    // The view a number pad of that kind is built into, named `name`, as high as the pad.
    View* addNumberPad(const QString& name, NumberPadKind kind);

    // A new T named after its outlet, below the previous one, `height` high.
    template <typename T>
    T* add(const QString& name, qreal height)
    {
        auto* view = new T();
        view->setName(name);
        place(view, height);
        return view;
    }
    [[nodiscard]] qreal top() const { return m_top; }

private:
    void place(View* view, qreal height);

    View* m_area;
    qreal m_width;
    qreal m_gap;
    qreal m_top;
};
