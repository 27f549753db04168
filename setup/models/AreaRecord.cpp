/*
 * Turns a server answer's area list into AreaRecord values through JsonLenient, one per element in
 * order; a non-object element is read from an empty object.
 */
#include "setup/models/AreaRecord.h"

#include "data/records/JsonLenient.h"

#include <QJsonObject>
#include <QJsonValue>

QList<AreaRecord> AreaRecord::listFrom(const QJsonArray& answer)
{
    QList<AreaRecord> areas;
    areas.reserve(answer.size());
    for (const QJsonValue& value : answer) {
        const QJsonObject area = value.toObject();
        areas.append(AreaRecord{JsonLenient::int64Value(area.value(QLatin1String("dirst_id"))),
                                JsonLenient::textValue(area.value(QLatin1String("dirst_name")))});
    }
    return areas;
}
