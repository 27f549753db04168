#pragma once

#include <QString>
#include <QtGlobal>

class View;

// Stacks a panel's key groups down its key area, full width, with a scaled gap between them:
// the layout the panel nibs share.
class PanelGroupStack final {
public:
    explicit PanelGroupStack(View* area);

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
