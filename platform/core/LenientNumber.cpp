#include "platform/core/LenientNumber.h"

#include <cmath>
#include <limits>

namespace {

// 2^63 exactly: the first double past the largest qint64 (which a double cannot hold).
constexpr double kInt64Bound = 9223372036854775808.0;

} // namespace

qint64 LenientNumber::clampedInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= kInt64Bound)
        return std::numeric_limits<qint64>::max();
    if (value <= -kInt64Bound)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value); // truncates toward zero, in range
}

qint64 LenientNumber::int64Of(const QVariant& value, bool* ok)
{
    if (ok)
        *ok = true;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return clampedInt64(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    bool converted = false;
    if (value.typeId() != QMetaType::QString) {
        // Integer types convert exactly; anything else is read through its text below.
        const qint64 n = value.toLongLong(&converted);
        if (converted && value.typeId() != QMetaType::QByteArray)
            return n;
    }
    const QString text = value.toString().trimmed();
    const qint64 n = text.toLongLong(&converted);
    if (converted)
        return n;
    const double d = text.toDouble(&converted);
    if (converted)
        return clampedInt64(d);
    if (ok)
        *ok = false;
    return 0;
}

qint64 LenientNumber::int64Of(const QJsonValue& value, bool* ok)
{
    return int64Of(value.toVariant(), ok);
}
