#include "setup/models/DeviceBrandModel.h"

#include "data/records/JsonLenient.h"

#include <QJsonArray>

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

std::optional<QList<DeviceBrandModel>> DeviceBrandModel::listFrom(const QJsonValue& answer)
{
    if (!answer.isObject() || !answer[QLatin1String("result")].isArray())
        return std::nullopt;
    QList<DeviceBrandModel> brands;
    for (const QJsonValue& record : answer[QLatin1String("result")].toArray())
        brands.append(fromRecord(record));
    return brands;
}

DeviceBrandModel DeviceBrandModel::headerRow(const QString& title)
{
    return DeviceBrandModel(0, title, kHeaderRow);
}
