#include "platform/ui/TabBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

#include <QPainter>

#include <utility>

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
    qDeleteAll(m_icons);
    qDeleteAll(m_titles);
    m_icons.clear();
    m_titles.clear();
    m_items = items;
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
    for (qsizetype i = m_icons.size(); i < m_items.size(); ++i) {
        auto* icon = new ImageView();
        icon->setContentMode(ContentMode::ScaleAspectFit);
        icon->setUserInteractionEnabled(false);
        auto* title = new Label();
        title->setFont(systemFont(10));
        title->setTextAlignment(Qt::AlignHCenter);
        title->setUserInteractionEnabled(false);
        addSubview(icon);
        addSubview(title);
        m_icons.append(icon);
        m_titles.append(title);
    }
    refresh();
    layoutSubviews();
}

bool TabBar::hasItemViews() const
{
    return m_icons.size() == m_items.size();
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
    const qreal width = bounds().width() / m_items.size();
    return QRectF(width * index, 0, width, bounds().height());
}

void TabBar::refresh()
{
    for (int i = 0; i < m_icons.size(); ++i) {
        const TabBarItem& item = m_items.at(i);
        const bool selected = i == m_selected;
        m_icons[i]->setImage(selected && !item.selectedImage.isNull() ? item.selectedImage : item.image);
        m_titles[i]->setText(item.title);
        m_titles[i]->setTextColor(selected ? m_tint : SystemColors::unselectedTabTitle());
    }
    update();
}

void TabBar::layoutSubviews()
{
    for (int i = 0; i < m_icons.size(); ++i) {
        const QRectF r = itemRect(i);
        m_icons[i]->setFrame(QRectF(r.center().x() - kIconSize / 2, 4, kIconSize, kIconSize));
        m_titles[i]->setFrame(QRectF(r.left(), r.bottom() - kTitleHeight - 4, r.width(), kTitleHeight));
    }
}

int TabBar::itemAt(const QPointF& point) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (itemRect(i).contains(point))
            return i;
    }
    return -1;
}

void TabBar::touchesBegan(const QPointF& point)
{
    m_pressed = itemAt(point);
}

void TabBar::touchesEnded(const QPointF& point)
{
    const int pressed = std::exchange(m_pressed, -1);
    // A drag that ends on another tab is no tap on either.
    if (pressed < 0 || itemAt(point) != pressed)
        return;
    if (m_onSelect)
        m_onSelect(pressed);
}

void TabBar::touchesCancelled()
{
    m_pressed = -1;
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF all(QPointF(0, 0), frame().size());
    painter.fillRect(all, m_barTint);
    painter.fillRect(QRectF(0, 0, all.width(), 0.5), QColor(0, 0, 0, 77));
}
