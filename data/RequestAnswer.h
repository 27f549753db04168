#pragma once

#include "platform/net/HTTPError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// What a content request's completion receives, in the one-object style its callers test by
// kind: data (a dictionary or an array), a text to show, the failure of the request, or
// nothing (a blank answer). A caller that expects a dictionary treats every other kind as
// failure, and the other way round.
class RequestAnswer final {
public:
    enum class Kind { Nothing, Dictionary, Array, Text, Value, Failure };

    RequestAnswer() = default;
    // The parsed answer as the serializer gave it (undefined or null: nothing).
    [[nodiscard]] static RequestAnswer answer(const QJsonValue& value);
    [[nodiscard]] static RequestAnswer text(const QString& text);
    // The failed request, with the client's error.
    [[nodiscard]] static RequestAnswer failure(const HTTPError& error);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isDictionary() const { return m_kind == Kind::Dictionary; }
    [[nodiscard]] bool isArray() const { return m_kind == Kind::Array; }
    [[nodiscard]] bool isText() const { return m_kind == Kind::Text; }
    [[nodiscard]] bool isFailure() const { return m_kind == Kind::Failure; }

    [[nodiscard]] QJsonObject dictionary() const { return m_value.toObject(); }
    [[nodiscard]] QJsonArray array() const { return m_value.toArray(); }
    // The text of a text answer, or the description of a failure.
    [[nodiscard]] QString text() const { return m_error ? m_error->localizedDescription : m_value.toString(); }
    [[nodiscard]] QJsonValue value() const { return m_value; }
    // The error of a failure.
    [[nodiscard]] const std::optional<HTTPError>& error() const { return m_error; }

private:
    Kind m_kind = Kind::Nothing;
    QJsonValue m_value;
    std::optional<HTTPError> m_error;
};
