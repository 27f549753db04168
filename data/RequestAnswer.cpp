/*
 * Factory functions that set a RequestAnswer's kind from how it was made; answer classifies a
 * parsed JSON value by its JSON type.
 */
#include "data/RequestAnswer.h"

RequestAnswer RequestAnswer::answer(const QJsonValue& value)
{
    RequestAnswer a;
    a.m_value = value;
    switch (value.type()) {
    case QJsonValue::Object:
        a.m_kind = Kind::Dictionary;
        break;
    case QJsonValue::Array:
        a.m_kind = Kind::Array;
        break;
    case QJsonValue::String:
        a.m_kind = Kind::Text;
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        a.m_kind = Kind::Nothing;
        break;
    // Numbers and booleans land here as plain values, neither data nor text.
    default:
        a.m_kind = Kind::Value;
        break;
    }
    return a;
}

RequestAnswer RequestAnswer::text(const QString& text)
{
    RequestAnswer a;
    a.m_kind = Kind::Text;
    a.m_value = text;
    return a;
}

RequestAnswer RequestAnswer::failure(const HTTPError& error)
{
    RequestAnswer a;
    a.m_kind = Kind::Failure;
    // A failure keeps its value at the default (null), so value() on it is null.
    a.m_error = error;
    return a;
}
