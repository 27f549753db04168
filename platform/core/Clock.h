#pragma once

#include "platform/core/Seam.h"

#include <QDateTime>
#include <QtGlobal>

// The time source every timing rule of the app reads. The app runs on a real clock;
// tests install a virtual one so that delays are exact and nothing sleeps.
class Clock {
public:
    virtual ~Clock() = default;

    // The clock the scheduler reads: the real one unless another is installed.
    [[nodiscard]] static corvex::Seam<Clock>& seam();

    // Seconds on a monotonic scale; only differences are meaningful.
    [[nodiscard]] virtual double now() const = 0;
    // Wall time, milliseconds since 1970-01-01 00:00 UTC.
    [[nodiscard]] virtual qint64 currentMSecsSinceEpoch() const = 0;

    [[nodiscard]] QDateTime currentDateTime() const
    {
        return QDateTime::fromMSecsSinceEpoch(currentMSecsSinceEpoch());
    }
};
