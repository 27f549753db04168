#pragma once

#include "data/records/NewsModel.h"
#include "platform/ui/TableViewCell.h"

#include <QString>

class NewsItemView;

// A row of a news category table or a topic page: one NewsItemView filling the cell, filled
// from a news item.
class NewsListTableViewCell final : public TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kNibName = "NewsListTableViewCell";
    static constexpr qreal PlainRowHeight = 71;
    static constexpr qreal PictureGroupRowHeight = 108;

    explicit NewsListTableViewCell(const QString& reuseIdentifier = QString());

    [[nodiscard]] NewsItemView* itemView() const { return m_itemView; }
    // Title, thumbnail, badge and (for a picture group) pictures; list rows show no summary.
    void configureForNews(const NewsModel& news);

    // The badge of an item: the first of topic, activity (Q&A, vote, lottery), audio, video;
    // empty when none applies.
    [[nodiscard]] static QString badgeText(const NewsModel& news);
    // A gallery with its pictures shows them in a taller row; one whose list came without
    // pictures is a plain row (its thumbnail), not a tall row with a gap under the title.
    [[nodiscard]] static bool showsPictureGroup(const NewsModel& news);
    [[nodiscard]] static qreal rowHeight(const NewsModel& news);

    void layoutSubviews() override;

private:
    NewsItemView* m_itemView = nullptr;
};
