#pragma once

#include "platform/core/Seam.h"

#include <functional>

class MediaPlayer;

// Makes the stream players of the app: Qt Multimedia's (from the multimedia module) unless a
// test installs another maker. make() gives null when there is no player to make.
class MediaPlayerFactory final {
public:
    using Make = std::function<MediaPlayer*()>;

    explicit MediaPlayerFactory(Make make);
    // A new player without parent; the caller owns it.
    [[nodiscard]] MediaPlayer* make() const;

    [[nodiscard]] static corvex::Seam<MediaPlayerFactory>& seam();

private:
    Make m_make;
};
