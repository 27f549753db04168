/*
 * Reads the IR remote candidates from a code-library answer and orders each candidate's command
 * keys for testing. orderBefore is a strict weak order over the raw "order" values, and sameOrder
 * is built from it. testKeys breaks ties by key name, so the result is a total order that
 * std::sort can use without depending on stability.
 */
#include "setup/models/RemoteCandidate.h"

#include "data/records/JsonLenient.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// "order" values as they come: numbers by value, then texts by text.
bool orderBefore(const QJsonValue& a, const QJsonValue& b)
{
    const bool aNumber = a.isDouble();
    const bool bNumber = b.isDouble();
    // For mixed kinds the number goes first, e.g. order 3 comes before order "1".
    if (aNumber != bNumber)
        return aNumber;
    if (aNumber)
        return a.toDouble() < b.toDouble();
    return JsonLenient::textValue(a) < JsonLenient::textValue(b);
}

bool sameOrder(const QJsonValue& a, const QJsonValue& b)
{
    // Equal when neither comes before the other, e.g. 2 and 2.0.
    return !orderBefore(a, b) && !orderBefore(b, a);
}

} // namespace

RemoteCandidate::RemoteCandidate(const QJsonObject& record)
    : m_rid(JsonLenient::textValue(record.value(QLatin1String("rid"))))
    , m_model(JsonLenient::textValue(record.value(QLatin1String("rmodel"))))
    , m_commands(record.value(QLatin1String("rc_command")).toObject())
{
}

std::optional<QList<RemoteCandidate>> RemoteCandidate::listFrom(const QJsonValue& answer)
{
    if (!answer.isObject())
        return std::nullopt;
    QList<RemoteCandidate> candidates;
    // A missing or non-array "result" gives an empty list. A non-object element gives a candidate
    // with empty fields.
    for (const QJsonValue& record : answer[QLatin1String("result")].toArray())
        candidates.append(RemoteCandidate(record.toObject()));
    return candidates;
}

QStringList RemoteCandidate::testKeys() const
{
    QStringList keys = m_commands.keys();
    std::sort(keys.begin(), keys.end(), [this](const QString& a, const QString& b) {
        const QJsonValue oa = m_commands.value(a)[QLatin1String("order")];
        const QJsonValue ob = m_commands.value(b)[QLatin1String("order")];
        if (!sameOrder(oa, ob))
            return orderBefore(oa, ob);
        return a < b;
    });
    return keys;
}

std::optional<QString> RemoteCandidate::code(const QString& key) const
{
    const QJsonValue entry = m_commands.value(key);
    // An absent key reads as undefined, which is not an object. A present entry that is not an
    // object gets the same answer.
    if (!entry.isObject())
        return std::nullopt;
    return JsonLenient::textValue(entry[QLatin1String("src")]);
}
