/*
 * Checks TableView's editing: reorder handles appear only while editing and not on rows the data
 * source fixes, dragging a handle moves a row through the data source, and rows a held row passes
 * shift aside until it is dropped. It also checks that indentation follows the editing style and
 * the delegate, that reloadRows asks only for the rows named, and that PickerSheet columns take
 * their row height and label look from the delegate. OrderedRows acts as both data source and
 * delegate and records what it is asked; showTable wires it to a window-sized table and loads it.
 */
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A table of named rows that may be reordered; rows listed in `fixed` may not move.
class OrderedRows : public TableViewDataSource, public TableViewDelegate {
public:
    // The names shown; moveRow reorders this list in place, so after a move it reads in the new
    // order.
    QStringList rows;
    // Row indices canMoveRow refuses, taken in the current order.
    QList<int> fixed;
    // Each (from, to) pair moveRow received, in order.
    QList<QPair<int, int>> moves;
    // Appended on every cellForRow call, so a test clears it before the step it measures.
    QList<int> asked;
    // Returned for every row; a test changes it, or `indent`, and reloads to see the new look.
    TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
    bool indent = true;

    int numberOfRows(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        // A cell is only made when none with the identifier "row" can be reused.
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(rows.at(path.row));
        asked << path.row;
        return cell;
    }
    bool canMoveRow(TableView*, const IndexPath& path) override { return !fixed.contains(path.row); }
    void moveRow(TableView*, const IndexPath& from, const IndexPath& to) override
    {
        moves << qMakePair(from.row, to.row);
        // QStringList::move removes then inserts, so (1, 3) on 甲乙丙丁 gives 甲丙丁乙.
        rows.move(from.row, to.row);
    }
    TableViewCellEditingStyle editingStyleForRow(TableView*, const IndexPath&) override { return style; }
    bool shouldIndentWhileEditingRow(TableView*, const IndexPath&) override { return indent; }
};

class TableEditingTest : public corvex::test::ScreenTest {
protected:
    TableView* showTable(OrderedRows& rows)
    {
        auto* table = new TableView(window()->bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        // Inserted at index 0, beneath any views already in the window; reloadData runs so cells
        // exist before the test asks for them.
        window()->insertSubview(table, 0);
        table->reloadData();
        return table;
    }
};

TEST_F(TableEditingTest, DraggingAMoveHandleOntoAnotherRowMovesTheRow)
{
    OrderedRows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
    TableView* table = showTable(rows);
    EXPECT_EQ(table->cellForRow({0, 1})->reorderControl(), nullptr) << "no handles outside editing";

    table->setEditing(true);
    View* handle = table->cellForRow({0, 1})->reorderControl();
    ASSERT_NE(handle, nullptr);
    const QPointF start = handle->convertPointToView(handle->bounds().center(), window());
    // Dragging row 1's handle down two row heights lands it on row 3, which the test expects as
    // the move (1, 3).
    driver().drag(start, start + QPointF(0, 2 * table->rowHeight()));

    EXPECT_EQ(rows.moves, (QList<QPair<int, int>>{{1, 3}}));
    EXPECT_EQ(rows.rows, QStringList({QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("丁"), QStringLiteral("乙")}));
    EXPECT_EQ(driver().textOf(table->cellForRow({0, 3})->textLabel()), QStringLiteral("乙"));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0)) << "the table holds still while a row is dragged";
}

// While a row is held by its handle, the rows it passes stand aside, as on the phone: where it
// would land there is room, its old place is taken by its neighbour (no gap), and the rows it has
// not passed stay. Dropped, the rows stand at their places in the new order.
struct HeldRowCase {
    const char* name;
    int held;
    qreal rowsMoved;        // how far the handle is dragged, in rows (negative: up)
    // For DownPastTwo, row 0 dragged 2.3 rows sits 2.3 rows low, rows 1 and 2 it passed each sit
    // one row up, and rows 3 and 4 stay.
    QList<qreal> shiftsWhileHeld; // each row's distance from its place while held, in rows
    QStringList after;
};

class HeldRow : public TableEditingTest, public ::testing::WithParamInterface<HeldRowCase> { };

TEST_P(HeldRow, TheRowsItPassesMoveAsideAsItGoes)
{
    const HeldRowCase& c = GetParam();
    OrderedRows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"), QStringLiteral("戊")};
    TableView* table = showTable(rows);
    table->setEditing(true);
    const qreal h = table->rowHeight();
    QList<QPointer<TableViewCell>> cells;
    // Cells are gathered before the drag and held by QPointer, so a cell deleted meanwhile fails
    // the assert below.
    for (int row = 0; row < rows.rows.size(); ++row)
        cells << table->cellForRow({0, row});
    View* handle = cells.at(c.held)->reorderControl();
    ASSERT_NE(handle, nullptr);
    QWindow* shown = window()->windowHandle();
    const QPoint start = handle->mapTo(window(), QPoint(handle->width() / 2, handle->height() / 2));
    // Truncated to whole pixels: with rows 44 high, 2.3 rows gives int(101.2) = 101.
    const int distance = int(c.rowsMoved * h);
    QTest::mousePress(shown, Qt::LeftButton, {}, start);
    // Moves are sent every 4 pixels in the drag's direction; the move after the loop reaches the
    // exact distance, which need not be a multiple of 4.
    const int step = distance > 0 ? 4 : -4;
    for (int dy = step; std::abs(dy) <= std::abs(distance); dy += step)
        QTest::mouseMove(shown, start + QPoint(0, dy), 16);
    QTest::mouseMove(shown, start + QPoint(0, distance), 16);
    corvex::test::processEvents();

    for (int row = 0; row < cells.size(); ++row) {
        ASSERT_TRUE(cells.at(row));
        // Each cell's offset from its own row's rect, allowed one pixel either way.
        const qreal shift = cells.at(row)->frame().top() - table->rectForRow({0, row}).top();
        EXPECT_NEAR(shift, c.shiftsWhileHeld.at(row) * h, 1.0) << rows.rows.at(row).toStdString();
    }
    corvex::test::grabPng(window(), QStringLiteral("TableView-held-%1").arg(QString::fromLatin1(c.name)));

    // Releasing at the final point drops the held row; the order then comes from moveRow.
    QTest::mouseRelease(shown, Qt::LeftButton, {}, start + QPoint(0, distance), 16);
    corvex::test::processEvents();
    EXPECT_EQ(rows.rows, c.after);
    for (int row = 0; row < rows.rows.size(); ++row) {
        TableViewCell* cell = table->cellForRow({0, row});
        ASSERT_TRUE(cell);
        // After the drop every cell stands exactly on its row's rect, with the label of the new
        // order.
        EXPECT_EQ(cell->frame(), table->rectForRow({0, row})) << row;
        EXPECT_EQ(driver().textOf(cell->textLabel()), c.after.at(row));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, HeldRow,
    ::testing::Values(
        HeldRowCase{"DownPastTwo", 0, 2.3, {2.3, -1, -1, 0, 0}, {"乙", "丙", "甲", "丁", "戊"}},
        HeldRowCase{"UpPastThree", 4, -3.2, {0, 1, 1, 1, -3.2}, {"甲", "戊", "乙", "丙", "丁"}},
        HeldRowCase{"NotPastHalfARow", 2, 0.3, {0, 0, 0.3, 0, 0}, {"甲", "乙", "丙", "丁", "戊"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableEditingTest, MovesAreRefusedOutsideEditingForFixedRowsAndOutOfRange)
{
    OrderedRows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    rows.fixed = {0};
    TableView* table = showTable(rows);
    // Outside editing the move is refused even though row 2 is not fixed.
    EXPECT_FALSE(table->moveRowByUser({0, 2}, {0, 1}));
    table->setEditing(true);
    EXPECT_EQ(table->cellForRow({0, 0})->reorderControl(), nullptr);
    // Refused in turn: the fixed row 0, a move onto its own place, and a target past the last of
    // three rows; only (2, 1) is accepted.
    EXPECT_FALSE(table->moveRowByUser({0, 0}, {0, 2}));
    EXPECT_FALSE(table->moveRowByUser({0, 1}, {0, 1}));
    EXPECT_FALSE(table->moveRowByUser({0, 1}, {0, 3}));
    EXPECT_TRUE(rows.moves.isEmpty());
    EXPECT_TRUE(table->moveRowByUser({0, 2}, {0, 1}));
    table->setEditing(false);
    EXPECT_EQ(table->cellForRow({0, 1})->reorderControl(), nullptr) << "handles go when editing ends";
}

TEST_F(TableEditingTest, EditingIndentsOnlyRowsWithAnEditingControlThatAskForIt)
{
    OrderedRows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙")};
    TableView* table = showTable(rows);
    table->setEditing(true);
    // Both a Delete style and indent true are needed for the content view to start right of the
    // cell's edge.
    EXPECT_GT(table->cellForRow({0, 0})->contentView()->frame().left(), 0);

    rows.style = TableViewCellEditingStyle::None;
    table->reloadData();
    EXPECT_EQ(table->cellForRow({0, 0})->contentView()->frame().left(), 0);
    rows.style = TableViewCellEditingStyle::Delete;
    rows.indent = false;
    table->reloadData();
    EXPECT_EQ(table->cellForRow({0, 0})->contentView()->frame().left(), 0);
}

TEST_F(TableEditingTest, ReloadingOneRowAsksOnlyForThatRow)
{
    OrderedRows rows;
    rows.rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    TableView* table = showTable(rows);
    const QRectF before = table->cellForRow({0, 1})->frame();
    rows.asked.clear();
    rows.rows[1] = QStringLiteral("新");
    // Row 40 does not exist, so only row 1 is asked for and redrawn in place.
    table->reloadRows({IndexPath{0, 1}, IndexPath{0, 40}}, TableViewRowAnimation::None);
    EXPECT_EQ(rows.asked, QList<int>({1}));
    EXPECT_EQ(driver().textOf(table->cellForRow({0, 1})->textLabel()), QStringLiteral("新"));
    EXPECT_EQ(table->cellForRow({0, 1})->frame(), before);
}

// Digits in bold 28 on 44-point rows, the chosen one marked by colour.
class DigitLook : public PickerSheetDelegate {
public:
    std::optional<qreal> rowHeightForColumn(PickerSheet*, int) override { return 44; }
    void configureRowLabel(PickerSheet*, Label* label, int, int, bool selected) override
    {
        label->setFont(boldSystemFont(28));
        label->setTextColor(selected ? Qt::blue : Qt::black);
    }
};

// Row 0 starts as the selection and is blue; tapping row 2 selects it and turns only that label
// blue.
TEST_F(TableEditingTest, PickerRowsTakeTheDelegatesHeightAndLookAndFollowTheSelection)
{
    DigitLook look;
    auto* picker = new PickerSheet({{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}});
    picker->setDelegate(&look);
    picker->setShowsSelectionIndicator(false);
    picker->show();
    TableView* wheel = picker->columnTable(0);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->rectForRow({0, 1}).height(), 44);
    TableViewCell* zero = wheel->cellForRow({0, 0});
    EXPECT_EQ(zero->selectionStyle(), TableViewCell::SelectionStyle::None);
    EXPECT_EQ(zero->textLabel()->font().pointSizeF(), boldSystemFont(28).pointSizeF());
    EXPECT_EQ(zero->textLabel()->textColor(), QColor(Qt::blue));

    driver().tap(wheel->cellForRow({0, 2}));
    EXPECT_EQ(picker->selectedRowInColumn(0), 2);
    EXPECT_EQ(wheel->cellForRow({0, 2})->textLabel()->textColor(), QColor(Qt::blue));
    EXPECT_EQ(wheel->cellForRow({0, 0})->textLabel()->textColor(), QColor(Qt::black));
    // Closes the sheet so it is not left shown after the test.
    picker->cancel();
}

} // namespace
