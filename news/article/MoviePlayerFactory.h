#pragma once

#include "platform/core/Seam.h"

#include <functional>

class MoviePlayer;

// Makes the player of each new article with media.
class MoviePlayerFactory final {
public:
    using Make = std::function<MoviePlayer*()>;

    explicit MoviePlayerFactory(Make make);
    [[nodiscard]] MoviePlayer* make() const;

    // The media library's player unless another factory is installed.
    [[nodiscard]] static corvex::Seam<MoviePlayerFactory>& seam();

private:
    Make m_make;
};
