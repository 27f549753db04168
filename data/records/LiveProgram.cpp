/*
 * Parses a programme-detail answer into a LiveProgram group by group, with JsonLenient doing the
 * number and text conversions. isHaveContents decides for several groups whether the value is
 * usable, and each group writes a fallback value otherwise. The live-stream pick depends on cid,
 * which the caller must set before calling parseLivePgmDetail. Every other field depends only on
 * the answer.
 */
#include "data/records/LiveProgram.h"

#include "data/records/JsonLenient.h"

#include <QJsonArray>

using namespace JsonLenient;

namespace {

constexpr qsizetype kShortTimeMinLength = 17; // longer than this holds "HH:mm" at index 11
constexpr qsizetype kShortTimeIndex = 11;
constexpr qsizetype kShortTimeLength = 5;

} // namespace

bool LiveProgram::isHaveContents(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
        return !value.toArray().isEmpty();
    case QJsonValue::Object:
        return !value.toObject().isEmpty();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return true;
    default:
        return false;
    }
}

void LiveProgram::parseLivePgmDetail(const QJsonObject& details)
{
    const QJsonValue columnName = details.value(QLatin1String("column_name"));
    // An empty or missing column name becomes a single space, not empty text.
    column_name = isHaveContents(columnName) ? textValue(columnName) : QStringLiteral(" ");

    lid = idValue(details.value(QLatin1String("lid")));
    pid = idValue(details.value(QLatin1String("pid")));
    ep_id = idValue(details.value(QLatin1String("ep_id")));

    // Three outcomes: an absent key gives null, a null value gives a single space, and anything
    // else gives its text.
    if (details.contains(QLatin1String("program_name"))) {
        const QJsonValue name = details.value(QLatin1String("program_name"));
        pgm_name = name.isNull() ? QStringLiteral(" ") : textValue(name);
    } else {
        pgm_name = QString();
    }

    broadcast_time = textValue(details.value(QLatin1String("broadcast_time")));
    // The full "yyyy-MM-dd HH:mm:ss" is 19 characters, so characters 11 to 15 give "HH:mm". A text
    // of 17 characters or fewer gives empty text.
    shortBroadcast_time = broadcast_time.size() > kShortTimeMinLength
        ? broadcast_time.mid(kShortTimeIndex, kShortTimeLength)
        : QStringLiteral("");

    curr_duration = static_cast<quint64>(int64Value(details.value(QLatin1String("curr_duration"))));
    is_guess = boolValue(details.value(QLatin1String("is_guess")));

    const QJsonValue images = details.value(QLatin1String("program_img"));
    // The array check comes first because isHaveContents is also true for a plain number or flag.
    if (images.isArray() && isHaveContents(images)) {
        const QJsonObject first = images.toArray().first().toObject();
        img_src = textValue(first.value(QLatin1String("img_src")));
        // A negative img_tag widens to a huge unsigned value, and -1 lands exactly on
        // kNoPictureTag.
        img_tag = signExtended(int32Value(first.value(QLatin1String("img_tag"))));
    } else {
        img_src = QString();
        img_tag = kNoPictureTag;
    }

    // The first entry of the record's channel decides, even when its stream is empty.
    videos_url = QString();
    const QJsonValue channels = details.value(QLatin1String("channel_array"));
    if (channels.isArray() && isHaveContents(channels)) {
        // Channel ids are compared as text, so a channel_id of 12 or "12" both match cid 12.
        const QString ownId = QString::number(cid);
        for (const QJsonValue& entry : channels.toArray()) {
            const QJsonObject channel = entry.toObject();
            if (textValue(channel.value(QLatin1String("channel_id"))) != ownId) {
                continue;
            }
            const QString stream = textValue(channel.value(QLatin1String("ios_stream_url")));
            if (!stream.isEmpty()) {
                videos_url = stream;
            }
            break;
        }
    }

    const QJsonValue more = details.value(QLatin1String("more"));
    // Without a non-empty "more" object, the three introductions become empty text. Inside the
    // object, a missing key gives null text.
    if (more.isObject() && isHaveContents(more)) {
        const QJsonObject texts = more.toObject();
        ep_details = textValue(texts.value(QLatin1String("ep_details")));
        lm_details = textValue(texts.value(QLatin1String("lm_details")));
        m_details = textValue(texts.value(QLatin1String("m_details")));
    } else {
        ep_details = QStringLiteral("");
        lm_details = QStringLiteral("");
        m_details = QStringLiteral("");
    }

    const QJsonValue extensions = details.value(QLatin1String("pgm_exts"));
    // An absent, empty or non-object pgm_exts gives a null poster.
    img_v_src = extensions.isObject() && isHaveContents(extensions)
        ? textValue(extensions.toObject().value(QLatin1String("pgm_img")))
        : QString();

    const QJsonValue shares = details.value(QLatin1String("shares"));
    // Any non-object shares value stores an empty dictionary, so share data from an earlier parse
    // never survives.
    dicShares = shares.isObject() ? shares.toObject() : QJsonObject();
}
