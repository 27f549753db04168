#pragma once

#include "platform/core/ModuleEntry.h"
#include "platform/media/MediaPlayer.h"

// The multimedia module's entry point for stream players, declared once for the module and its
// callers: a new player the caller owns.
extern "C" {
MediaPlayer* corvex_multimedia_make_media_player();
}

struct MediaModuleEntries {
    static constexpr auto kMakePlayer = CORVEX_MODULE_ENTRY(corvex_multimedia_make_media_player);
};
