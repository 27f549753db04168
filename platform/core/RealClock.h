/*
 * Gives Clock the machine's time: now() is monotonic seconds since construction,
 * currentMSecsSinceEpoch() the wall clock.
 */
#pragma once

#include "platform/core/Clock.h"

#include <QElapsedTimer>

// The machine's own clocks.
class RealClock final : public Clock {
public:
    RealClock();
    [[nodiscard]] double now() const override;
    [[nodiscard]] qint64 currentMSecsSinceEpoch() const override;

private:
    QElapsedTimer m_elapsed;
};
