#include "platform/audio/OutputVolume.h"

#include <algorithm>

OutputVolume& OutputVolume::instance()
{
    static OutputVolume volume;
    return volume;
}

void OutputVolume::setVolume(float volume)
{
    m_volume.store(std::clamp(volume, 0.0f, 1.0f));
}
