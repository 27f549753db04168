#include "platform/media/MediaPlayerFactory.h"

#include "platform/media/QtMediaPlayer.h"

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
    static corvex::Seam<MediaPlayerFactory> seam(
        [] { return std::make_shared<MediaPlayerFactory>([]() -> MediaPlayer* { return new QtMediaPlayer(); }); });
    return seam;
}
