#pragma once

#include <QJsonValue>
#include <QVariant>
#include <QtGlobal>

// Numbers from outside (server answers, stored values) converted to 64-bit integers without
// undefined behaviour: a double is truncated toward zero and clamped to the integer's range,
// NaN gives 0. Every conversion of a foreign number to qint64 goes through here.
class LenientNumber final {
public:
    LenientNumber() = delete;

    [[nodiscard]] static qint64 clampedInt64(double value);
    // A double, bool, integer or numeric text held by the value; `ok` tells whether it held one.
    [[nodiscard]] static qint64 int64Of(const QVariant& value, bool* ok = nullptr);
    [[nodiscard]] static qint64 int64Of(const QJsonValue& value, bool* ok = nullptr);
};
