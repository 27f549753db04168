/*
 * Copies a JSON tree and turns every null, at any depth, into an empty string. Keys are kept and
 * array order is preserved, while other values pass through unchanged. Objects and arrays recurse
 * into each other through cleaned.
 */
#include "helpers/CXNullReplacement.h"

namespace {

QJsonValue cleaned(const QJsonValue& value)
{
    // For example, {"a": null, "b": [null, 1]} becomes {"a": "", "b": ["", 1]}.
    if (value.isNull())
        return QJsonValue(QStringLiteral(""));
    if (value.isObject())
        return cx_dictionaryByReplacingNullsWithBlanks(value.toObject());
    if (value.isArray())
        return cx_arrayByReplacingNullsWithBlanks(value.toArray());
    return value;
}

} // namespace

QJsonObject cx_dictionaryByReplacingNullsWithBlanks(const QJsonObject& dictionary)
{
    QJsonObject out;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        out.insert(it.key(), cleaned(it.value()));
    return out;
}

QJsonArray cx_arrayByReplacingNullsWithBlanks(const QJsonArray& array)
{
    QJsonArray out;
    for (const QJsonValue& value : array)
        out.append(cleaned(value));
    return out;
}
