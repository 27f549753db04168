#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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
    // The failed request: its readable description, the network or parse error code and the
    // HTTP status (0 when no answer came).
    [[nodiscard]] static RequestAnswer failure(const QString& description, int errorCode, int httpStatus);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isNothing() const { return m_kind == Kind::Nothing; }
    [[nodiscard]] bool isDictionary() const { return m_kind == Kind::Dictionary; }
    [[nodiscard]] bool isArray() const { return m_kind == Kind::Array; }
    [[nodiscard]] bool isText() const { return m_kind == Kind::Text; }
    [[nodiscard]] bool isFailure() const { return m_kind == Kind::Failure; }

    [[nodiscard]] QJsonObject dictionary() const { return m_value.toObject(); }
    [[nodiscard]] QJsonArray array() const { return m_value.toArray(); }
    // The text of a text answer, or the description of a failure.
    [[nodiscard]] QString text() const { return m_kind == Kind::Failure ? m_description : m_value.toString(); }
    [[nodiscard]] QJsonValue value() const { return m_value; }

    [[nodiscard]] QString errorDescription() const { return m_description; }
    [[nodiscard]] int errorCode() const { return m_errorCode; }
    [[nodiscard]] int httpStatus() const { return m_httpStatus; }

private:
    Kind m_kind = Kind::Nothing;
    QJsonValue m_value;
    QString m_description;
    int m_errorCode = 0;
    int m_httpStatus = 0;
};
