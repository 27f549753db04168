#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class Button;
class QWheelEvent;
class Label;
class PickerSheet;

// Shapes the rows of a picker sheet: their height and the look of each row's label.
class PickerSheetDelegate {
public:
    virtual ~PickerSheetDelegate() = default;
    // The row height of a column; the sheet's own when unanswered.
    virtual std::optional<qreal> rowHeightForColumn(PickerSheet* /*sheet*/, int /*column*/)
    {
        return std::nullopt;
    }
    // Gives the label of a row its look; the sheet has set its text. Called again for the rows
    // whose selection changed.
    virtual void configureRowLabel(PickerSheet* /*sheet*/, Label* /*label*/, int /*row*/, int /*column*/, bool /*selected*/)
    {
    }
};

// A picker in a sheet at the bottom of the window: one list of choices per column, a cancel
// and a done button. Done reports the chosen row of every column. A tap on a row chooses it;
// the wheel over a column moves its choice a row a notch (a touchpad's pixels a row a row's
// height) and turns the column to keep the chosen row in its middle, so what shows as chosen is
// always what done reports.
class PickerSheet : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kRowHeight = 36;
    static constexpr qreal kPanelHeight = 260;

    explicit PickerSheet(const QList<QStringList>& columns, const QString& title = QString());

    [[nodiscard]] int numberOfColumns() const { return int(m_columns.size()); }
    [[nodiscard]] int selectedRowInColumn(int column) const { return m_selected.value(column, -1); }
    void selectRow(int row, int column);
    // Called with the chosen rows when the user taps done, or when they cancel.
    void setOnDone(std::function<void(const QList<int>& rows)> onDone) { m_onDone = std::move(onDone); }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    // Also called whenever a row is chosen.
    void setOnChange(std::function<void(int row, int column)> onChange) { m_onChange = std::move(onChange); }

    // Not owned; set before show().
    void setDelegate(PickerSheetDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] PickerSheetDelegate* delegate() const { return m_delegate; }
    // Without the indicator the chosen row gets no grey band (its look is the delegate's).
    void setShowsSelectionIndicator(bool shows) { m_showsSelectionIndicator = shows; }
    // The column's table (for tests and look checks); null outside the columns.
    [[nodiscard]] TableView* columnTable(int column) const { return m_tables.value(column, nullptr); }

    void show();
    void done();
    void cancel();
    [[nodiscard]] bool isShowing() const { return m_showing; }

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes `row` the column's choice as a tap would, and reports it.
    void choose(int row, int column);
    // Moves the column's choice by whole notches of the wheel; true when the wheel was its.
    bool turnColumn(int column, const QWheelEvent& wheel);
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
    PickerSheetDelegate* m_delegate = nullptr;
    bool m_showsSelectionIndicator = true;
    bool m_showing = false;
    // Wheel movement per column not yet worth a whole row (eighths of a degree or pixels).
    QList<qreal> m_wheelPending;
};
