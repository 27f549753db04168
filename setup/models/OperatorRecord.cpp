/*
 * Reads each operator record of an answer into its name, id and area fields, and keeps the whole
 * object so that provider() can later build the settings' operator from it.
 */
#include "setup/models/OperatorRecord.h"

#include "data/records/JsonLenient.h"

#include <QJsonValue>

OperatorRecord::OperatorRecord(QJsonObject record)
    : m_record(std::move(record))
    , m_name(JsonLenient::textValue(m_record.value(QLatin1String("provider"))))
    , m_id(JsonLenient::int64Value(m_record.value(QLatin1String("prov_id"))))
    , m_areaId(JsonLenient::int64Value(m_record.value(QLatin1String("area_id"))))
    , m_areaName(JsonLenient::textValue(m_record.value(QLatin1String("area_name"))))
{
}

QList<OperatorRecord> OperatorRecord::listFrom(const QJsonArray& answer)
{
    QList<OperatorRecord> operators;
    operators.reserve(answer.size());
    for (const QJsonValue& value : answer)
        operators.append(OperatorRecord(value.toObject()));
    return operators;
}

std::optional<ProviderModel> OperatorRecord::provider() const
{
    return ProviderModel::fromJson(m_record);
}
