/*
 * Keeps the app's current audio output in a single static seam; current returns what the seam
 * holds.
 */
#include "platform/audio/AudioOutput.h"

corvex::Seam<AudioOutput>& AudioOutput::seam()
{
    static corvex::Seam<AudioOutput> seam;
    return seam;
}

std::shared_ptr<AudioOutput> AudioOutput::current()
{
    return seam().get();
}
