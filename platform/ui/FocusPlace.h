#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class View;

// Where the keyboard's focus sits in a list or a grid, so that it is found again once the list
// was drawn anew and its cells were handed to other rows: the row (or item), the focused view's
// way down from that row's cell, and what the row says (the texts of its labels outside the
// focused view). A row that says the same is the same item, wherever it went; without one the
// row at the old place is.
class FocusPlace final {
public:
    FocusPlace() = default;
    // The place of a view inside a list's cell; empty for a view elsewhere.
    [[nodiscard]] static FocusPlace of(View* view);

    [[nodiscard]] bool isEmpty() const { return !m_list; }
    // Whether the view still sits at this place: shown in the cell of the same row, which says
    // the same.
    [[nodiscard]] bool holds(const View* view) const;
    // The view at this place now: in the shown row that says the same, the nearest to the old
    // row, else in the row at the old place; the row's cell itself when it holds no such view.
    // Null when the list is gone or shows neither row.
    [[nodiscard]] View* find() const;
    // The same way down in the cell of another row of the list (one the item was moved to).
    [[nodiscard]] View* findAt(const IndexPath& path) const;

private:
    [[nodiscard]] View* cellAt(const IndexPath& path) const;
    [[nodiscard]] std::optional<IndexPath> pathOf(const View* cell) const;
    [[nodiscard]] QList<IndexPath> shownPaths() const;
    [[nodiscard]] View* follow(View* cell) const;

    QPointer<ScrollView> m_list;
    IndexPath m_path;
    QList<int> m_route;
    QString m_text;
};
