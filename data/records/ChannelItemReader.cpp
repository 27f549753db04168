/*
 * Copies one channel-list item of the content server into a Channel row, key by key, through
 * setValue and setString. Plain values pass through attribute, which turns absent and null alike
 * into a null QVariant. Time texts pass through dateAt, which parses each distinct text at most
 * once per reader and keeps the result in m_parsed, so one reader used across a whole list parses
 * fewer texts. The picture fields are written only when the item carries a non-empty picture list,
 * and a few keys fall back to fixed texts or 0.
 */
#include "data/records/ChannelItemReader.h"

#include "data/db/Channel.h"
#include "data/records/JsonLenient.h"
#include "helpers/DateUtils.h"

#include <QJsonArray>

namespace {

// Stored in nextPGMName only when next_column_name is an explicit null. An absent key reads as
// undefined, not null, so it goes through attribute and stores null instead.
constexpr auto kNoNextProgramme = "暂无节目";
// The kind of the programme's picture as the row keeps it: the first picture of the list tagged,
// or not.
constexpr int kUntaggedPicture = 1;
constexpr int kTaggedPicture = 2;

} // namespace

QDateTime ChannelItemReader::serverDate(const QString& text)
{
    return dateFromString(text, QString::fromLatin1(kServerDateFormat));
}

QVariant ChannelItemReader::attribute(const QJsonObject& item, const char* name)
{
    return ManagedObject::attributeValue(item.value(QLatin1String(name)));
}

QDateTime ChannelItemReader::dateAt(const QJsonValue& value)
{
    if (!value.isString()) {
        return QDateTime();
    }
    const QString text = value.toString();
    // A failed parse is cached too, so the same bad text is never parsed twice. A non-string value
    // (absent, null, a number) returns an invalid QDateTime without touching the cache.
    auto found = m_parsed.constFind(text);
    if (found == m_parsed.cend()) {
        found = m_parsed.insert(text, serverDate(text));
    }
    return found.value();
}

void ChannelItemReader::fill(Channel& channel, const QJsonObject& item)
{
    channel.setValue(QStringLiteral("name"), attribute(item, "name"));
    channel.setValue(QStringLiteral("curPGMLength"), attribute(item, "curr_duration"));
    channel.setValue(QStringLiteral("curPGMName"), attribute(item, "curr_column_name"));
    channel.setValue(QStringLiteral("curPGMTime"), dateAt(item.value(QLatin1String("curr_column_time"))));
    channel.setValue(QStringLiteral("epgId"), attribute(item, "epg_id"));
    const QJsonValue icon = item.value(QLatin1String("icon"));
    // Only an explicit null icon becomes empty text. An absent icon key goes through attribute and
    // stores null.
    channel.setValue(QStringLiteral("icon"), icon.isNull() ? QVariant(QStringLiteral("")) : attribute(item, "icon"));
    const QJsonValue nextName = item.value(QLatin1String("next_column_name"));
    channel.setValue(QStringLiteral("nextPGMName"),
                     nextName.isNull() ? QVariant(QString::fromUtf8(kNoNextProgramme)) : attribute(item, "next_column_name"));
    channel.setValue(QStringLiteral("nextPGMTime"), dateAt(item.value(QLatin1String("next_column_time"))));
    channel.setValue(QStringLiteral("nextEpgId"), attribute(item, "next_epg_id"));
    channel.setValue(QStringLiteral("pid"), attribute(item, "pid"));
    // A number is kept as its decimal text ("3"), text as it is.
    channel.setString(QStringLiteral("tagId"), JsonLenient::textValue(item.value(QLatin1String("tag_id"))));
    channel.setValue(QStringLiteral("playUrl"), attribute(item, "ios_play_url"));
    channel.setValue(QStringLiteral("isHD"), attribute(item, "is_hd"));
    channel.setValue(QStringLiteral("pgmCid"), attribute(item, "cat_id"));

    // Without a picture list the row keeps its picture.
    const QJsonValue images = item.value(QLatin1String("curr_column_img"));
    // A non-object first element reads as an empty object. That gives kUntaggedPicture and a null
    // pgmPic, since the absent img_big is undefined rather than null.
    if (images.isArray() && !images.toArray().isEmpty()) {
        const QJsonObject first = images.toArray().first().toObject();
        channel.setValue(QStringLiteral("pgmPicType"),
                         JsonLenient::int32Value(first.value(QLatin1String("img_tag"))) != 0 ? kTaggedPicture : kUntaggedPicture);
        const QJsonValue big = first.value(QLatin1String("img_big"));
        channel.setValue(QStringLiteral("pgmPic"), big.isNull() ? QVariant(QStringLiteral("")) : attribute(first, "img_big"));
    }

    // Unlike the other keys, these two store 0 rather than null when the key is absent. A key
    // present with null still goes through attribute and stores null.
    channel.setValue(QStringLiteral("columnSortid"),
                     item.contains(QLatin1String("column_sortid")) ? attribute(item, "column_sortid") : QVariant(0));
    channel.setValue(QStringLiteral("parentId"),
                     item.contains(QLatin1String("parent_id")) ? attribute(item, "parent_id") : QVariant(0));
}
