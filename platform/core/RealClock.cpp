/*
 * Starts the monotonic timer when built, so now() counts seconds from construction.
 */
#include "platform/core/RealClock.h"

RealClock::RealClock()
{
    m_elapsed.start();
}

double RealClock::now() const
{
    return double(m_elapsed.nsecsElapsed()) / 1e9;
}

qint64 RealClock::currentMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
