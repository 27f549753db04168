/*
 * Fills a ProgramWeiBo from one JSON post. Text fields also accept numbers, the type fields are
 * read as lenient integers, and the fields of the reposted post are filled only when
 * "retweeted_status" holds a non-empty object.
 */
#include "news/weibo/ProgramWeiBo.h"

#include "platform/core/LenientNumber.h"

#include <QJsonValue>

namespace {

constexpr qsizetype kShortTimeStart = 5;

// Texts, and numbers the server sometimes sends for ids, as text; anything else is empty.
QString textOf(const QJsonObject& infos, const char* key)
{
    // A missing key gives an undefined value, which falls through to an empty string.
    const QJsonValue value = infos.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(LenientNumber::int64Of(value));
    return {};
}

qint32 typeOf(const QJsonObject& infos, const char* key)
{
    return qint32(LenientNumber::int64Of(infos.value(QLatin1String(key))));
}

} // namespace

QString ProgramWeiBo::shortTopicTime(const QString& topicTime)
{
    // Five characters or fewer give an empty string: "20:00" yields "".
    return topicTime.size() > kShortTimeStart ? topicTime.mid(kShortTimeStart) : QString();
}

void ProgramWeiBo::parseWeiboForWeiboInfos(const QJsonObject& infos)
{
    topic_user_id = textOf(infos, "topic_uid");
    topic_user_photo = textOf(infos, "topic_img");
    topic_user_name = textOf(infos, "topic_name");
    topic_text = textOf(infos, "topic_text");
    topic_id = textOf(infos, "topic_id");
    topic_time = textOf(infos, "topic_time");
    short_topic_time = shortTopicTime(topic_time);
    topic_from = textOf(infos, "topic_from");
    topic_type = typeOf(infos, "topic_type");
    thumbnail_pic = textOf(infos, "thumbnail_pic");
    bmiddle_pic = textOf(infos, "bmiddle_pic");
    original_pic = textOf(infos, "original_pic");
    const QJsonObject retweeted = infos.value(QLatin1String("retweeted_status")).toObject();
    // toObject gives an empty object for a missing or non-object value, so either case counts as
    // no repost.
    isHaveOriginal = !retweeted.isEmpty();
    // Without a repost the original_ fields are not written and keep whatever they held before.
    if (!isHaveOriginal)
        return;
    original_id = textOf(retweeted, "topic_id");
    original_text = textOf(retweeted, "topic_text");
    original_time = textOf(retweeted, "topic_time");
    original_from = textOf(retweeted, "topic_from");
    original_type = typeOf(retweeted, "topic_type");
    original_user_id = textOf(retweeted, "topic_uid");
    original_user_name = textOf(retweeted, "topic_name");
    original_user_photo = textOf(retweeted, "topic_img");
}
