// A module's entry point defined with another signature than its declaration (the sound device
// of a given number instead of the default one): the build must refuse it, rather than the
// program finding the entry by name and calling it wrongly at run time.
#include "platform/audio/AudioModuleEntries.h"

extern "C" AudioOutput* corvex_multimedia_make_audio_output(int deviceNumber)
{
    return deviceNumber == 0 ? nullptr : nullptr;
}
