#pragma once

#include "data/records/ImageModel.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A news item in the shapes the content server sends it: a full article ("news_details") or
// an item of a category list ("news_list"). Pure data: numbers start at 0, flags at false,
// texts null.
class NewsModel {
public:
    enum NewsType : quint64 { NewsTypePictures = 1, NewsTypeVideo = 2, NewsTypeAudio = 3 };
    enum NewsActivity : quint64 { NewsActivityQA = 1, NewsActivityVote = 2, NewsActivityLottery = 3 };
    static constexpr quint64 NewsPicModelGallery = 3;

    quint64 newsId = 0;
    quint64 newsType = 0;
    quint64 picModel = 0;
    QString title;
    QString introduce;
    QString contents;   // an HTML fragment
    QString source;
    QString createDate; // the server's own format
    QString thumb;
    QString mediaPath;
    QString adImage;
    QString adLink;
    quint64 actType = 0;    // an article's activity card type
    quint64 activeType = 0; // a list item's activity badge
    QString actTitle;
    QString actTag;
    QString actContent;
    QString actLink;
    QString actImage;
    QString shareLink;
    QList<ImageModel> imageGroup;
    bool isTopic = false;
    quint64 topicId = 0;

    // One full article; a value that is not a dictionary gives nothing.
    [[nodiscard]] static std::optional<NewsModel> initWithDict(const QJsonValue& article);
    // The items of a "news_list" answer's "result"; anything but an array gives an empty list.
    [[nodiscard]] static QList<NewsModel> newsModels(const QJsonValue& result);
    // The items of a "news_topics" answer's "result": id, title, summary, thumbnail and date
    // only; anything but an array gives an empty list.
    [[nodiscard]] static QList<NewsModel> newsModelsWithTopicList(const QJsonValue& result);
};
