/*
 * Turns one schedule item's JSON object into a ProgramEPG. Texts go through textOrNoData, the ids
 * and the live flag through JsonLenient, and the short time is cut out of the already converted
 * start text.
 */
#include "guide/schedule/ProgramEPG.h"

#include "data/records/JsonLenient.h"

namespace {

// Offsets into "yyyy-MM-dd HH:mm:ss": "HH:mm" begins at index 11 and is 5 characters long.
constexpr qsizetype kShortTimeMinimumLength = 17;
constexpr qsizetype kShortTimeStart = 11;
constexpr qsizetype kShortTimeLength = 5;
constexpr auto kNoTime = "00:00";

QString textOrNoData(const QJsonValue& value)
{
    // The response serializer drops null values, so a null arrives as a missing key.
    if (value.isNull() || value.isUndefined())
        return QString::fromUtf8(ProgramEPG::kNoData);
    if (value.isString())
        return value.toString();
    // Numbers become text in QString::number's default form, so 19.5 gives "19.5".
    if (value.isDouble())
        return QString::number(value.toDouble());
    // Booleans, arrays and objects give an empty string, not the no-data text.
    return QString();
}

} // namespace

QString ProgramEPG::shortTimeOf(const QString& time)
{
    // A start that was null arrives as the 4-character no-data text, which is shorter than 17, so
    // it yields "00:00".
    if (time.size() >= kShortTimeMinimumLength)
        return time.mid(kShortTimeStart, kShortTimeLength);
    return QString::fromLatin1(kNoTime);
}

ProgramEPG ProgramEPG::parsePgmEPGWithPgmEPGDatas(const QJsonObject& item)
{
    ProgramEPG row;
    row.time = textOrNoData(item.value(QLatin1String("column_time")));
    row.shortTime = shortTimeOf(row.time);
    row.title = textOrNoData(item.value(QLatin1String("column_name")));
    row.pid = qint64(JsonLenient::idValue(item.value(QLatin1String("column_id"))));
    row.isLive = JsonLenient::boolValue(item.value(QLatin1String("is_live")));
    row.epg_id = qint64(JsonLenient::idValue(item.value(QLatin1String("epg_id"))));
    // A missing or non-string image gives an empty string.
    row.img = item.value(QLatin1String("column_img")).toString();
    return row;
}
