/*
 * Reads one news category dictionary through the JsonLenient readers; a non-dictionary gives no
 * category, and sid and order stay 0.
 */
#include "data/records/NewsCategory.h"

#include "data/records/JsonLenient.h"

#include <QJsonObject>

std::optional<NewsCategory> NewsCategory::initWithCategorys(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject category = value.toObject();
    NewsCategory model;
    model.cid = JsonLenient::int64Value(category.value(QStringLiteral("id")));
    model.cname = JsonLenient::textValue(category.value(QStringLiteral("name")));
    model.display = JsonLenient::boolValue(category.value(QStringLiteral("disp")));
    return model;
}
