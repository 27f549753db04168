/*
 * Serves table rows from a shared list of items, m_perRow items to a row. numberOfRows and
 * itemAtIndexPath both work from that one per-row count, so cellForRow hands the configure block
 * either a single item or a list of up to m_perRow items. Deleting a row calls the delete block
 * first. It then erases the row's items from the shared list and tells the table, so anyone
 * holding items() sees the shorter list.
 */
#include "kit/ArrayDataSource.h"

#include "platform/ui/TableViewCell.h"

ArrayDataSource::ArrayDataSource(const QVariantList& items, const QString& cellIdentifier, unsigned numOfPerRow,
                                 ConfigureCellBlock configureCellBlock)
    : m_items(std::make_shared<QVariantList>(items))
    , m_cellIdentifier(cellIdentifier)
    , m_configure(std::move(configureCellBlock))
    , m_perRow(std::max(1u, numOfPerRow))
{
}

ArrayDataSource::ArrayDataSource(const QVariantList& items, const QString& cellIdentifier,
                                 ConfigureCellBlock configureCellBlock)
    : ArrayDataSource(items, cellIdentifier, 1, std::move(configureCellBlock))
{
}

ArrayDataSource::ArrayDataSource(const QVariantList& items, const QString& cellIdentifier,
                                 ConfigureCellBlock configureCellBlock, DeleteCellBlock deleteCellBlock)
    : ArrayDataSource(items, cellIdentifier, 1, std::move(configureCellBlock))
{
    m_delete = std::move(deleteCellBlock);
}

void ArrayDataSource::setItems(Items items)
{
    // A null list becomes an empty one, so every other method can dereference m_items without a
    // check.
    m_items = items ? std::move(items) : std::make_shared<QVariantList>();
}

void ArrayDataSource::setItems(const QVariantList& items)
{
    m_items = std::make_shared<QVariantList>(items);
}

unsigned ArrayDataSource::rowNumWithCount(unsigned count, unsigned pageCount)
{
    if (count == 0)
        return 0;
    pageCount = std::max(1u, pageCount);
    // Ceiling division: 7 items at 3 per row gives (7 - 1) / 3 + 1 = 3 rows, and the last row
    // holds one item.
    return (count - 1) / pageCount + 1;
}

QVariant ArrayDataSource::itemAtIndexPath(const IndexPath& indexPath) const
{
    const int row = indexPath.row;
    // With one item per row, QList::value returns an invalid QVariant for a row out of range
    // instead of failing.
    if (m_perRow < 2)
        return m_items->value(row);
    const int first = int(m_perRow) * row;
    // The last row stops at the end of the list: row 2 of 7 items at 3 per row covers only index
    // 6.
    const int last = std::min(first + int(m_perRow), int(m_items->size()));
    QVariantList group;
    for (int i = first; i < last; ++i)
        group.append(m_items->at(i));
    return group;
}

int ArrayDataSource::numberOfRows(TableView*, int)
{
    return int(rowNumWithCount(unsigned(m_items->size()), m_perRow));
}

TableViewCell* ArrayDataSource::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(m_cellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, m_cellIdentifier);
    if (m_configure)
        m_configure(cell, itemAtIndexPath(indexPath));
    return cell;
}

bool ArrayDataSource::canEditRow(TableView*, const IndexPath&)
{
    return bool(m_delete);
}

void ArrayDataSource::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath)
{
    if (style != TableViewCellEditingStyle::Delete)
        return;
    // The item is read before anything is erased, so the delete block sees what the row held.
    const QVariant item = itemAtIndexPath(indexPath);
    if (m_delete)
        m_delete(item);
    // The whole row goes: its one item, or all the items it shows.
    const int first = int(m_perRow) * indexPath.row;
    // A short last row gives a smaller count. A row past the end gives 0 or less, and the method
    // returns without touching the list or the table.
    const int count = std::min(int(m_perRow), int(m_items->size()) - first);
    if (first < 0 || count <= 0)
        return;
    m_items->erase(m_items->begin() + first, m_items->begin() + first + count);
    tableView->deleteRows({indexPath}, TableViewRowAnimation::Fade);
}
