#pragma once

#include "news/list/TouchView.h"

#include <QList>
#include <QPointer>

#include <optional>

class Label;

// The two cell lists of one subscription editor, shared by the editor and all its cells, with
// the "更多频道" title that moves between them. The order of a list is the order of its grid.
class OrderCells final {
public:
    static constexpr double kLayoutDuration = 0.3;

    [[nodiscard]] QList<TouchView*>& list(OrderGrid::Section section);
    [[nodiscard]] const QList<TouchView*>& list(OrderGrid::Section section) const;
    [[nodiscard]] qsizetype fixedCount() const;
    [[nodiscard]] int array2StartY() const { return OrderGrid::array2StartY(m_subscribed.size()); }
    // Where a cell is now: its section and index.
    [[nodiscard]] qsizetype indexOf(const TouchView* cell) const;

    // The grid's measures across, for the editor's width (the 320-point grid until set).
    void setColumns(const OrderGrid::Columns& columns) { m_columns = columns; }
    [[nodiscard]] const OrderGrid::Columns& columns() const { return m_columns; }

    void setMoreTitle(Label* title) { m_moreTitle = title; }

    // Adds a new cell at the end of a section.
    void append(TouchView* cell, OrderGrid::Section section);
    // Takes the cell out of its list and puts it into `section` at `index` (clamped), or at the
    // end without one; the cell belongs to that section from then on.
    void move(TouchView* cell, OrderGrid::Section section, std::optional<qsizetype> index = std::nullopt);

    // The slot of each cell's place in its list (and the title's place), at once.
    void place();
    // The same, moved there in 0.3 s; `except` (the dragged cell) stays under the finger.
    void layOut(const TouchView* except = nullptr);

private:
    [[nodiscard]] QRectF slotFrame(OrderGrid::Section section, qsizetype index, int s) const;
    void apply(const TouchView* except);

    QList<TouchView*> m_subscribed;
    QList<TouchView*> m_more;
    QPointer<Label> m_moreTitle;
    OrderGrid::Columns m_columns;
};
