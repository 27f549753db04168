/*
 * Keeps elapsed virtual seconds and a wall-clock start as atomics; wall time is their sum.
 */
#include "platform/core/VirtualClock.h"

#include <cmath>

VirtualClock::VirtualClock(qint64 startMSecsSinceEpoch)
    : m_startMSecs(startMSecsSinceEpoch)
{
}

double VirtualClock::now() const
{
    return m_now.load();
}

qint64 VirtualClock::currentMSecsSinceEpoch() const
{
    // Seconds become rounded milliseconds: 1.2345 s adds llround(1234.5) = 1235 ms.
    return m_startMSecs.load() + qint64(std::llround(m_now.load() * 1000.0));
}

void VirtualClock::setNow(double seconds)
{
    m_now.store(seconds);
}

void VirtualClock::setStartMSecsSinceEpoch(qint64 msecs)
{
    m_startMSecs.store(msecs);
}
