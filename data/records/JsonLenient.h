#pragma once

#include <QJsonValue>
#include <QString>

// The content server sends numbers and flags sometimes as JSON numbers, sometimes as text
// ("12", "1"), and texts sometimes as numbers. These readers take either form the way the
// phone app's numeric conversions did, so a record reads the same whichever form arrives.
namespace JsonLenient {

// A number, or text with an optional sign and leading digits ("12", " -3", "7abc" -> 7);
// anything else reads 0. Values beyond the width are clamped.
[[nodiscard]] qint32 int32Value(const QJsonValue& value);
[[nodiscard]] qint64 int64Value(const QJsonValue& value);

// true for a non-zero number, true itself, and text starting (after blanks, a sign and
// zeros) with a digit 1-9 or with "Y", "y", "T" or "t"; false for everything else.
[[nodiscard]] bool boolValue(const QJsonValue& value);

// Text as it is, a number as its decimal text, a flag as "1"/"0"; a null QString for null,
// absent, arrays and objects.
[[nodiscard]] QString textValue(const QJsonValue& value);

// An id the app database keeps in 64 bits (programme, channel, schedule entry, column, episode,
// news): a number or text read as int64Value reads it, a negative one widened as signExtended
// widens it. An id too large for 64 bits cannot be told from its neighbours once clamped, so it
// reads 0 ("no id") and is logged instead: a programme without id is never taken for another.
[[nodiscard]] quint64 idValue(const QJsonValue& value);

// A signed 32-bit reading widened into an unsigned 64-bit field the way a C cast does:
// -1 becomes the largest unsigned value.
[[nodiscard]] inline quint64 signExtended(qint32 value) { return static_cast<quint64>(static_cast<qint64>(value)); }

} // namespace JsonLenient
