#pragma once

#include <functional>

#include <QList>
#include <QStringList>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class Button;

// A picker in a sheet at the bottom of the window: one list of choices per column, a cancel
// and a done button. Done reports the chosen row of every column.
class PickerSheet : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kRowHeight = 36;
    static constexpr qreal kPanelHeight = 260;

    explicit PickerSheet(const QList<QStringList>& columns, const QString& title = QString());

    [[nodiscard]] int numberOfColumns() const { return int(m_columns.size()); }
    [[nodiscard]] int selectedRowInColumn(int column) const { return m_selected.value(column, -1); }
    void selectRow(int row, int column);
    void setColumn(int column, const QStringList& rows);
    // Called with the chosen rows when the user taps done, or when they cancel.
    void setOnDone(std::function<void(const QList<int>& rows)> onDone) { m_onDone = std::move(onDone); }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    // Also called whenever a row is chosen.
    void setOnChange(std::function<void(int row, int column)> onChange) { m_onChange = std::move(onChange); }

    void show();
    void done();
    void cancel();
    [[nodiscard]] bool isShowing() const { return m_showing; }

    void layoutSubviews() override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void close();

    QList<QStringList> m_columns;
    QList<int> m_selected;
    QList<TableView*> m_tables;
    View* m_panel = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_doneButton = nullptr;
    std::function<void(const QList<int>&)> m_onDone;
    std::function<void()> m_onCancel;
    std::function<void(int, int)> m_onChange;
    bool m_showing = false;
};
