/*
 * Implements the lenient JSON readers. Every integer reader goes through integerValue, which
 * clamps doubles, maps flags to 1 or 0 and parses the leading digits of text, saturating at the
 * target type's bounds. idValue builds on int64Value and turns a saturated reading into 0.
 * boolValue and textValue do their own conversions, switching on the JSON type.
 */
#include "data/records/JsonLenient.h"

#include "data/DataLog.h"
#include "platform/core/LenientNumber.h"

#include <cmath>
#include <limits>

namespace JsonLenient {
namespace {

// Through the one clamping conversion of foreign numbers, then to the narrower type's range.
template <typename Int>
Int clampDouble(double d)
{
    // The bounds are widened to qint64 so qBound can compare them with the 64-bit reading; a
    // reading of 3000000000 for qint32 is bounded to 2147483647.
    constexpr qint64 kMin = std::numeric_limits<Int>::min();
    constexpr qint64 kMax = std::numeric_limits<Int>::max();
    return static_cast<Int>(qBound(kMin, LenientNumber::clampedInt64(d), kMax));
}

// Leading blanks, an optional sign, then as many digits as there are.
template <typename Int>
Int parseLeadingInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    // Only one sign is taken; "--5" stops at the second '-' and reads 0.
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so the minimum value fits too.
    constexpr Int kMin = std::numeric_limits<Int>::min();
    constexpr Int kMax = std::numeric_limits<Int>::max();
    Int acc = 0;
    bool overflow = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            break;
        }
        const Int digit = static_cast<Int>(c.unicode() - u'0');
        // After an overflow the remaining digits are still consumed but no longer accumulated.
        if (!overflow) {
            // This test checks that acc * 10 - digit stays at or above kMin before computing it;
            // division truncates toward zero, which makes the test exact. For qint32 with acc
            // -214748364, digit 8 passes and gives -2147483648, while digit 9 overflows.
            if (acc < (kMin + digit) / 10) {
                overflow = true;
            } else {
                acc = static_cast<Int>(acc * 10 - digit);
            }
        }
    }
    if (overflow) {
        // Saturates by sign: "-99999999999" as qint32 gives kMin, and "99999999999" gives kMax.
        return negative ? kMin : kMax;
    }
    if (negative) {
        return acc;
    }
    // A positive text equal to the magnitude of kMin cannot be negated, so "2147483648" as qint32
    // becomes kMax, just like an overflow.
    return acc == kMin ? kMax : static_cast<Int>(-acc);
}

template <typename Int>
Int integerValue(const QJsonValue& value)
{
    // Null, undefined, arrays and objects fall to the default branch and read 0.
    switch (value.type()) {
    case QJsonValue::Double:
        return clampDouble<Int>(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return parseLeadingInteger<Int>(value.toString());
    default:
        return 0;
    }
}

} // namespace

qint32 int32Value(const QJsonValue& value)
{
    return integerValue<qint32>(value);
}

qint64 int64Value(const QJsonValue& value)
{
    return integerValue<qint64>(value);
}

quint64 idValue(const QJsonValue& value)
{
    const qint64 id = int64Value(value);
    // Only a reading clamped to the range's ends lands there: no real id is that large.
    if (id == std::numeric_limits<qint64>::max() || id == std::numeric_limits<qint64>::min()) {
        qCWarning(lcData, "An id too large for 64 bits was read as no id: %s", qPrintable(textValue(value)));
        return 0;
    }
    return static_cast<quint64>(id);
}

bool boolValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0.0;
    case QJsonValue::String: {
        const QString text = value.toString();
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n && text.at(i).isSpace()) {
            ++i;
        }
        // The letter test comes before the sign is skipped, so "yes" reads true but "+yes" reads
        // false.
        if (i < n && QStringLiteral("YyTt").contains(text.at(i))) {
            return true;
        }
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
            ++i;
        }
        while (i < n && text.at(i) == u'0') {
            ++i;
        }
        // Examples: " -007" gives true, "000" gives false, and "0x1" gives false because 'x'
        // follows the zero.
        return i < n && text.at(i) >= u'1' && text.at(i) <= u'9';
    }
    default:
        return false;
    }
}

QString textValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 9e15 in magnitude print without a fraction or an exponent, so 12.0
        // prints "12". Other numbers print with 17 significant digits, so 0.1 prints
        // "0.10000000000000001".
        if (std::trunc(d) == d && std::abs(d) < 9.0e15) {
            return QString::number(static_cast<qint64>(d));
        }
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

} // namespace JsonLenient
