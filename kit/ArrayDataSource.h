#pragma once

#include "platform/ui/TableView.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class TableViewCell;

// A table data source over a list of items, with a block that fills each cell. Several items
// can share a row (their row's item is then the list of them); with a delete block, rows can
// be swiped away, the block hearing of the item and the list losing it.
class ArrayDataSource : public TableViewDataSource {
public:
    using ConfigureCellBlock = std::function<void(TableViewCell* cell, const QVariant& item)>;
    using DeleteCellBlock = std::function<void(const QVariant& item)>;
    using Items = std::shared_ptr<QVariantList>;

    // `items` is copied; `numOfPerRow` below 1 counts as 1.
    ArrayDataSource(const QVariantList& items, const QString& cellIdentifier, unsigned numOfPerRow,
                    ConfigureCellBlock configureCellBlock);
    ArrayDataSource(const QVariantList& items, const QString& cellIdentifier, ConfigureCellBlock configureCellBlock);
    ArrayDataSource(const QVariantList& items, const QString& cellIdentifier, ConfigureCellBlock configureCellBlock,
                    DeleteCellBlock deleteCellBlock);

    // The list itself: a screen holding it sees deletions made here.
    [[nodiscard]] Items items() const { return m_items; }
    void setItems(Items items);
    void setItems(const QVariantList& items);
    [[nodiscard]] QString cellIdentifier() const { return m_cellIdentifier; }
    [[nodiscard]] unsigned numOfPerRow() const { return m_perRow; }

    // Rows for `count` items at `pageCount` per row: 0 for none, else (count - 1) / n + 1.
    [[nodiscard]] static unsigned rowNumWithCount(unsigned count, unsigned pageCount);
    // The row's item, or with several per row the list of the row's items (the last may be short).
    [[nodiscard]] QVariant itemAtIndexPath(const IndexPath& indexPath) const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRow(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;

private:
    Items m_items;
    QString m_cellIdentifier;
    ConfigureCellBlock m_configure;
    DeleteCellBlock m_delete;
    unsigned m_perRow = 1;
};
