#pragma once

#include <QJsonObject>
#include <QString>

// The engine's text helpers. The application's string helpers call these where they behave
// alike, so each rule lives here once.

// MD5 (RFC 1321) of the text's UTF-8 bytes up to the first zero byte, as 32 lower-case hex digits.
[[nodiscard]] QString cx_md5HexDigest32(const QString& text);

// The text read as a decimal number ("12", "-3.5", "1e3"); NaN when it is not one.
[[nodiscard]] double cx_numberValue(const QString& text);

// Compact JSON text of the object; "" when it cannot be written.
[[nodiscard]] QString cx_jsonStringWithDictionary(const QJsonObject& dictionary);

// The text escaped for a URL query: letters, digits and "-._~" stay, a space becomes "+", every
// other UTF-8 byte becomes "%XX" (upper-case hex). "a b/中" -> "a+b%2F%E4%B8%AD".
[[nodiscard]] QString cx_URLEncodedString_ch(const QString& text);
