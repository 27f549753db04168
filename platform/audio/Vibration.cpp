/*
 * Gives one process-wide counter through a seam whose default maker builds a fresh Vibration.
 */
#include "platform/audio/Vibration.h"

corvex::Seam<Vibration>& Vibration::seam()
{
    static corvex::Seam<Vibration> seam([] { return std::make_shared<Vibration>(); });
    return seam;
}

Vibration& Vibration::instance()
{
    return *seam().get();
}
