/*
 * Shows the edit screen's rows from its own copy of the container's pages, taken when the
 * controller is made. movePage reorders that copy and reloads the table. The container sees the
 * order only when done hands it over through endCustomizing, from the "完成" item or from the back
 * action set once the view loads. A row gets an "↑" button when its page and the one above are
 * both customizable.
 */
#include "platform/ui/MoreEditController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MoreListController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace {

constexpr auto kCellIdentifier = "MoreEditCell";
constexpr qreal kRowHeight = 50;
constexpr qreal kUpButtonSide = 44;

} // namespace

MoreEditController::MoreEditController(TabBarController* tabs)
    : m_tabs(tabs)
{
    // Copied once here, so pages the container gains or loses afterwards do not show on this
    // screen; without a container the list stays empty.
    if (tabs)
        m_order = tabs->viewControllers();
    setTitle(localizedString(QString::fromUtf8(kTitle)));
    QPointer<MoreEditController> self(this);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(localizedString(QString::fromUtf8(kDoneTitle)), [self] {
        if (self)
            self->done();
    }));
    navigationItem()->setHidesBackButton(true);
}

void MoreEditController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(Qt::white);
    m_table = new TableView(view()->bounds());
    m_table->setName(QStringLiteral("moreEditTableView"));
    m_table->setRowHeight(kRowHeight);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    view()->addSubview(m_table);
    Layout::setAutoresizingMask(m_table, AutoresizingMask::FlexibleSize);
    m_table->reloadData();
    // The screen has no back button: Escape and the mouse's back button leave it as "完成" does,
    // so the order the user made is kept either way.
    QPointer<MoreEditController> self(this);
    BackNavigation::setBackAction(view(), [self] {
        if (self)
            self->done();
    });
}

bool MoreEditController::movable(int index) const
{
    // Out-of-range indexes count as not movable, so the check on row - 1 for row 0 (index -1) is
    // simply false, and movePage never hands QList::move a bad index.
    if (!m_tabs || index < 0 || index >= m_order.size())
        return false;
    return m_tabs->customizableViewControllers().contains(m_order.at(index));
}

bool MoreEditController::movePage(int from, int to)
{
    // Example: with pages A, B, C where only B and C are customizable, movePage(2, 1) gives A, C,
    // B, while movePage(1, 0) returns false because A may not move.
    if (from == to || !movable(from) || !movable(to))
        return false;
    m_order.move(from, to);
    if (m_table)
        m_table->reloadData();
    return true;
}

void MoreEditController::done()
{
    if (m_tabs)
        m_tabs->endCustomizing(m_order);
}

int MoreEditController::numberOfRows(TableView*, int)
{
    return int(m_order.size());
}

TableViewCell* MoreEditController::cellForRow(TableView*, const IndexPath& indexPath)
{
    // Rows are few and their buttons carry their place: made afresh each time.
    auto* cell = new TableViewCell(TableViewCell::Style::Default);
    const int row = indexPath.row;
    ViewController* page = m_order.value(row);
    if (!page)
        return cell;
    cell->textLabel()->setText(page->tabBarItem().title);
    cell->imageView()->setImage(MoreListController::rowIcon(page->tabBarItem().image));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The button shows only when the row above may also move, so its tap is not refused for the
    // page above; the captured row stays right because each successful move reloads the table and
    // rebuilds every cell.
    if (movable(row) && movable(row - 1)) {
        auto* up = new Button(QRectF(0, 0, kUpButtonSide, kUpButtonSide));
        up->setName(QStringLiteral("moveUpButton"));
        up->setTitle(QStringLiteral("↑"));
        up->setTitleColor(SystemColors::tint());
        QPointer<MoreEditController> self(this);
        up->addTarget(ControlEvent::TouchUpInside, [self, row](Control*) {
            if (self)
                self->movePage(row, row - 1);
        });
        cell->setAccessoryView(up);
    }
    return cell;
}
