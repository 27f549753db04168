/*
 * Builds the bottom row of tabs. setItems stores the items, and the tab views are made only while
 * the bar is visible, either at once or from showEvent. Each tab view is tappable and holds an
 * icon and a title. m_tabs, m_icons and m_titles grow together and stay index-aligned with
 * m_items. refresh copies images, titles and colours into them, and layoutSubviews splits the
 * width evenly. A tap only reports its index through m_onSelect; the selection changes when the
 * owner calls setSelectedIndex.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPainter>


namespace {

constexpr qreal kIconSize = 28;
constexpr qreal kTitleHeight = 12;

} // namespace

TabBar::TabBar(const QRectF& frame)
    : View(frame)
{
}

void TabBar::setItems(const QList<TabBarItem>& items)
{
    // All three lists restart empty, so makeItemViews rebuilds them in step with the new items.
    qDeleteAll(m_tabs);
    m_tabs.clear();
    m_icons.clear();
    m_titles.clear();
    m_items = items;
    // Keeps the selection in range: 4 with three new items becomes 0, and no items gives -1.
    if (m_selected >= m_items.size())
        m_selected = m_items.isEmpty() ? -1 : 0;
    // A bar not on screen (a remote with one page hides it for good) makes its tabs' views
    // when it shows.
    if (isVisible())
        makeItemViews();
    else
        update();
}

void TabBar::makeItemViews()
{
    // Starts at the number of views already made, so only items without a view get one.
    for (qsizetype i = m_tabs.size(); i < m_items.size(); ++i) {
        // A tap on the tab selects it; one that moves off it (onto another tab) is no tap.
        auto* tab = new View();
        tab->setName(QStringLiteral("tab%1").arg(i));
        // The index is captured by value, so each tab reports its own position.
        const int index = int(i);
        tab->addGestureRecognizer(new TapGestureRecognizer([this, index](GestureRecognizer*) {
            if (m_onSelect)
                m_onSelect(index);
        }));
        auto* icon = new ImageView();
        icon->setContentMode(ContentMode::ScaleAspectFit);
        // Icon and title take no touches, so a tap reaches the tab view's recognizer.
        icon->setUserInteractionEnabled(false);
        auto* title = new Label();
        title->setFont(systemFont(10));
        title->setTextAlignment(Qt::AlignHCenter);
        title->setUserInteractionEnabled(false);
        tab->addSubview(icon);
        tab->addSubview(title);
        addSubview(tab);
        m_tabs.append(tab);
        m_icons.append(icon);
        m_titles.append(title);
    }
    // Texts and images are filled before frames are set.
    refresh();
    layoutSubviews();
}

bool TabBar::hasItemViews() const
{
    return m_tabs.size() == m_items.size();
}

void TabBar::showEvent(QShowEvent* event)
{
    // Before the bar's first paint: the views join a bar already shown, and show with it.
    if (!hasItemViews())
        makeItemViews();
    View::showEvent(event);
}

void TabBar::setSelectedIndex(int index)
{
    // Not range-checked: an index outside the items leaves every tab drawn unselected.
    m_selected = index;
    refresh();
}

void TabBar::setTintColor(const QColor& color)
{
    m_tint = color;
    refresh();
}

QRectF TabBar::itemRect(int index) const
{
    if (m_items.isEmpty())
        return {};
    // A 320-wide bar with five items gives tabs 64 wide; tab 2 spans 128 to 192.
    const qreal width = bounds().width() / m_items.size();
    return QRectF(width * index, 0, width, bounds().height());
}

void TabBar::refresh()
{
    // Walks the views, not the items, so before the views exist it only repaints.
    for (int i = 0; i < m_icons.size(); ++i) {
        const TabBarItem& item = m_items.at(i);
        const bool selected = i == m_selected;
        // Falls back to the plain image when the item has no selected one.
        m_icons[i]->setImage(selected && !item.selectedImage.isNull() ? item.selectedImage : item.image);
        m_titles[i]->setText(item.title);
        m_titles[i]->setTextColor(selected ? m_tint : SystemColors::unselectedTabTitle());
    }
    update();
}

void TabBar::layoutSubviews()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRectF r = itemRect(i);
        m_tabs[i]->setFrame(r);
        m_icons[i]->setFrame(QRectF(r.width() / 2 - kIconSize / 2, 4, kIconSize, kIconSize));
        // At the 49-point bar height the title sits at y 33, 4 points above the bottom.
        m_titles[i]->setFrame(QRectF(0, r.height() - kTitleHeight - 4, r.width(), kTitleHeight));
    }
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF all(QPointF(0, 0), frame().size());
    painter.fillRect(all, m_barTint);
    // A half-point line along the top edge.
    painter.fillRect(QRectF(0, 0, all.width(), 0.5), QColor(0, 0, 0, 77));
}
