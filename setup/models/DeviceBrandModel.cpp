#include "setup/wizard/DeviceBrandModel.h"

#include "data/records/JsonLenient.h"

DeviceBrandModel::DeviceBrandModel(qint64 bid, QString name, int common)
    : m_bid(bid)
    , m_disName(name.isNull() ? QStringLiteral("") : std::move(name))
    , m_common(common)
{
}

DeviceBrandModel DeviceBrandModel::fromRecord(const QJsonValue& record)
{
    return DeviceBrandModel(JsonLenient::int64Value(record[QStringLiteral("bid")]),
                            JsonLenient::textValue(record[QStringLiteral("name")]),
                            JsonLenient::int32Value(record[QStringLiteral("common")]));
}

DeviceBrandModel DeviceBrandModel::headerRow(const QString& title)
{
    return DeviceBrandModel(0, title, kHeaderRow);
}
