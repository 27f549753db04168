#include "setup/models/DeviceBrandModel.h"

#include "data/records/JsonLenient.h"

#include <QHash>
#include <QJsonArray>

namespace {

// Brands that the Chinese collation files under another reading of their first character:
// each spelt with a character that has only the reading the brand's users know.
const QHash<QString, QString>& brandReadings()
{
    static const QHash<QString, QString> readings = {
        {QStringLiteral("长虹"), QStringLiteral("常虹")}, // cháng, not zhǎng
        {QStringLiteral("长城"), QStringLiteral("常城")},
        {QStringLiteral("长安"), QStringLiteral("常安")},
        {QStringLiteral("长帝"), QStringLiteral("常帝")},
        {QStringLiteral("长岭"), QStringLiteral("常岭")},
        {QStringLiteral("厦华"), QStringLiteral("夏华")}, // xià, as in 厦门, not shà
    };
    return readings;
}

} // namespace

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

QString DeviceBrandModel::indexName() const
{
    return brandReadings().value(m_disName, m_disName);
}

DeviceBrandModel DeviceBrandModel::headerRow(const QString& title)
{
    return DeviceBrandModel(0, title, kHeaderRow);
}
