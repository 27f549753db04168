/*
 * Holds one maker function and a process-wide seam whose default maker asks the multimedia module
 * for its player entry; make() gives null when no maker is set or the module has no such entry.
 */
#include "platform/media/MediaPlayerFactory.h"

#include "platform/core/MultimediaModule.h"
#include "platform/media/MediaModuleEntries.h"

#include <memory>

MediaPlayerFactory::MediaPlayerFactory(Make make)
    : m_make(std::move(make))
{
}

MediaPlayer* MediaPlayerFactory::make() const
{
    return m_make ? m_make() : nullptr;
}

corvex::Seam<MediaPlayerFactory>& MediaPlayerFactory::seam()
{
    // Qt Multimedia's player, from the multimedia module; none when the module cannot be loaded.
    static corvex::Seam<MediaPlayerFactory> seam([] {
        return std::make_shared<MediaPlayerFactory>([]() -> MediaPlayer* {
            // The entry is looked up at each make() call, not when the seam is first built.
            const auto make = MultimediaModule::shared()->entry(MediaModuleEntries::kMakePlayer);
            return make ? make() : nullptr;
        });
    });
    return seam;
}
