/*
 * Lays out a scrolling list of sections and rows from a data source and a delegate, and gives
 * cells only to rows near the visible area. computeLayout asks for counts and heights and stores
 * every header and row position in m_sections. Row lookups and layout read those positions, so
 * they hold only after computeLayout. layoutVisible runs on scroll and layout, makes headers
 * lazily and hands the wanted paths to m_cells, which recycles cells of rows that left. Taps
 * select rows, a left swipe reveals a delete button, and editing lets cells be dragged within
 * their section; each ends in new frames or reloadData.
 */
#include "platform/ui/TableView.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/UiLog.h"

#include <QDebug>

namespace {

constexpr qreal kPlainHeaderHeight = 22;
constexpr qreal kGroupedHeaderHeight = 35;
constexpr qreal kDeleteButtonWidth = 74;
constexpr qreal kIndexWidth = 16;
// Room of the editing control in front of an indented row.
constexpr qreal kEditingIndent = 38;
// Rows this far outside the view already get their cells.
constexpr qreal kPrefetch = 44;

} // namespace

TableView::TableView(const QRectF& frame, Style style)
    : ScrollView(frame)
    , m_style(style)
    // A cell its data source keeps is never handed out to another row.
    , m_cells([](TableViewCell* cell) {
        // Each cell returned to the pool is first put down, so a cell lifted by a drag is not
        // reused lifted.
        cell->setLifted(false);
        return !cell->isKeptByDataSource();
    })
{
    setBackgroundColor(style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    setAlwaysBounceVertical(true);
    m_tap = new TapGestureRecognizer([this](GestureRecognizer* g) {
        // While a delete button shows, a tap anywhere only hides it and selects nothing.
        if (m_swiped) {
            hideDeleteConfirmation();
            return;
        }
        // Content coordinates match the row tops stored in m_sections.
        const QPointF point = g->locationInView(contentView());
        if (auto path = indexPathForRowAtPoint(point))
            tapRow(*path);
    });
    // Touches still reach the cells' own controls.
    m_tap->setCancelsTouchesInView(false);
    addGestureRecognizer(m_tap);
    m_swipe = new SwipeGestureRecognizer([this](GestureRecognizer* g) {
        const QPointF point = g->locationInView(contentView());
        if (auto path = indexPathForRowAtPoint(point))
            showDeleteConfirmation(*path);
    });
    m_swipe->setDirection(SwipeGestureRecognizer::Direction::Left);
    // With the table as delegate, gestureRecognizerShouldBegin decides whether the swipe may
    // start.
    m_swipe->setDelegate(this);
    addGestureRecognizer(m_swipe);
    // Scrolling waits for the swipe to fail, so a left swipe on a deletable row does not scroll.
    panGestureRecognizer()->requireGestureRecognizerToFail(m_swipe);
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setTableHeaderView(View* view)
{
    // A replaced header is deleted later; setting the same view again keeps it.
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view)
        addSubview(view);
    // Before the first reloadData nothing is laid out; afterwards a new header shifts every row.
    if (m_laidOut)
        reloadData();
}

void TableView::setTableFooterView(View* view)
{
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view)
        addSubview(view);
    if (m_laidOut)
        reloadData();
}

void TableView::registerCell(const QString& identifier, CellMaker maker)
{
    m_cells.registerCell(identifier, std::move(maker));
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier)
{
    return m_cells.dequeue(identifier);
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier, const IndexPath&)
{
    TableViewCell* cell = dequeueReusableCell(identifier);
    // Asserts in debug builds that a cell came back; the index path plays no part.
    Q_ASSERT_X(cell, "TableView", "no cell registered for the identifier");
    return cell;
}

qreal TableView::headerHeightFor(int section)
{
    // Order: the delegate's answer, then a table-wide m_headerHeight of 0 or more, then the style.
    // Grouped is always 35, and plain is 22 only with a title, else 0.
    if (m_tableDelegate) {
        if (auto h = m_tableDelegate->heightForHeader(this, section))
            return *h;
    }
    if (m_headerHeight >= 0)
        return m_headerHeight;
    const bool titled = m_dataSource && !m_dataSource->titleForHeader(this, section).isEmpty();
    if (m_style == Style::Grouped)
        return kGroupedHeaderHeight;
    return titled ? kPlainHeaderHeight : 0;
}

void TableView::computeLayout()
{
    m_rowCounts.clear();
    m_sections.clear();
    // Rows start below the table header.
    qreal y = m_tableHeader ? m_tableHeader->frame().height() : 0;
    // Negative counts from the data source count as zero.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.headerTop = y;
        section.headerHeight = headerHeightFor(s);
        y += section.headerHeight;
        const int rows = std::max(0, m_dataSource->numberOfRows(this, s));
        m_rowCounts.append(rows);
        for (int r = 0; r < rows; ++r) {
            qreal h = m_rowHeight;
            if (m_tableDelegate) {
                // The delegate's height, when it gives one, overrides m_rowHeight. A titled plain
                // section of two 44-point rows spans 0 to 110.
                if (auto answer = m_tableDelegate->heightForRow(this, IndexPath{s, r}))
                    h = *answer;
            }
            section.rowTops.append(y);
            section.rowHeights.append(h);
            y += h;
        }
        m_sections.append(section);
    }
    if (m_tableFooter) {
        // The footer goes after the last row at full width, keeping its own height.
        m_tableFooter->setFrame(QRectF(0, y, bounds().width(), m_tableFooter->frame().height()));
        y += m_tableFooter->frame().height();
    }
    if (m_tableHeader)
        m_tableHeader->setFrame(QRectF(0, 0, bounds().width(), m_tableHeader->frame().height()));
    setContentSize(QSizeF(bounds().width(), y));
}

void TableView::reloadData()
{
    // Once set, layoutSubviews and scrolling start laying out rows.
    m_laidOut = true;
    hideDeleteConfirmation();
    // Every visible cell returns to the pool and every header is deleted, so all are asked for
    // again; the selection is forgotten.
    m_cells.recycleVisible();
    qDeleteAll(m_headers);
    m_headers.clear();
    m_selected.reset();
    computeLayout();
    refreshIndex();
    layoutVisible();
}

void TableView::reloadRows(const QList<IndexPath>& indexPaths, TableViewRowAnimation)
{
    if (!m_dataSource)
        return;
    for (const IndexPath& path : indexPaths) {
        // Only rows on screen reload. The old cell is pooled first so the data source may dequeue
        // it again, and the new cell takes its frame.
        TableViewCell* old = m_cells.takeVisible(path);
        if (!old)
            continue;
        const QRectF frame = old->frame();
        m_cells.enqueue(old);
        TableViewCell* cell = m_dataSource->cellForRow(this, path);
        if (!cell)
            continue;
        // A freshly made cell is added to the content here.
        if (cell->superview() != contentView())
            addSubview(cell);
        cell->setHidden(false);
        cell->setSelected(m_selected == path);
        cell->setFrame(frame);
        applyEditing(cell, path);
        m_cells.setVisible(path, cell);
    }
}

void TableView::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    hideDeleteConfirmation();
    for (auto it = m_cells.visible().cbegin(); it != m_cells.visible().cend(); ++it)
        applyEditing(it.value(), it.key());
}

void TableView::applyEditing(TableViewCell* cell, const IndexPath& path)
{
    // The reorder handle shows only in editing and where the data source allows a move.
    const bool movable = m_editing && m_dataSource && m_dataSource->canMoveRow(this, path);
    cell->setShowsReorderControl(movable);
    bool indent = m_editing;
    if (indent && m_tableDelegate) {
        // With a delegate, a row indents only if its style is not None and the delegate agrees;
        // without one, every row indents in editing.
        indent = m_tableDelegate->editingStyleForRow(this, path) != TableViewCellEditingStyle::None
                 && m_tableDelegate->shouldIndentWhileEditingRow(this, path);
    }
    cell->setEditingIndent(indent ? kEditingIndent : 0);
    // Guarded pointers let the drag callback outlive either table or cell without effect.
    QPointer<TableView> self(this);
    QPointer<TableViewCell> guard(cell);
    cell->setOnReorderDrag([self, guard](qreal dy, bool dropped) {
        if (self && guard)
            self->reorderDrag(guard, dy, dropped);
    });
}

void TableView::reorderDrag(TableViewCell* cell, qreal dy, bool dropped)
{
    const auto from = indexPathForCell(cell);
    // A cell no longer on screen ends the drag.
    if (!from)
        return;
    const int target = reorderTarget(*from, dy);
    if (!dropped) {
        // The row follows the finger over the others, which stand aside to show where it would
        // land; the table holds still meanwhile.
        setScrollEnabled(false);
        cell->raise();
        cell->setLifted(true);
        m_reorder = Reorder{*from, target, dy};
        placeRowsAroundHeldRow();
        return;
    }
    // The reorder state is cleared before rows are placed, so they return home. Then the move is
    // committed and the table reloads.
    m_reorder.reset();
    setScrollEnabled(true);
    cell->setLifted(false);
    placeRowsAroundHeldRow();
    moveRowByUser(*from, IndexPath{from->section, target});
}

int TableView::reorderTarget(const IndexPath& from, qreal dy) const
{
    const QRectF home = rectForRow(from);
    const int rows = numberOfRows(from.section);
    const QRectF first = rectForRow({from.section, 0});
    const QRectF last = rectForRow({from.section, rows - 1});
    // Clamping keeps the target in the section. With three 44-point rows from 0, dragging row 1 by
    // 200 gives 266, clamped to 131, so row 2.
    const qreal y = std::clamp(home.center().y() + dy, first.top(), last.bottom() - 1);
    const auto to = indexPathForRowAtPoint(QPointF(home.center().x(), y));
    // A point off every row keeps the row where it was.
    return to && to->section == from.section ? to->row : from.row;
}

qreal TableView::reorderOffset(const IndexPath& path) const
{
    if (!m_reorder || path.section != m_reorder->from.section)
        return 0;
    const int from = m_reorder->from.row;
    const int target = m_reorder->target;
    if (path.row == from)
        return m_reorder->dy;
    const qreal room = rectForRow(m_reorder->from).height();
    // Dragging row 1 to target 3 lifts rows 2 and 3 by row 1's height. Dragging it to 0 pushes row
    // 0 down.
    if (target > from && path.row > from && path.row <= target)
        return -room;
    if (target < from && path.row >= target && path.row < from)
        return room;
    return 0;
}

void TableView::placeRowsAroundHeldRow()
{
    for (auto it = m_cells.visible().cbegin(); it != m_cells.visible().cend(); ++it) {
        QRectF rect = rectForRow(it.key());
        // A swiped row stays shifted left by the button width.
        if (m_swiped == it.key())
            rect.translate(-kDeleteButtonWidth, 0);
        it.value()->setFrame(rect.translated(0, reorderOffset(it.key())));
    }
}

bool TableView::moveRowByUser(const IndexPath& from, const IndexPath& to)
{
    // Needs editing, the same section, two different rows in range and canMoveRow. Then the data
    // source moves the row and the whole table reloads.
    if (!m_editing || !m_dataSource || from == to || from.section != to.section)
        return false;
    if (from.section < 0 || from.section >= numberOfSections() || from.row < 0 || from.row >= numberOfRows(from.section)
        || to.row < 0 || to.row >= numberOfRows(to.section))
        return false;
    if (!m_dataSource->canMoveRow(this, from))
        return false;
    m_dataSource->moveRow(this, from, to);
    reloadData();
    return true;
}

bool TableView::deleteRows(const QList<IndexPath>& indexPaths, TableViewRowAnimation)
{
    // Checks against the counts from the last computeLayout. Each section must lose exactly its
    // deleted paths: five rows with two deleted should now be three.
    const QList<int> before = m_rowCounts;
    QHash<int, int> removed;
    for (const IndexPath& path : indexPaths)
        removed[path.section] += 1;
    bool consistent = m_dataSource && m_dataSource->numberOfSections(this) == before.size();
    for (int s = 0; consistent && s < before.size(); ++s) {
        if (m_dataSource->numberOfRows(this, s) != before.at(s) - removed.value(s))
            consistent = false;
    }
    if (!consistent)
        qCWarning(lcPlatformUi) << "TableView: the row count after a delete does not match; reloading instead";
    // Reloads in any case; the result only says whether the counts matched.
    reloadData();
    return consistent;
}

QRectF TableView::rectForRow(const IndexPath& path) const
{
    if (path.section < 0 || path.section >= m_sections.size())
        return {};
    const Section& s = m_sections.at(path.section);
    if (path.row < 0 || path.row >= s.rowTops.size())
        return {};
    return QRectF(0, s.rowTops.at(path.row), bounds().width(), s.rowHeights.at(path.row));
}

QRectF TableView::rectForHeader(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return {};
    const Section& s = m_sections.at(section);
    return QRectF(0, s.headerTop, bounds().width(), s.headerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point) const
{
    // A linear search; a point in a header or past the last row gives no path.
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections.at(s);
        for (int r = 0; r < section.rowTops.size(); ++r) {
            if (point.y() >= section.rowTops.at(r) && point.y() < section.rowTops.at(r) + section.rowHeights.at(r))
                return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& path) const
{
    return m_cells.visibleCell(path);
}

QList<TableViewCell*> TableView::visibleCells() const
{
    return m_cells.visibleCells();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    return m_cells.indexPathOf(cell);
}

void TableView::scrollToRow(const IndexPath& path, bool animated)
{
    const QRectF rect = rectForRow(path);
    if (rect.isNull())
        return;
    // The row's top is aligned with the top edge, clamped to the scroll limits so the end of the
    // list does not overshoot.
    setContentOffset(QPointF(contentOffset().x(), std::clamp(rect.top(), minimumOffset().y(), maximumOffset().y())),
                     animated);
}

void TableView::selectRow(const IndexPath& path, bool animated)
{
    // One row at a time: the previous one is deselected first.
    if (m_selected)
        deselectRow(*m_selected, animated);
    m_selected = path;
    // A row without a cell is only remembered; layoutVisible marks its cell when one comes.
    if (TableViewCell* cell = cellForRow(path))
        cell->setSelected(true, animated);
}

void TableView::deselectRow(const IndexPath& path, bool animated)
{
    if (TableViewCell* cell = cellForRow(path))
        cell->setSelected(false, animated);
    if (m_selected == path)
        m_selected.reset();
}

void TableView::tapRow(const IndexPath& path)
{
    // The row is selected before the delegate hears, so the delegate can deselect it.
    selectRow(path, false);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRow(this, path);
}

bool TableView::canShowDeleteConfirmation(const IndexPath& path)
{
    if (!m_dataSource || !m_dataSource->canEditRow(this, path))
        return false;
    // Without a delegate, any editable row can show the button.
    return !m_tableDelegate || m_tableDelegate->editingStyleForRow(this, path) == TableViewCellEditingStyle::Delete;
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    if (recognizer != m_swipe)
        return ScrollView::gestureRecognizerShouldBegin(recognizer);
    const auto path = indexPathForRowAtPoint(recognizer->locationInView(contentView()));
    // The swipe starts only on a row that could show the button; elsewhere the pan takes the
    // touch.
    return path && canShowDeleteConfirmation(*path);
}

bool TableView::showDeleteConfirmation(const IndexPath& path)
{
    // Only one button shows at a time.
    hideDeleteConfirmation();
    if (!canShowDeleteConfirmation(path))
        return false;
    TableViewCell* cell = cellForRow(path);
    if (!cell)
        return false;
    m_swiped = path;
    QString title = m_tableDelegate ? m_tableDelegate->titleForDeleteConfirmationButton(this, path) : QString();
    if (title.isEmpty())
        title = localizedString(QStringLiteral("删除"));
    m_deleteButton = new Button();
    m_deleteButton->setName(QStringLiteral("deleteConfirmation"));
    m_deleteButton->setTitle(title);
    m_deleteButton->setBackgroundColor(QColor(255, 59, 48));
    const QRectF row = rectForRow(path);
    // The button sits at the right end of the row, and the cell slides left 74 points to reveal
    // it.
    m_deleteButton->setFrame(QRectF(row.right() - kDeleteButtonWidth, row.top(), kDeleteButtonWidth, row.height()));
    addSubview(m_deleteButton);
    QPointer<TableView> self(this);
    m_deleteButton->addTarget(ControlEvent::TouchUpInside, [self, path](Control*) {
        if (!self || !self->m_dataSource)
            return;
        // Hidden before the commit, so the row is back in place when the data source changes.
        self->hideDeleteConfirmation();
        self->m_dataSource->commitEditingStyle(self, TableViewCellEditingStyle::Delete, path);
    });
    cell->setFrame(row.translated(-kDeleteButtonWidth, 0));
    return true;
}

void TableView::hideDeleteConfirmation()
{
    if (m_deleteButton) {
        m_deleteButton->deleteLater();
        m_deleteButton = nullptr;
    }
    if (m_swiped) {
        // The cell goes home only if it is still on screen.
        if (TableViewCell* cell = cellForRow(*m_swiped))
            cell->setFrame(rectForRow(*m_swiped));
        m_swiped.reset();
    }
}

void TableView::refreshIndex()
{
    const QStringList titles = m_dataSource ? m_dataSource->sectionIndexTitles(this) : QStringList();
    // Rebuilt on each reload, and gone when there are no titles.
    delete m_indexView;
    m_indexView = nullptr;
    if (titles.isEmpty())
        return;
    m_indexView = new View();
    m_indexView->setName(QStringLiteral("sectionIndex"));
    // A child of the table, not of the scrolling content.
    m_indexView->setParent(this); // stays put while the content scrolls
    // The letters jump to rows the keyboard reaches by itself (Tab, the arrows): they are no
    // stops of its own.
    m_indexView->setProperty(KeyboardFocus::kOutOfOrder, true);
    // Letters are at most 16 tall and centred. At height 480 with 26 titles, 460 / 26 exceeds 16,
    // so step 16 and top 32.
    const qreal step = std::min<qreal>(16, (bounds().height() - 20) / titles.size());
    const qreal top = (bounds().height() - step * titles.size()) / 2;
    m_indexView->setFrame(QRectF(bounds().width() - kIndexWidth, 0, kIndexWidth, bounds().height()));
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new Button(QRectF(0, top + i * step, kIndexWidth, step));
        button->setTitle(titles.at(i));
        button->setTitleColor(SystemColors::tint());
        button->titleLabel()->setFont(boldSystemFont(11));
        QPointer<TableView> self(this);
        button->addTarget(ControlEvent::TouchUpInside, [self, i](Control*) {
            if (self)
                self->jumpToSectionIndex(i);
        });
        m_indexView->addSubview(button);
    }
    m_indexView->show();
    m_indexView->raise();
}

void TableView::jumpToSectionIndex(int index)
{
    if (!m_dataSource)
        return;
    const QStringList titles = m_dataSource->sectionIndexTitles(this);
    if (index < 0 || index >= titles.size())
        return;
    const int section = m_dataSource->sectionForSectionIndexTitle(this, titles.at(index), index);
    const QRectF header = rectForHeader(section);
    // An out-of-range section from the data source jumps nowhere.
    if (header.isNull())
        return;
    setContentOffset(QPointF(contentOffset().x(), std::clamp(header.top(), minimumOffset().y(), maximumOffset().y())));
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // m_inLayout stops computeLayout and layoutVisible from running again inside themselves while
    // they set sizes and frames.
    if (m_laidOut && !m_inLayout) {
        m_inLayout = true;
        computeLayout();
        layoutVisible();
        m_inLayout = false;
    }
}

void TableView::contentOffsetDidChange()
{
    if (m_laidOut && !m_inLayout)
        layoutVisible();
}

void TableView::layoutVisible()
{
    if (!m_dataSource)
        return;
    // The band reaches 44 points past each edge.
    const qreal top = contentOffset().y() - kPrefetch;
    const qreal bottom = contentOffset().y() + bounds().height() + kPrefetch;
    // Rows that left the view give their cells back before new rows ask for cells.
    QList<QPair<IndexPath, QRectF>> wanted;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections.at(s);
        // Zero-height headers never get a view; made ones are cached until reloadData.
        if (section.headerHeight > 0 && section.headerTop + section.headerHeight >= top && section.headerTop <= bottom) {
            View* header = m_headers.value(s, nullptr);
            if (!header) {
                header = m_tableDelegate ? m_tableDelegate->viewForHeader(this, s) : nullptr;
                if (!header) {
                    auto* label = new Label();
                    // The default header is a label, its title inset by four spaces.
                    label->setText(QStringLiteral("    ") + m_dataSource->titleForHeader(this, s));
                    label->setFont(m_style == Style::Grouped ? systemFont(13) : boldSystemFont(15));
                    label->setTextColor(m_style == Style::Grouped ? QColor(109, 109, 114) : QColor(Qt::black));
                    label->setBackgroundColor(m_style == Style::Grouped ? QColor(Qt::transparent) : QColor(247, 247, 247));
                    header = label;
                }
                m_headers.insert(s, header);
                addSubview(header);
            }
            header->setFrame(rectForHeader(s));
        }
        for (int r = 0; r < section.rowTops.size(); ++r) {
            const qreal y = section.rowTops.at(r);
            const qreal h = section.rowHeights.at(r);
            if (y + h < top || y > bottom)
                continue;
            QRectF rect(0, y, bounds().width(), h);
            // A swiped row keeps its shift when it is laid out again.
            if (m_swiped == IndexPath{s, r})
                rect.translate(-kDeleteButtonWidth, 0);
            wanted.append({IndexPath{s, r}, rect});
        }
    }
    QList<IndexPath> paths;
    for (const auto& want : std::as_const(wanted))
        paths.append(want.first);
    m_cells.show(
        paths,
        [this](const IndexPath& path) {
            TableViewCell* cell = m_dataSource->cellForRow(this, path);
            if (!cell)
                return cell;
            if (cell->superview() != contentView())
                addSubview(cell);
            cell->setHidden(false);
            // Cells are reused, so each one's selection is set from m_selected.
            cell->setSelected(m_selected == path);
            return cell;
        },
        [this, &wanted](TableViewCell* cell, qsizetype index) {
            // Drag offsets are applied here too, so a layout during a drag keeps rows where they
            // stand.
            cell->setFrame(wanted.at(index).second.translated(0, reorderOffset(wanted.at(index).first)));
            applyEditing(cell, wanted.at(index).first);
        });
    // The delete button and the index stay above newly added cells.
    if (m_deleteButton)
        m_deleteButton->raise();
    if (m_indexView)
        m_indexView->raise();
}
