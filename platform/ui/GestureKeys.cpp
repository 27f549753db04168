#include "platform/ui/GestureKeys.h"

#include "platform/ui/FocusPlace.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <optional>

namespace {

// The shown row the view lies in, with its list.
struct Row {
    TableView* table = nullptr;
    IndexPath path;
};

std::optional<Row> rowOf(View* view)
{
    for (QWidget* w = view; w && !w->isWindow(); w = w->parentWidget()) {
        auto* cell = qobject_cast<TableViewCell*>(w);
        if (!cell)
            continue;
        for (QWidget* up = cell->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            if (auto* table = qobject_cast<TableView*>(up)) {
                const auto path = table->indexPathForCell(cell);
                return path ? std::optional(Row{table, *path}) : std::nullopt;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

View* GestureKeys::remove(View* focused)
{
    if (!focused)
        return nullptr;
    if (KeyCommands::perform(focused, KeyCommands::Command::Delete))
        return focused;
    const auto row = rowOf(focused);
    if (!row || !row->table->showDeleteConfirmation(row->path))
        return nullptr;
    // The button a swipe shows: Enter presses it, any other way on takes it away.
    return row->table->findChild<View*>(QStringLiteral("deleteConfirmation"));
}

View* GestureKeys::move(View* focused, Way way)
{
    if (!focused)
        return nullptr;
    if (KeyCommands::perform(focused, way == Way::Earlier ? KeyCommands::Command::MoveEarlier : KeyCommands::Command::MoveLater))
        return focused;
    const auto row = rowOf(focused);
    if (!row)
        return nullptr;
    const IndexPath to = IndexPath::forRow(row->path.row + (way == Way::Earlier ? -1 : 1), row->path.section);
    // A row that may not move (one kept first) keeps its place: nothing moves over it.
    TableViewDataSource* rows = row->table->dataSource();
    if (!rows || to.row < 0 || to.row >= row->table->numberOfRows(to.section) || !rows->canMoveRow(row->table, to))
        return nullptr;
    // Where the focus was in the row, to find it again in the row's new place.
    const FocusPlace place = FocusPlace::of(focused);
    if (!row->table->moveRowByUser(row->path, to))
        return nullptr;
    row->table->scrollRectToVisible(row->table->rectForRow(to), false);
    return place.findAt(to);
}
