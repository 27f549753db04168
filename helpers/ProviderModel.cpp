/*
 * Reads operator records from server JSON leniently. Each field goes through wholeNumber or text,
 * which accept either JSON numbers or strings, and fromJson gives nothing unless all six convert.
 * fromJsonText and ofRemote feed it JSON text, listFromJson feeds it array items, and toJson
 * writes the members back under the same keys.
 */
#include "helpers/ProviderModel.h"

#include "engine/RemoteDevice.h"
#include "platform/core/LenientNumber.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Only finite whole doubles are accepted (12.0 gives 12, 12.5 gives nothing); strings are trimmed,
// so " 42 " gives 42 while "4.2" fails toLongLong.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number)
            return std::nullopt;
        return LenientNumber::clampedInt64(number);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> text(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

} // namespace

std::optional<ProviderModel> ProviderModel::fromJson(const QJsonObject& object)
{
    const auto provider = text(object.value(QStringLiteral("provider")));
    const auto provId = wholeNumber(object.value(QStringLiteral("prov_id")));
    const auto areaId = wholeNumber(object.value(QStringLiteral("area_id")));
    const auto areaName = text(object.value(QStringLiteral("area_name")));
    const auto cooperate = wholeNumber(object.value(QStringLiteral("cooperate")));
    const auto localType = text(object.value(QStringLiteral("local_type")));
    // A missing key reads as an undefined value and a null as null; both helpers turn these into
    // nothing, so the model is refused.
    if (!provider || !provId || !areaId || !areaName || !cooperate || !localType)
        return std::nullopt;
    ProviderModel model;
    model.provider = *provider;
    model.prov_id = *provId;
    model.area_id = *areaId;
    model.area_name = *areaName;
    model.cooperate = *cooperate;
    model.local_type = *localType;
    return model;
}

std::optional<ProviderModel> ProviderModel::fromJsonText(const QString& text)
{
    // Blank text is refused before parsing.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

std::optional<ProviderModel> ProviderModel::ofRemote(const RemoteDevice* remote)
{
    return remote ? fromJsonText(remote->source()) : std::nullopt;
}

QList<ProviderModel> ProviderModel::listFromJson(const QJsonArray& array)
{
    QList<ProviderModel> models;
    for (const QJsonValue& item : array) {
        // A non-object item becomes an empty object, which fromJson refuses because its keys are
        // missing.
        if (const auto model = fromJson(item.toObject()))
            models.append(*model);
    }
    return models;
}

QJsonObject ProviderModel::toJson() const
{
    // The ids become JSON numbers and the names JSON strings, which fromJson reads back under the
    // same keys.
    return {
        {QStringLiteral("area_id"), area_id},
        {QStringLiteral("cooperate"), cooperate},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("area_name"), area_name},
        {QStringLiteral("local_type"), local_type},
        {QStringLiteral("prov_id"), prov_id},
    };
}

QString ProviderModel::toJsonText() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}
