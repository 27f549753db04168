/*
 * Holds a bar button's content and action, and keeps the back button's appearance offsets in
 * file-wide values shared by every item.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace {

QPointF g_backTitleOffset;
qreal g_backBackgroundOffset = 0;

} // namespace

BarButtonItem::BarButtonItem(const QString& title, Action action)
    : m_title(title)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QPixmap& image, Action action)
    : m_image(image)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(View* customView)
    : m_customView(customView)
{
}

BarButtonItem::~BarButtonItem()
{
    // The item deletes its custom view only while no parent owns it; once the view is placed in a
    // bar, its parent deletes it.
    if (m_customView && !m_customView->parent())
        delete m_customView.data();
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action)
        m_action();
}

void BarButtonItem::setAppearanceBackButtonTitleOffset(const QPointF& offset)
{
    g_backTitleOffset = offset;
}

QPointF BarButtonItem::appearanceBackButtonTitleOffset()
{
    return g_backTitleOffset;
}

void BarButtonItem::setAppearanceBackButtonBackgroundVerticalOffset(qreal offset)
{
    g_backBackgroundOffset = offset;
}
