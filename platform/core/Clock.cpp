/*
 * Builds the clock seam, which gives a real clock until another is installed.
 */
#include "platform/core/Clock.h"

#include "platform/core/RealClock.h"

corvex::Seam<Clock>& Clock::seam()
{
    static corvex::Seam<Clock> seam([] { return std::make_shared<RealClock>(); });
    return seam;
}
