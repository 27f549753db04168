/*
 * A table cell that wraps one NewsItemView sized to the cell and fills it from a NewsModel. Its
 * static helpers choose the badge text and the row height from the model's fields.
 */
#include "news/list/NewsListTableViewCell.h"

#include "news/list/NewsItemView.h"
#include "platform/ui/ImageView.h"

#include <QUrl>

NewsListTableViewCell::NewsListTableViewCell(const QString& reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    m_itemView = new NewsItemView(contentView()->bounds());
    m_itemView->setName(QStringLiteral("itemView"));
    contentView()->addSubview(m_itemView);
}

void NewsListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Every layout pass redraws the row, so a reused cell never shows the item before.
    m_itemView->setFrame(bounds());
    m_itemView->setNeedsDisplay();
}

void NewsListTableViewCell::configureForNews(const NewsModel& news)
{
    m_itemView->setTitle(news.title);
    // The summary is always cleared, so a plain row uses the layout with a wrapped title and no
    // summary.
    m_itemView->setContent(QString());
    m_itemView->thumbView()->setImageWithUrl(QUrl(news.thumb));
    m_itemView->setNewsType(badgeText(news));
    // Rows that are not picture groups get an empty list, so a reused row drops its old pictures
    // and shows the thumbnail again.
    m_itemView->setImages(showsPictureGroup(news) ? news.imageGroup : QList<ImageModel>());
}

bool NewsListTableViewCell::showsPictureGroup(const NewsModel& news)
{
    // A gallery with no images falls back to a plain row, and the same test chooses the row
    // height.
    return news.picModel == NewsModel::NewsPicModelGallery && !news.imageGroup.isEmpty();
}

QString NewsListTableViewCell::badgeText(const NewsModel& news)
{
    // Priority runs topic, then activity type, then media type; for example, a video item that is
    // a vote shows 投票, and other items show no badge.
    if (news.isTopic)
        return QStringLiteral("专题");
    switch (news.activeType) {
    case NewsModel::NewsActivityQA:
        return QStringLiteral("问答");
    case NewsModel::NewsActivityVote:
        return QStringLiteral("投票");
    case NewsModel::NewsActivityLottery:
        return QStringLiteral("抽奖");
    default:
        break;
    }
    switch (news.newsType) {
    case NewsModel::NewsTypeAudio:
        return QStringLiteral("音频");
    case NewsModel::NewsTypeVideo:
        return QStringLiteral("视频");
    default:
        return QString();
    }
}

qreal NewsListTableViewCell::rowHeight(const NewsModel& news)
{
    return showsPictureGroup(news) ? PictureGroupRowHeight : PlainRowHeight;
}
