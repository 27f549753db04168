#pragma once

#include "data/records/NewsModel.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QString>

#include <functional>

class LivePlayItemView;

// A row of the news-video grid: two halves side by side, each showing one item. A row with one
// item hides its right half. Taps on either half go to the one handler the page sets.
class LivePlayCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kNibName = "LivePlayCell";
    static constexpr qreal kLeftX = 8;
    static constexpr qreal kItemTop = 6;
    static constexpr qreal kRowHeight = 152;

    using ItemTapHandler = std::function<void(LivePlayItemView* item)>;

    explicit LivePlayCell(const QString& reuseIdentifier = QString());

    // A half's width and the right half's x on a screen `screenWidth` wide.
    [[nodiscard]] static qreal halfWidth(qreal screenWidth);
    [[nodiscard]] static qreal rightX(qreal screenWidth);

    [[nodiscard]] LivePlayItemView* leftView() const { return m_leftView; }
    [[nodiscard]] LivePlayItemView* rightView() const { return m_rightView; }

    // The first item fills the left half, the second (if any) the right one.
    void configureForNewsModels(const QList<NewsModel>& items);
    // Replaces the handler of both halves' taps, so a reused cell still calls it once.
    void setItemTapHandler(ItemTapHandler handler) { m_onTap = std::move(handler); }

private:
    LivePlayItemView* m_leftView = nullptr;
    LivePlayItemView* m_rightView = nullptr;
    ItemTapHandler m_onTap;
};
