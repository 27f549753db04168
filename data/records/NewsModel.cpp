/*
 * Builds NewsModel values from three answer shapes: a full article, a news list and a topic list.
 * The article and news-list builders share readCommon for the basic fields, then each reads its
 * own extras and its picture group through pictures. The two differ in how a null caption and a
 * missing group are handled. The topic-list builder reads a smaller set of keys. Both list
 * builders return an empty list for a non-array and turn a non-object element into a model with
 * zero ids and null texts rather than skipping it.
 */
#include "data/records/NewsModel.h"

#include "data/records/JsonLenient.h"

#include <QJsonObject>

namespace {

using JsonLenient::int32Value;
using JsonLenient::idValue;
using JsonLenient::int64Value;
using JsonLenient::signExtended;
using JsonLenient::textValue;

// The fields an article and a list item read alike.
void readCommon(NewsModel& news, const QJsonObject& item)
{
    news.newsId = idValue(item.value(QStringLiteral("id")));
    news.title = textValue(item.value(QStringLiteral("title")));
    news.introduce = textValue(item.value(QStringLiteral("introduce")));
    news.contents = textValue(item.value(QStringLiteral("content")));
    news.thumb = textValue(item.value(QStringLiteral("imgPath")));
    news.createDate = textValue(item.value(QStringLiteral("createDate")));
    news.mediaPath = textValue(item.value(QStringLiteral("filePath")));
    news.source = textValue(item.value(QStringLiteral("outcome")));
    // A negative type widens through signExtended: -1 becomes the largest quint64.
    news.newsType = signExtended(int32Value(item.value(QStringLiteral("type"))));
}

// Article pictures lose a null caption; list pictures keep theirs as received.
enum class NullCaption { Empty, AsReceived };

QList<ImageModel> pictures(const QJsonArray& list, NullCaption nullCaption)
{
    QList<ImageModel> group;
    for (const QJsonValue& element : list) {
        // A non-object element still adds a picture, with a null address.
        const QJsonObject picture = element.toObject();
        ImageModel image;
        image.imageUrl = textValue(picture.value(QStringLiteral("img")));
        image.desc = textValue(picture.value(QStringLiteral("desc")));
        if (image.desc.isNull() && nullCaption == NullCaption::Empty)
            image.desc = QStringLiteral("");
        group.append(image);
    }
    return group;
}

} // namespace

std::optional<NewsModel> NewsModel::initWithDict(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject article = value.toObject();
    NewsModel news;
    readCommon(news, article);
    // The advert and activity fields are read only when their dictionaries are present as objects;
    // otherwise they keep their null start values.
    if (const QJsonValue advert = article.value(QStringLiteral("advertObj")); advert.isObject()) {
        news.adImage = textValue(advert[QStringLiteral("adImg")]);
        news.adLink = textValue(advert[QStringLiteral("adLink")]);
    }
    if (const QJsonValue active = article.value(QStringLiteral("activeObj")); active.isObject()) {
        news.actTitle = textValue(active[QStringLiteral("actTitle")]);
        news.actTag = textValue(active[QStringLiteral("actTag")]);
        news.actContent = textValue(active[QStringLiteral("actContent")]);
        news.actLink = textValue(active[QStringLiteral("actLink")]);
        // actType is read as a full 64-bit number and then cast, so values beyond 32 bits survive,
        // unlike type, which is read as 32-bit.
        news.actType = quint64(int64Value(active[QStringLiteral("actType")]));
        news.actImage = textValue(active[QStringLiteral("actImg")]);
    }
    news.isTopic = JsonLenient::boolValue(article.value(QStringLiteral("isTopic")));
    news.shareLink = textValue(article.value(QStringLiteral("shareLink")));
    // An imgResult array, even an empty one, sets the group. Without one, a non-empty thumb
    // becomes a one-picture group with an empty caption. Otherwise the group keeps its start
    // value.
    if (const QJsonValue group = article.value(QStringLiteral("imgResult")); group.isArray())
        news.imageGroup = pictures(group.toArray(), NullCaption::Empty);
    else if (!news.thumb.isEmpty())
        news.imageGroup = {ImageModel{news.thumb, QStringLiteral("")}};
    return news;
}

QList<NewsModel> NewsModel::newsModels(const QJsonValue& result)
{
    QList<NewsModel> list;
    if (!result.isArray())
        return list;
    for (const QJsonValue& element : result.toArray()) {
        const QJsonObject item = element.toObject();
        NewsModel news;
        readCommon(news, item);
        news.adImage = textValue(item.value(QStringLiteral("adImg")));
        news.adLink = textValue(item.value(QStringLiteral("adLink")));
        news.topicId = idValue(item.value(QStringLiteral("topicId")));
        // A missing or zero topicId gives false, and so does an overflowing one, since idValue
        // reads it as 0.
        news.isTopic = news.topicId != 0;
        news.picModel = signExtended(int32Value(item.value(QStringLiteral("picMode"))));
        news.activeType = quint64(int64Value(item.value(QStringLiteral("actType"))));
        // Unlike an article, a list item without imgResult gets no fallback group built from its
        // thumb.
        if (const QJsonValue group = item.value(QStringLiteral("imgResult")); group.isArray())
            news.imageGroup = pictures(group.toArray(), NullCaption::AsReceived);
        list.append(news);
    }
    return list;
}

QList<NewsModel> NewsModel::newsModelsWithTopicList(const QJsonValue& result)
{
    QList<NewsModel> list;
    if (!result.isArray())
        return list;
    for (const QJsonValue& element : result.toArray()) {
        const QJsonObject item = element.toObject();
        NewsModel news;
        // Only these five keys are read; every other field keeps its start value, including
        // isTopic.
        news.newsId = idValue(item.value(QStringLiteral("id")));
        news.title = textValue(item.value(QStringLiteral("title")));
        news.introduce = textValue(item.value(QStringLiteral("introduce")));
        news.thumb = textValue(item.value(QStringLiteral("imgPath")));
        news.createDate = textValue(item.value(QStringLiteral("createDate")));
        list.append(news);
    }
    return list;
}
