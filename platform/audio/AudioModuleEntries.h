#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/ModuleEntry.h"

// The multimedia module's entry points for sound, declared once for the module and its callers.
// Each hands back a new object the caller owns, or null.
extern "C" {
// The machine's default sound device; null when it has none. Main thread only.
AudioOutput* corvex_multimedia_make_audio_output();
// The route as the sound server reports it; null in a build without PulseAudio.
AudioRoute* corvex_multimedia_make_audio_route();
}

struct AudioModuleEntries {
    static constexpr auto kMakeOutput = CORVEX_MODULE_ENTRY(corvex_multimedia_make_audio_output);
    static constexpr auto kMakeRoute = CORVEX_MODULE_ENTRY(corvex_multimedia_make_audio_route);
};
