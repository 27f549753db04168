#pragma once

#include "data/records/NewsModel.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A news topic as the "news_topics" answer describes it: a banner, the page shared for it
// and its items.
class TopicListModel {
public:
    QString imageUrl;
    QString sharedLink;
    QList<NewsModel> newsArr;

    // The whole "news_topics" answer; a value that is not a dictionary gives nothing.
    [[nodiscard]] static std::optional<TopicListModel> initWithDict(const QJsonValue& answer);
};
