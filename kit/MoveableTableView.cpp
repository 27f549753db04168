#include "kit/MoveableTableView.h"

#include "platform/ui/Button.h"

namespace {

// The inner scroller some table implementations keep between the table and its cells.
constexpr auto kWrapperClassName = "UITableViewWrapperView";

} // namespace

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

void MoveableTableView::configure()
{
    setDelaysContentTouches(false);
    for (QObject* child : children()) {
        if (qstrcmp(child->metaObject()->className(), kWrapperClassName) == 0) {
            if (auto* scroll = qobject_cast<ScrollView*>(child))
                scroll->setDelaysContentTouches(false);
            break;
        }
    }
}

bool MoveableTableView::touchesShouldCancelInContentView(View* view) const
{
    if (qobject_cast<Button*>(view))
        return true;
    return TableView::touchesShouldCancelInContentView(view);
}
