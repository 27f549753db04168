/*
 * Gives one process-wide volume through a seam whose default maker builds a fresh OutputVolume.
 */
#include "platform/audio/OutputVolume.h"

#include <algorithm>

corvex::Seam<OutputVolume>& OutputVolume::seam()
{
    static corvex::Seam<OutputVolume> seam([] { return std::make_shared<OutputVolume>(); });
    return seam;
}

OutputVolume& OutputVolume::instance()
{
    return *seam().get();
}

void OutputVolume::setVolume(float volume)
{
    // For example, 1.5 is stored as 1.0 and -0.2 as 0.0.
    m_volume.store(std::clamp(volume, 0.0f, 1.0f));
}
