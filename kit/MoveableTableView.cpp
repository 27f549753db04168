#include "kit/MoveableTableView.h"

#include "platform/ui/Button.h"

MoveableTableView::MoveableTableView(const QRectF& frame, Style style)
    : TableView(frame, style)
{
    configure();
}

void MoveableTableView::awakeFromNib()
{
    setDelaysContentTouches(false);
    configure();
}

// The table scrolls its cells itself, with no inner scroller between them, so turning off the
// delay on the table reaches every button in a cell.
void MoveableTableView::configure()
{
    setDelaysContentTouches(false);
}

bool MoveableTableView::touchesShouldCancelInContentView(View* view) const
{
    if (qobject_cast<Button*>(view))
        return true;
    return TableView::touchesShouldCancelInContentView(view);
}
