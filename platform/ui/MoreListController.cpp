/*
 * Lists the container's pages that lie past the bar's room and sends a tapped row's page to the
 * container. Rows come from listedPages, read anew on each call, so they follow the container's
 * present order. reloadPages refreshes the table and whether an "编辑" item is offered, and it runs
 * when the view loads and before each appearance. rowIcon shrinks oversize pictures to the app's
 * icon size.
 */
#include "platform/ui/MoreListController.h"

#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QPixmap>
#include <QSizeF>

namespace {

constexpr auto kCellIdentifier = "MoreCell";
constexpr qreal kRowHeight = 50;
// The size of the app's own tab pictures.
constexpr qreal kIconPoints = 30;

} // namespace

QPixmap MoreListController::rowIcon(const QPixmap& picture)
{
    const QSizeF points = picture.deviceIndependentSize();
    // Null pictures and those already within 30 by 30 device-independent points come back
    // unchanged. For example, a 60×40-point picture at ratio 2 (120×80 pixels) is fitted into
    // 60×60 pixels, keeping its shape, which gives 60×40 pixels; with ratio 2 set again it shows
    // as 30×20 points.
    if (picture.isNull() || (points.width() <= kIconPoints && points.height() <= kIconPoints))
        return picture;
    const qreal density = picture.devicePixelRatio();
    QPixmap fitted = picture.scaled((QSizeF(kIconPoints, kIconPoints) * density).toSize(), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(density);
    return fitted;
}

MoreListController::MoreListController(TabBarController* tabs)
    : m_tabs(tabs)
{
    setTitle(localizedString(QString::fromUtf8(TabBarController::kMoreTitle)));
}

void MoreListController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(Qt::white);
    m_table = new TableView(view()->bounds());
    m_table->setName(QStringLiteral("moreTableView"));
    m_table->setRowHeight(kRowHeight);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(QString::fromLatin1(kCellIdentifier), [] {
        return new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kCellIdentifier));
    });
    view()->addSubview(m_table);
    Layout::setAutoresizingMask(m_table, AutoresizingMask::FlexibleSize);
    reloadPages();
}

void MoreListController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    reloadPages();
}

void MoreListController::reloadPages()
{
    // "编辑" is offered only when the container has customizable pages; its action holds a guarded
    // pointer, so a tap after the container is gone does nothing.
    const bool editable = m_tabs && !m_tabs->customizableViewControllers().isEmpty();
    QPointer<TabBarController> tabs = m_tabs;
    navigationItem()->setRightBarButtonItem(
        editable ? new BarButtonItem(localizedString(QString::fromUtf8(kEditTitle)), [tabs] {
            if (tabs)
                tabs->beginCustomizing();
        })
                 : nullptr);
    if (m_table)
        m_table->reloadData();
}

QList<ViewController*> MoreListController::listedPages() const
{
    if (!m_tabs)
        return {};
    // Pages from index kMaxBarItems - 1 onward are listed; didSelectRow adds the same offset back,
    // so row 0 selects the container's page kMaxBarItems - 1.
    return m_tabs->viewControllers().mid(TabBarController::kMaxBarItems - 1);
}

int MoreListController::numberOfRows(TableView*, int)
{
    return int(listedPages().size());
}

TableViewCell* MoreListController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier), indexPath);
    ViewController* page = listedPages().value(indexPath.row);
    // A row with no page at that index is returned without text or picture, rather than reading
    // past the present pages.
    if (cell && page) {
        cell->textLabel()->setText(page->tabBarItem().title);
        cell->imageView()->setImage(rowIcon(page->tabBarItem().image));
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    }
    return cell;
}

void MoreListController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (m_tabs)
        m_tabs->setSelectedIndex(TabBarController::kMaxBarItems - 1 + indexPath.row);
}
