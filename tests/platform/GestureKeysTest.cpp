// The keys that stand for a phone's gestures, through real key events on the window: the
// context-menu key and Shift+F10 hold a press as a long press does, Delete deletes a row as its
// swipe does (Enter confirms) or runs an item's own delete, and Alt+Up and Alt+Down move an
// editing list's row or an item one place, the focus going with it.
#include "platform/ui/KeyCommands.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/platform/KeyboardScreenTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// A list of named rows that can be swiped away and, while editing, moved; `fixed` rows stay.
class NamedRows final : public TableViewDataSource, public TableViewDelegate {
public:
    explicit NamedRows(QStringList names)
        : rows(std::move(names))
    {
    }
    // Every name in `rows` is one row. The section argument is not used, so each section reports
    // the full count.
    int numberOfRows(TableView*, int) override { return int(rows.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        // Reuses a cell with the identifier "row" when the table has one, else makes one. Both the
        // label and the view name come from the row's string, which is why focusedName() and
        // walk() report row names.
        TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(rows.at(path.row));
        cell->setName(rows.at(path.row));
        return cell;
    }
    // Rows are editable only when `deletable` is set. It starts false, so Delete does nothing in
    // lists that leave it off.
    bool canEditRow(TableView*, const IndexPath&) override { return deletable; }
    void commitEditingStyle(TableView* table, TableViewCellEditingStyle, const IndexPath& path) override
    {
        // The model shrinks before the table is told, so numberOfRows already gives the smaller
        // count when the table deletes the row.
        rows.removeAt(path.row);
        table->deleteRows({path}, TableViewRowAnimation::Automatic);
    }
    // A row can move unless its name is in `fixed`. The check is by name, so every row with a
    // fixed name stays put.
    bool canMoveRow(TableView*, const IndexPath& path) override { return !fixed.contains(rows.at(path.row)); }
    // QStringList::move takes the name out and puts it back at the target index. For example, 甲乙丙丁
    // moved from 1 to 2 becomes 甲丙乙丁.
    void moveRow(TableView*, const IndexPath& from, const IndexPath& to) override { rows.move(from.row, to.row); }
    TableViewCellEditingStyle editingStyleForRow(TableView*, const IndexPath&) override
    {
        // The editing style also follows `deletable`: Delete only when deletion is on, None
        // otherwise.
        return deletable ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
    }

    // The current order of names; tests read it directly to check deletions and moves.
    QStringList rows;
    // Names whose rows canMoveRow refuses to move.
    QStringList fixed;
    bool deletable = false;
};

class GestureKeys : public KeyboardScreenTest {
protected:
    // Places a table at y 100 and makes one NamedRows both its data source and its delegate. It
    // then reloads and processes events, so cells exist before a test tabs to them. The table gets
    // `rows` by address, so the caller's object must outlive its use.
    TableView* showRows(NamedRows& rows)
    {
        auto* table = new TableView(QRectF(0, 100, 375, 400));
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        add(table);
        table->reloadData();
        processEvents();
        return table;
    }
};

// One parameter row: a name for the test listing, plus the key and modifiers that should act as a
// long press.
struct HoldKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class LongPressKeys : public GestureKeys, public ::testing::WithParamInterface<HoldKey> { };

TEST_P(LongPressKeys, HoldAPressAsALongPressDoesAndPressNothingWithoutOne)
{
    // `held` has both a long-press recognizer and a tap target, so the test can see the long press
    // take the touch from the tap.
    Button* held = namedButton(QStringLiteral("held"), QRectF(20, 100, 150, 44));
    int longPresses = 0;
    int heldTaps = 0;
    held->addGestureRecognizer(new LongPressGestureRecognizer([&](GestureRecognizer* r) {
        // Counts only the Began transition, so a recognizer that later reports other states still
        // counts as one press.
        if (r->state() == GestureRecognizer::State::Began)
            ++longPresses;
    }));
    held->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++heldTaps; });
    add(held);
    // `plain` has no recognizer: the hold key on it must give neither a long press nor a tap.
    Button* plain = namedButton(QStringLiteral("plain"), QRectF(20, 200, 150, 44));
    int plainTaps = 0;
    plain->addTarget(ControlEvent::TouchUpInside, [&](Control*) { ++plainTaps; });
    add(plain);
    processEvents();

    ASSERT_TRUE(tabTo(held));
    driver().pressKey(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(longPresses, 0) << "a long press takes its time";
    // Advancing one second lets the held press last long enough to begin a long press.
    advance(1.0);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(heldTaps, 0) << "the long press took the touch: no tap after it";
    EXPECT_EQ(KeyboardFocus::focusedView(), held) << "the focus stays";

    ASSERT_TRUE(tabTo(plain));
    driver().pressKey(GetParam().key, GetParam().modifiers);
    advance(1.0);
    EXPECT_EQ(plainTaps, 0) << "no long press sees it: nothing is pressed";
    EXPECT_EQ(longPresses, 1);
}

// The name function turns each row's name into the test's suffix, for example
// Keys/LongPressKeys.…/shift_f10.
INSTANTIATE_TEST_SUITE_P(Keys, LongPressKeys,
                         ::testing::Values(HoldKey{"context_menu_key", Qt::Key_Menu, Qt::NoModifier},
                                           HoldKey{"shift_f10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureKeys, DeleteShowsARowsSwipeButtonAndEnterDeletesTheRowTheFocusStayingAtItsPlace)
{
    NamedRows rows({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    rows.deletable = true;
    TableView* table = showRows(rows);
    ASSERT_TRUE(tabTo(table->cellForRow(IndexPath::forRow(1, 0))));
    // The focus is on 乙 at row 1. Delete opens that row's delete confirmation instead of deleting,
    // and focuses the confirmation.
    driver().pressKey(Qt::Key_Delete);
    ASSERT_EQ(table->rowShowingDelete(), IndexPath::forRow(1, 0)) << "Delete shows what a swipe shows";
    EXPECT_EQ(focusedName(), QStringLiteral("deleteConfirmation"));
    EXPECT_EQ(rows.rows.size(), 4) << "nothing is deleted before the confirmation";
    // Return on the focused confirmation commits the delete. advance(0.5) lets the deletion run
    // its course before the focus is checked.
    driver().pressKey(Qt::Key_Return);
    advance(0.5);
    EXPECT_EQ(rows.rows, QStringList({QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("丁")}));
    // Once 乙 is gone, 丙 moves up to row 1, so the focus should be on the cell now at that index.
    EXPECT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(1, 0)))
        << "on the row now at its place: " << focusedName().toStdString();
    // One Tab step from 丙 reaches 丁.
    EXPECT_EQ(walk(1), QStringList({QStringLiteral("丁")})) << "and Tab goes on from there";
}

TEST_F(GestureKeys, DeleteOnARowThatCannotBeDeletedDoesNothing)
{
    NamedRows rows({QStringLiteral("甲"), QStringLiteral("乙")});
    // `deletable` is left false, so canEditRow refuses and no row shows a delete button.
    TableView* table = showRows(rows);
    ASSERT_TRUE(tabTo(table->cellForRow(IndexPath::forRow(1, 0))));
    driver().pressKey(Qt::Key_Delete);
    EXPECT_FALSE(table->rowShowingDelete().has_value());
    EXPECT_EQ(focusedName(), QStringLiteral("乙"));
}

TEST_F(GestureKeys, AltArrowsMoveAnEditingListsRowWithTheFocusButNeverPastAFixedRowOrTheEnds)
{
    NamedRows rows({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    // 甲 is fixed, so no Alt+Up can take another row above it.
    rows.fixed = {QStringLiteral("甲")};
    TableView* table = showRows(rows);
    ASSERT_TRUE(tabTo(table->cellForRow(IndexPath::forRow(1, 0))));
    // The list is not editing yet, so Alt+Down is ignored here.
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rows.rows.at(1), QStringLiteral("乙")) << "a list that is not editing keeps its order";
    EXPECT_EQ(focusedName(), QStringLiteral("乙"));

    table->setEditing(true);
    processEvents();
    // Joins the names with no separator, so each state reads as one string such as 甲乙丙丁.
    const auto order = [&] { return rows.rows.join(QString()); };
    // From 乙 at row 1, the first Alt+Down gives 甲丙乙丁 and the second gives 甲丙丁乙. A third Alt+Down
    // at row 3 has no row below it.
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), QStringLiteral("甲丙乙丁"));
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), QStringLiteral("甲丙丁乙"));
    EXPECT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(3, 0))) << "the focus went with the row";
    EXPECT_EQ(focusedName(), QStringLiteral("乙"));
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(order(), QStringLiteral("甲丙丁乙")) << "the last row stays last";
    // Three Alt+Up presses from row 3 give 甲丙乙丁, then 甲乙丙丁. The third would swap 乙 with the fixed
    // 甲, so it stays at row 1.
    for (int i = 0; i < 3; ++i)
        driver().pressKey(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(order(), QStringLiteral("甲乙丙丁")) << "the fixed first row stays first";
    EXPECT_EQ(KeyboardFocus::focusedView(), table->cellForRow(IndexPath::forRow(1, 0)));
    // Plain arrows still walk the rows.
    EXPECT_EQ(walk(1, Qt::Key_Down), QStringList({QStringLiteral("丙")}));
}

TEST_F(GestureKeys, AnItemsOwnActionsRunFromItAndFromWhatItHolds)
{
    // A box that draws and handles its touches itself, with a button inside.
    auto* item = add(new View(QRectF(20, 100, 200, 80)));
    item->setName(QStringLiteral("item"));
    item->setBackgroundColor(QColor(200, 220, 255));
    // The inner button makes the item a container. walk(2) shows the item is still a tab stop
    // before its button.
    item->addSubview(namedButton(QStringLiteral("inner"), QRectF(120, 20, 70, 40)));
    QStringList ran;
    // Actions are set per view and per command. The presses below reach them through Delete,
    // Alt+Up and Alt+Down.
    KeyCommands::setAction(item, KeyCommands::Command::Delete, [&] { ran << QStringLiteral("delete"); });
    KeyCommands::setAction(item, KeyCommands::Command::MoveEarlier, [&] { ran << QStringLiteral("earlier"); });
    KeyCommands::setAction(item, KeyCommands::Command::MoveLater, [&] { ran << QStringLiteral("later"); });
    processEvents();
    EXPECT_EQ(walk(2), QStringList({QStringLiteral("item"), QStringLiteral("inner")})) << "the item is a stop of its own";
    // After walk(2) the focus is on the inner button, so this Delete reaches the item's action
    // from a view it holds.
    driver().pressKey(Qt::Key_Delete);
    // Shift+Tab brings the focus back to the item itself, and the Alt arrows below run from there.
    EXPECT_EQ(walk(1, Qt::Key_Tab, Qt::ShiftModifier), QStringList({QStringLiteral("item")}));
    driver().pressKey(Qt::Key_Up, Qt::AltModifier);
    driver().pressKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ran, QStringList({QStringLiteral("delete"), QStringLiteral("earlier"), QStringLiteral("later")}));
    EXPECT_EQ(focusedName(), QStringLiteral("item"));
    // Taken away, the command is no more.
    KeyCommands::setAction(item, KeyCommands::Command::Delete, {});
    driver().pressKey(Qt::Key_Delete);
    EXPECT_EQ(ran.size(), 3);
}

} // namespace
