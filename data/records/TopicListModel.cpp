/*
 * Builds a topic from the "news_topics" answer: the banner and share link as lenient text, the
 * items through NewsModel's topic-list reading.
 */
#include "data/records/TopicListModel.h"

#include "data/records/JsonLenient.h"

#include <QJsonObject>

std::optional<TopicListModel> TopicListModel::initWithDict(const QJsonValue& answer)
{
    if (!answer.isObject())
        return std::nullopt;
    const QJsonObject topic = answer.toObject();
    TopicListModel model;
    model.imageUrl = JsonLenient::textValue(topic.value(QStringLiteral("img")));
    model.sharedLink = JsonLenient::textValue(topic.value(QStringLiteral("shareLink")));
    // A "result" that is not an array gives an empty item list, not a failed topic.
    model.newsArr = NewsModel::newsModelsWithTopicList(topic.value(QStringLiteral("result")));
    return model;
}
