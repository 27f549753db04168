/*
 * Lays out a flow grid and keeps live cells only near the shown area. computeLayout asks the data
 * source and delegate for counts, sizes, insets and spacings, and stores every item, header and
 * footer frame plus the content size. layoutVisible then creates headers and footers and hands the
 * recycler the items within kPrefetch of the view. reloadData and layoutSubviews run both steps,
 * while scrolling runs only the second. Deletions gathered in a batch are checked against the new
 * counts, and a full reload follows either way.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/UiLog.h"

#include <QDebug>

namespace {

// Margin in content units added on every side of the shown rect, so cells just outside it already
// exist when they scroll in.
constexpr qreal kPrefetch = 50;

} // namespace

CollectionView::CollectionView(const QRectF& frame)
    : ScrollView(frame)
    , m_cells([](CollectionViewCell* cell) {
        // The retire rule also clears the highlight, and it lets every cell wait for reuse.
        cell->setHighlighted(false);
        return true;
    })
{
    m_tap = new TapGestureRecognizer([this](GestureRecognizer* g) {
        // The tap point is taken in content coordinates to match the stored frames; a tap on empty
        // space or spacing selects nothing.
        if (auto path = indexPathForItemAtPoint(g->locationInView(contentView())))
            tapItem(*path);
    });
    // Touches still reach the cells under the tap while it is being recognised.
    m_tap->setCancelsTouchesInView(false);
    addGestureRecognizer(m_tap);
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate)
{
    m_collectionDelegate = delegate;
    // A typed pointer is kept for the layout and selection questions, and the scroll view gets the
    // same delegate for its own callbacks.
    ScrollView::setDelegate(delegate);
}

void CollectionView::registerCell(const QString& identifier, CellMaker maker)
{
    m_cells.registerCell(identifier, std::move(maker));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier, const IndexPath&)
{
    CollectionViewCell* cell = m_cells.dequeue(identifier);
    // This asserts only when nothing is registered; a maker that returns null passes unnoticed.
    Q_ASSERT_X(cell || m_cells.hasMaker(identifier), "CollectionView", "no cell registered for the identifier");
    return cell;
}

void CollectionView::computeLayout()
{
    m_counts.clear();
    m_frames.clear();
    m_headerFrames.clear();
    m_footerFrames.clear();
    const bool vertical = m_direction == ScrollDirection::Vertical;
    const qreal extent = vertical ? bounds().width() : bounds().height();
    qreal cursor = 0; // along the scroll direction
    // Everything is rebuilt from scratch each time, and negative counts from the data source count
    // as zero.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    for (int s = 0; s < sections; ++s) {
        const int count = std::max(0, m_dataSource->numberOfItems(this, s));
        m_counts.append(count);
        EdgeInsets inset = m_sectionInset;
        qreal lineSpacing = m_lineSpacing;
        qreal itemSpacing = m_itemSpacing;
        QSizeF headerSize;
        QSizeF footerSize;
        if (m_collectionDelegate) {
            if (auto v = m_collectionDelegate->referenceSizeForFooter(this, s))
                footerSize = *v;
            if (auto v = m_collectionDelegate->insetForSection(this, s))
                inset = *v;
            if (auto v = m_collectionDelegate->minimumLineSpacing(this, s))
                lineSpacing = *v;
            if (auto v = m_collectionDelegate->minimumInteritemSpacing(this, s))
                itemSpacing = *v;
            if (auto v = m_collectionDelegate->referenceSizeForHeader(this, s))
                headerSize = *v;
        }
        // QSizeF::isEmpty is true when either side is zero or less, so a header needs both sides
        // positive even though only one is used.
        if (!headerSize.isEmpty()) {
            m_headerFrames.insert(s, vertical ? QRectF(0, cursor, bounds().width(), headerSize.height())
                                              : QRectF(cursor, 0, headerSize.width(), bounds().height()));
            cursor += vertical ? headerSize.height() : headerSize.width();
        }
        cursor += vertical ? inset.top : inset.left;
        const qreal lineStart = vertical ? inset.left : inset.top;
        const qreal lineEnd = extent - (vertical ? inset.right : inset.bottom);
        // Break the items into lines, then spread each full line's spare room between its items.
        QList<QList<QPair<int, QSizeF>>> lines;
        QList<QPair<int, QSizeF>> line;
        qreal used = 0;
        for (int i = 0; i < count; ++i) {
            QSizeF size = m_itemSize;
            if (m_collectionDelegate) {
                if (auto v = m_collectionDelegate->sizeForItem(this, IndexPath{s, i}))
                    size = *v;
            }
            const qreal across = vertical ? size.width() : size.height();
            // A line breaks when the next item plus spacing would overflow the room; the first
            // item of a line is always placed, even if too wide. The 0.001 tolerance keeps exact
            // fits together. For example, with room 320, items 100 wide and spacing 10,
            // 100+10+100+10+100 = 320 fits three items.
            if (!line.isEmpty() && used + itemSpacing + across > lineEnd - lineStart + 0.001) {
                lines.append(line);
                line.clear();
                used = 0;
            }
            used += (line.isEmpty() ? 0 : itemSpacing) + across;
            line.append({i, size});
        }
        if (!line.isEmpty())
            lines.append(line);
        qreal lastGap = itemSpacing;
        for (int l = 0; l < lines.size(); ++l) {
            const auto& items = lines.at(l);
            qreal total = 0;
            qreal depth = 0;
            for (const auto& item : items) {
                total += vertical ? item.second.width() : item.second.height();
                depth = std::max(depth, vertical ? item.second.height() : item.second.width());
            }
            qreal gap = itemSpacing;
            const bool last = l == lines.size() - 1;
            // Full lines are justified: spare room is split evenly between items, so the first and
            // last items touch the insets. For example, three 90-wide items in room 320 get gaps
            // of (320-270)/2 = 25.
            if (items.size() > 1 && !last)
                gap = (lineEnd - lineStart - total) / (items.size() - 1);
            else if (items.size() > 1 && last)
                gap = std::max(itemSpacing, lines.size() > 1 ? lastGap : itemSpacing);
            lastGap = gap;
            qreal along = lineStart;
            for (const auto& item : items) {
                const QSizeF size = item.second;
                const qreal offsetInLine = ((vertical ? size.height() : size.width()) - depth) / 2;
                // The offsetInLine terms cancel, so each item is centred across the line's depth:
                // a 40-tall item in a 60-deep line sits 10 below the line's top.
                const QRectF frame = vertical
                                         ? QRectF(along, cursor - offsetInLine + (depth - size.height()) / 2 + offsetInLine,
                                                  size.width(), size.height())
                                         : QRectF(cursor + (depth - size.width()) / 2, along, size.width(), size.height());
                m_frames.insert(IndexPath{s, item.first}, frame);
                along += (vertical ? size.width() : size.height()) + gap;
            }
            // No line spacing follows the last line; the section's closing inset comes instead.
            cursor += depth + (last ? 0 : lineSpacing);
        }
        cursor += vertical ? inset.bottom : inset.right;
        if (!footerSize.isEmpty()) {
            m_footerFrames.insert(s, vertical ? QRectF(0, cursor, bounds().width(), footerSize.height())
                                              : QRectF(cursor, 0, footerSize.width(), bounds().height()));
            cursor += vertical ? footerSize.height() : footerSize.width();
        }
    }
    setContentSize(vertical ? QSizeF(bounds().width(), cursor) : QSizeF(cursor, bounds().height()));
}

void CollectionView::reloadData()
{
    // Scroll- and layout-driven passes stay off until the first reload.
    m_laidOut = true;
    m_cells.recycleVisible();
    qDeleteAll(m_headers);
    m_headers.clear();
    qDeleteAll(m_footers);
    m_footers.clear();
    // Selection is cleared because the same paths may now name other items.
    m_selected.clear();
    computeLayout();
    layoutVisible();
}

bool CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    // The counts before the batch come from the last layout, not from the data source.
    const QList<int> before = m_counts;
    // While m_inBatch is set, deleteItems only records its paths.
    m_inBatch = true;
    m_pendingDeletes.clear();
    if (updates)
        updates();
    m_inBatch = false;
    QHash<int, int> removed;
    for (const IndexPath& path : std::as_const(m_pendingDeletes))
        removed[path.section] += 1;
    // The batch is consistent only when the section count is unchanged and each section lost
    // exactly its deleted items. For example, with 5 items before and two paths deleted in section
    // 0, the source must now report 3.
    bool consistent = m_dataSource && m_dataSource->numberOfSections(this) == before.size();
    for (int s = 0; consistent && s < before.size(); ++s) {
        if (m_dataSource->numberOfItems(this, s) != before.at(s) - removed.value(s))
            consistent = false;
    }
    if (!consistent)
        qCWarning(lcPlatformUi) << "CollectionView: the item count after a batch update does not match; reloading instead";
    m_lastConsistent = consistent;
    m_pendingDeletes.clear();
    // Both outcomes end in a full reload, and completion always gets true.
    reloadData();
    if (completion)
        completion(true);
    return consistent;
}

void CollectionView::deleteItems(const QList<IndexPath>& indexPaths)
{
    if (m_inBatch) {
        m_pendingDeletes.append(indexPaths);
        return;
    }
    // Outside a batch the call wraps itself in one so the count check still runs; the inner call
    // sees m_inBatch and only records the paths.
    performBatchUpdates([&] { deleteItems(indexPaths); });
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& path) const
{
    return m_cells.visibleCell(path);
}

QList<CollectionViewCell*> CollectionView::visibleCells() const
{
    return m_cells.visibleCells();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    return m_cells.indexPathOf(cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF& point) const
{
    // This is a linear scan in key order, and the first frame that contains the point wins.
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        if (it.value().contains(point))
            return it.key();
    }
    return std::nullopt;
}

QRectF CollectionView::frameForItem(const IndexPath& path) const
{
    return m_frames.value(path);
}

void CollectionView::scrollToItem(const IndexPath& path, bool animated)
{
    const QRectF frame = frameForItem(path);
    // An unknown path gives a null rect, so nothing scrolls.
    if (!frame.isNull())
        scrollRectToVisible(frame, animated);
}

void CollectionView::selectItem(const IndexPath& path)
{
    // The path is recorded even when its cell is off screen; layoutVisible applies it when the
    // cell is shown.
    if (!m_selected.contains(path))
        m_selected.append(path);
    if (CollectionViewCell* cell = cellForItem(path))
        cell->setSelected(true);
}

void CollectionView::deselectItem(const IndexPath& path)
{
    m_selected.removeAll(path);
    if (CollectionViewCell* cell = cellForItem(path))
        cell->setSelected(false);
}

void CollectionView::tapItem(const IndexPath& path)
{
    if (m_collectionDelegate && !m_collectionDelegate->shouldSelectItem(this, path))
        return;
    // Selection is single: the list is copied because deselectItem removes from m_selected.
    // Tapping a selected item reselects it and calls didSelectItem again.
    for (const IndexPath& other : QList<IndexPath>(m_selected))
        deselectItem(other);
    selectItem(path);
    if (m_collectionDelegate)
        m_collectionDelegate->didSelectItem(this, path);
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // m_inLayout stops re-entry when setContentSize or addSubview inside the pass triggers layout
    // or an offset change again.
    if (m_laidOut && !m_inLayout) {
        m_inLayout = true;
        computeLayout();
        layoutVisible();
        m_inLayout = false;
    }
}

void CollectionView::contentOffsetDidChange()
{
    if (m_laidOut && !m_inLayout)
        layoutVisible();
    // Where the content is opaque, Qt moves what was shown and paints only the part that came
    // into view; a cell cut by that part's edge is painted again whole, so that it never shows
    // two paints joined at a seam (a border's corner drawn twice, say).
    const QRectF shown(contentOffset(), bounds().size());
    // The first call only records the shown rect.
    if (!m_lastShown.isNull() && shown != m_lastShown) {
        for (CollectionViewCell* cell : m_cells.visible()) {
            const QRectF frame = cell->frame();
            // Cells lying wholly inside the previous rect were moved intact; the others touching
            // the new rect are repainted.
            if (frame.intersects(shown) && !m_lastShown.contains(frame))
                cell->update();
        }
    }
    m_lastShown = shown;
}

void CollectionView::layoutVisible()
{
    if (!m_dataSource)
        return;
    const QRectF shown = QRectF(contentOffset(), bounds().size()).adjusted(-kPrefetch, -kPrefetch, kPrefetch, kPrefetch);
    // Headers and footers are made for every section with a frame, shown or not, and kept until
    // reloadData. A null view is asked for again on the next pass.
    for (auto it = m_headerFrames.cbegin(); it != m_headerFrames.cend(); ++it) {
        View* header = m_headers.value(it.key(), nullptr);
        if (!header) {
            header = m_dataSource->viewForHeader(this, it.key());
            if (!header)
                continue;
            m_headers.insert(it.key(), header);
            addSubview(header);
        }
        header->setFrame(it.value());
    }
    for (auto it = m_footerFrames.cbegin(); it != m_footerFrames.cend(); ++it) {
        View* footer = m_footers.value(it.key(), nullptr);
        if (!footer) {
            footer = m_dataSource->viewForFooter(this, it.key());
            if (!footer)
                continue;
            m_footers.insert(it.key(), footer);
            addSubview(footer);
        }
        footer->setFrame(it.value());
    }
    // Items that left the view give their cells back before new items ask for cells.
    QList<IndexPath> wanted;
    // wanted follows m_frames' key order, and the place callback finds each frame by its index in
    // that list.
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        if (it.value().intersects(shown))
            wanted.append(it.key());
    }
    m_cells.show(
        wanted,
        [this](const IndexPath& path) {
            // The data source normally dequeues, so the cell may come from the pool and already be
            // a subview.
            CollectionViewCell* cell = m_dataSource->cellForItem(this, path);
            if (!cell)
                return cell;
            if (cell->superview() != contentView())
                addSubview(cell);
            // enqueue hid the cell, and a reused one stays hidden unless shown here.
            cell->setHidden(false);
            cell->setSelected(m_selected.contains(path));
            return cell;
        },
        [this, &wanted](CollectionViewCell* cell, qsizetype index) { cell->setFrame(m_frames.value(wanted.at(index))); });
}
