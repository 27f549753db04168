/*
 * Records where a focused view sits inside a table or collection cell, and finds it again after
 * the list's cells were handed to other rows. of walks up to the enclosing cell and its list, then
 * stores the cell's index path, the route of child-view indices from the cell down to the view,
 * and the row's label text. holds checks that the view is still at that path, route and text. find
 * looks through the shown rows for the same text, nearest first, and falls back to the old path.
 * The private helpers branch on whether the list is a table or a collection.
 */
#include "platform/ui/FocusPlace.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <cstdlib>
#include <limits>

namespace {

// The views among a widget's children, in their order: the way down counts only these, so a
// drawn ring or a helper object inside a cell changes no step.
QList<View*> childViews(const QWidget* widget)
{
    QList<View*> views;
    for (QObject* child : widget->children()) {
        if (auto* view = qobject_cast<View*>(child))
            views.append(view);
    }
    return views;
}

// What a row says: its shown labels' texts outside `except` (the focused view, whose own text
// may be what a press changed).
QString rowText(const View* cell, const View* except)
{
    QStringList texts;
    for (const Label* label : cell->findChildren<Label*>()) {
        // Skips hidden and empty labels and any label inside the excluded view, so a label that
        // the focused control itself changes does not alter the row's text.
        if (label->isHidden() || label->text().isEmpty() || (except && (label == except || except->isAncestorOf(label))))
            continue;
        texts.append(label->text());
    }
    return texts.join(QChar(u'\n'));
}

int distance(const IndexPath& a, const IndexPath& b)
{
    // Weighs sections far above rows: row 5 of the same section (distance 5) beats row 0 of the
    // next section (distance 100000).
    return std::abs(a.section - b.section) * 100000 + std::abs(a.row - b.row);
}

} // namespace

FocusPlace FocusPlace::of(View* view)
{
    FocusPlace place;
    View* cell = nullptr;
    // Stops at the window, so a view outside any cell yields an empty place.
    for (QWidget* w = view; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<TableViewCell*>(w) || qobject_cast<CollectionViewCell*>(w)) {
            cell = static_cast<View*>(w);
            break;
        }
    }
    if (!cell)
        return place;
    for (QWidget* w = cell->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<TableView*>(w) || qobject_cast<CollectionView*>(w)) {
            place.m_list = static_cast<ScrollView*>(w);
            break;
        }
    }
    const auto path = place.pathOf(cell);
    // A cell the list gives no path for leaves the place empty, because isEmpty checks only the
    // list.
    if (!path) {
        place.m_list = nullptr;
        return place;
    }
    place.m_path = *path;
    // Builds the route from the bottom up by prepending: a view that is the second View child of
    // the cell's first View child gives [0, 1].
    for (QWidget* w = view; w != cell; w = w->parentWidget())
        place.m_route.prepend(int(childViews(w->parentWidget()).indexOf(static_cast<View*>(w))));
    // When the cell itself has the focus, no label is excluded.
    place.m_text = rowText(cell, view == cell ? nullptr : view);
    return place;
}

std::optional<IndexPath> FocusPlace::pathOf(const View* cell) const
{
    if (auto* table = qobject_cast<TableView*>(m_list.data()))
        return table->indexPathForCell(qobject_cast<const TableViewCell*>(cell));
    if (auto* grid = qobject_cast<CollectionView*>(m_list.data()))
        return grid->indexPathForCell(qobject_cast<const CollectionViewCell*>(cell));
    return std::nullopt;
}

View* FocusPlace::cellAt(const IndexPath& path) const
{
    if (auto* table = qobject_cast<TableView*>(m_list.data()))
        return table->cellForRow(path);
    if (auto* grid = qobject_cast<CollectionView*>(m_list.data()))
        return grid->cellForItem(path);
    return nullptr;
}

QList<IndexPath> FocusPlace::shownPaths() const
{
    QList<IndexPath> paths;
    if (auto* table = qobject_cast<TableView*>(m_list.data())) {
        for (const TableViewCell* cell : table->visibleCells()) {
            if (const auto path = table->indexPathForCell(cell))
                paths.append(*path);
        }
    } else if (auto* grid = qobject_cast<CollectionView*>(m_list.data())) {
        for (const CollectionViewCell* cell : grid->visibleCells()) {
            if (const auto path = grid->indexPathForCell(cell))
                paths.append(*path);
        }
    }
    return paths;
}

bool FocusPlace::holds(const View* view) const
{
    if (!m_list || !view || !view->isVisible())
        return false;
    // The cell now at the stored path must contain the view, the route must lead to it, and the
    // row must say the same text.
    View* cell = cellAt(m_path);
    // The same cell at the same row may show another item by now (one moved up into it).
    return cell && (cell == view || cell->isAncestorOf(view)) && follow(cell) == view
           && rowText(cell, view == cell ? nullptr : view) == m_text;
}

View* FocusPlace::follow(View* cell) const
{
    View* at = cell;
    for (const int step : m_route) {
        const QList<View*> children = childViews(at);
        // A route that no longer fits the cell's children gives null, which findAt turns into the
        // cell itself.
        if (step < 0 || step >= children.size())
            return nullptr;
        at = children.at(step);
    }
    return at;
}

View* FocusPlace::find() const
{
    if (!m_list)
        return nullptr;
    std::optional<IndexPath> best;
    int bestDistance = std::numeric_limits<int>::max();
    // An empty recorded text cannot tell rows apart, so only the old path is tried.
    if (!m_text.isEmpty()) {
        for (const IndexPath& path : shownPaths()) {
            View* cell = cellAt(path);
            if (!cell)
                continue;
            View* inside = follow(cell);
            if (rowText(cell, inside == cell ? nullptr : inside) != m_text)
                continue;
            // Strictly less keeps the first of equally near rows in shownPaths order.
            if (const int d = distance(path, m_path); d < bestDistance) {
                best = path;
                bestDistance = d;
            }
        }
    }
    // With no matching row the old path is used, and the result is null when cellAt finds no cell
    // there.
    return findAt(best.value_or(m_path));
}

View* FocusPlace::findAt(const IndexPath& path) const
{
    View* cell = cellAt(path);
    if (!cell)
        return nullptr;
    View* inside = follow(cell);
    // A missing or hidden target falls back to the row's cell, so the focus still lands in the
    // right row.
    return inside && !inside->isHidden() ? inside : cell;
}
