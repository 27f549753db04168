/*
 * Builds ChannelModel values two ways. The first reads one hot-section item leniently through
 * JsonLenient, so numbers and numeric text read alike. The second copies a stored Channel row's
 * ids, texts and current-programme start and length. Each builder fills its own subset of fields;
 * every other field keeps its start value from the class.
 */
#include "data/records/ChannelModel.h"

#include "helpers/DateUtils.h"
#include "data/db/Channel.h"
#include "data/records/JsonLenient.h"

#include <QJsonArray>

using namespace JsonLenient;

ChannelModel ChannelModel::initWithDictionary(const QJsonObject& item)
{
    ChannelModel model;
    // Text fields take what is there; a key that is absent leaves the field as it was.
    const auto takeText = [&item](const char* key, QString& field) {
        if (item.contains(QLatin1String(key))) {
            field = textValue(item.value(QLatin1String(key)));
        }
    };
    // Ids go through idValue, so an id clamped to the 64-bit ends reads 0. An absent key leaves
    // the 0 start value.
    const auto takeId = [&item](const char* key, quint64& field) {
        if (item.contains(QLatin1String(key))) {
            field = idValue(item.value(QLatin1String(key)));
        }
    };

    takeId("channel_id", model.cid);
    takeId("pid", model.pid);
    takeId("epg_id", model.epgId);
    takeText("name", model.name);
    // A null icon becomes "", while an absent icon stays null, so "sent as null" and "not sent"
    // stay distinct.
    if (item.contains(QLatin1String("icon"))) {
        const QJsonValue icon = item.value(QLatin1String("icon"));
        model.icon = icon.isNull() ? QStringLiteral("") : textValue(icon);
    }
    takeText("curr_column_name", model.curPGMName);
    takeText("curr_column_time", model.curPGMTime);
    takeText("lanmu_name", model.sectionName);
    takeText("play_date", model.playTime);
    takeText("repaly_date", model.replayTime); // the server's own spelling
    if (item.contains(QLatin1String("lanmu_id"))) {
        model.sectionId = int64Value(item.value(QLatin1String("lanmu_id")));
    }
    if (item.contains(QLatin1String("curr_duration"))) {
        // Read as a signed 64-bit number and then cast, so 90 and "90" both give 90 seconds.
        model.curPGMLength = static_cast<quint64>(int64Value(item.value(QLatin1String("curr_duration"))));
    }

    // Only the first picture record counts.
    const QJsonValue images = item.value(QLatin1String("curr_column_img"));
    // imageType encodes three cases. No list or an empty list gives 0, a first picture with a
    // non-zero img_tag gives 2, and any other first picture gives 1. imageStr is written only when
    // there is a list.
    if (images.isArray() && !images.toArray().isEmpty()) {
        const QJsonObject first = images.toArray().first().toObject();
        model.imageType = int32Value(first.value(QLatin1String("img_tag"))) != 0 ? 2 : 1;
        model.imageStr = textValue(first.value(QLatin1String("img_big")));
    } else {
        model.imageType = 0;
    }

    takeId("control_id", model.controlId);
    takeText("tag_id", model.tagId);
    if (item.contains(QLatin1String("display"))) {
        model.display = boolValue(item.value(QLatin1String("display")));
    }
    takeText("dateline", model.deadline);
    return model;
}

ChannelModel ChannelModel::initWithChannel(const Channel& channel)
{
    ChannelModel model;
    // The row's signed ids are cast straight to quint64, keeping their bits.
    model.cid = static_cast<quint64>(channel.cid());
    model.pid = static_cast<quint64>(channel.pid());
    model.epgId = static_cast<quint64>(channel.epgId());
    model.controlId = static_cast<quint64>(channel.controlId());
    model.name = channel.name();
    model.icon = channel.icon();
    model.curPGMName = channel.curPGMName();
    model.tagId = channel.tagId();
    model.playUrl = channel.playUrl();
    model.curPGMTime = stringFromDate(channel.curPGMTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")); // Beijing time
    model.curPGMLength = static_cast<quint64>(channel.curPGMLength());
    return model;
}
