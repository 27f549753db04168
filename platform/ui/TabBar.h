#pragma once

#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QColor>
#include <QList>

#include <functional>

class ImageView;
class Label;

// The row of tabs at the bottom of a tab container: a picture and a title per tab; a tap on a
// tab selects it (a touch that ends on another tab than it began on selects nothing). Each tab
// is a view of its own that answers the tap, so the keyboard reaches and presses each one. The
// tabs' views are made when the bar shows: a bar that stays hidden has none.
class TabBar : public View {
    Q_OBJECT

public:
    static constexpr qreal kHeight = 49;

    explicit TabBar(const QRectF& frame = QRectF());

    void setItems(const QList<TabBarItem>& items);
    [[nodiscard]] int itemCount() const { return int(m_items.size()); }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    // Called when the user touches a tab.
    void setOnSelect(std::function<void(int)> onSelect) { m_onSelect = std::move(onSelect); }
    [[nodiscard]] QRectF itemRect(int index) const;

    // The view of a tab, or null before the bar first shows.
    [[nodiscard]] View* tabView(int index) const { return m_tabs.value(index); }

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeItemViews();
    [[nodiscard]] bool hasItemViews() const;
    void refresh();

    QList<TabBarItem> m_items;
    QList<View*> m_tabs;
    QList<ImageView*> m_icons;
    QList<Label*> m_titles;
    std::function<void(int)> m_onSelect;
    QColor m_tint = SystemColors::tint();
    QColor m_barTint = QColor(247, 247, 247);
    int m_selected = -1;
};
