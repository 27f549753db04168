#pragma once

#include <QElapsedTimer>

#include "platform/core/Clock.h"

// The machine's own clocks.
class RealClock final : public Clock {
public:
    RealClock();
    [[nodiscard]] double now() const override;
    [[nodiscard]] qint64 currentMSecsSinceEpoch() const override;

private:
    QElapsedTimer m_elapsed;
};
