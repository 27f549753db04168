#pragma once

#include "platform/core/Clock.h"

#include <atomic>

// A clock that moves only when told to. Wall time is a fixed start plus the elapsed virtual time.
class VirtualClock final : public Clock {
public:
    // 2026-01-05 08:00:00 UTC, a Monday: a stable "today" for date rules.
    static constexpr qint64 kDefaultStartMSecs = 1767600000000;

    explicit VirtualClock(qint64 startMSecsSinceEpoch = kDefaultStartMSecs);

    [[nodiscard]] double now() const override;
    [[nodiscard]] qint64 currentMSecsSinceEpoch() const override;

    void setNow(double seconds);
    void setStartMSecsSinceEpoch(qint64 msecs);

private:
    std::atomic<double> m_now{0.0};
    std::atomic<qint64> m_startMSecs;
};
