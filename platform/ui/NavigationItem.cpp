/*
 * Keeps what a screen shows in the bar and emits changed() after every setter, even when the value
 * is unchanged. Bar items handed in become this item's QObject children, and a title view without
 * a parent is deleted along with the item.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

NavigationItem::NavigationItem(const QString& title)
    : m_title(title)
{
}

NavigationItem::~NavigationItem()
{
    // A title view with a parent belongs to that parent's tree, so only a parentless one is
    // deleted here.
    if (m_titleView && !m_titleView->parent())
        delete m_titleView.data();
}

void NavigationItem::adopt(BarButtonItem* item)
{
    if (!item)
        return;
    item->setParent(this);
    // UniqueConnection stops an item that is given twice from sending changed() twice for each of
    // its changes.
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(View* view)
{
    // A replaced view is deleted at once if it has no parent; otherwise it is taken out of its
    // superview and deleted later. Setting the same view again keeps it.
    if (m_titleView && m_titleView != view && !m_titleView->parent())
        delete m_titleView.data();
    else if (m_titleView && m_titleView != view)
        m_titleView->removeFromSuperview(), m_titleView->deleteLater();
    m_titleView = view;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    for (auto* item : items)
        adopt(item);
    m_left = items;
    emit changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    for (auto* item : items)
        adopt(item);
    m_right = items;
    emit changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_back = item;
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBack = hides;
    emit changed();
}
