/*
 * Finds where an arrow key moves the selection. In a table, it steps one row at a time across
 * sections, skipping empty ones. In a grid, sideways movement follows the flat item order, and
 * vertical movement picks the nearest line by item frames, then the item closest horizontally on
 * that line.
 */
#include "platform/ui/ListNeighbours.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QRectF>

#include <cmath>
#include <limits>

std::optional<IndexPath> ListNeighbours::row(const TableView* table, const IndexPath& path, bool down)
{
    if (down) {
        if (path.row + 1 < table->numberOfRows(path.section))
            return IndexPath::forRow(path.row + 1, path.section);
        // Empty sections are skipped to reach the first row of the next section that has any rows.
        for (int section = path.section + 1; section < table->numberOfSections(); ++section) {
            if (table->numberOfRows(section) > 0)
                return IndexPath::forRow(0, section);
        }
        return std::nullopt;
    }
    if (path.row > 0)
        return IndexPath::forRow(path.row - 1, path.section);
    for (int section = path.section - 1; section >= 0; --section) {
        // Going up lands on the last row of the nearest earlier section that has rows.
        if (const int rows = table->numberOfRows(section); rows > 0)
            return IndexPath::forRow(rows - 1, section);
    }
    return std::nullopt;
}

std::optional<IndexPath> ListNeighbours::item(const CollectionView* grid, const IndexPath& path, bool vertical, bool forward)
{
    // Every item in section order. The flat index lets a sideways step cross from one section into
    // the next.
    QList<IndexPath> all;
    for (int section = 0; section < grid->numberOfSections(); ++section) {
        for (int item = 0; item < grid->numberOfItems(section); ++item)
            all.append(IndexPath::forItem(item, section));
    }
    const qsizetype at = all.indexOf(path);
    // A path that is not in the grid has no neighbour.
    if (at < 0)
        return std::nullopt;
    if (!vertical) {
        const qsizetype next = forward ? at + 1 : at - 1;
        return next >= 0 && next < all.size() ? std::optional(all.at(next)) : std::nullopt;
    }
    const QRectF from = grid->frameForItem(path);
    std::optional<IndexPath> best;
    qreal bestLine = std::numeric_limits<qreal>::max();
    qreal bestSide = std::numeric_limits<qreal>::max();
    for (const IndexPath& other : all) {
        const QRectF frame = grid->frameForItem(other);
        // Items with a null frame are skipped.
        if (frame.isNull())
            continue;
        // Only items whose centre lies past the starting item's bottom edge (or above its top
        // edge) count, so items on the same line are never chosen.
        const bool beyond = forward ? frame.center().y() > from.bottom() : frame.center().y() < from.top();
        if (!beyond)
            continue;
        const qreal line = std::abs(frame.center().y() - from.center().y());
        const qreal side = std::abs(frame.center().x() - from.center().x());
        // Lines compare by a whole point, so the items of one line meet as equals.
        if (std::round(line) < std::round(bestLine) || (std::round(line) == std::round(bestLine) && side < bestSide)) {
            best = other;
            bestLine = line;
            bestSide = side;
        }
    }
    return best;
}
