#pragma once

#include "engine/CXStringUtils.h"

#include <QJsonObject>
#include <QString>

// The application's text helpers; they behave as the engine's, so they share its code.

// MD5 of the text's UTF-8 bytes as 32 lower-case hex digits (passwords, check values).
[[nodiscard]] inline QString md5HexDigest32(const QString& text)
{
    return cx_md5HexDigest32(text);
}

// The text read as a decimal number; NaN when it is not one (matches no id).
[[nodiscard]] inline double numberValue(const QString& text)
{
    return cx_numberValue(text);
}

// Compact JSON text of the object; "" when it cannot be written.
[[nodiscard]] inline QString jsonStringWithDictionary(const QJsonObject& dictionary)
{
    return cx_jsonStringWithDictionary(dictionary);
}
