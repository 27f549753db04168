/*
 * Wraps a function that makes players. The default factory in the seam makes a new QtMoviePlayer
 * on every call.
 */
#include "news/article/MoviePlayerFactory.h"

#include "news/article/QtMoviePlayer.h"

#include <memory>

MoviePlayerFactory::MoviePlayerFactory(Make make)
    : m_make(std::move(make))
{
}

MoviePlayer* MoviePlayerFactory::make() const
{
    // With an empty function, callers get null instead of a player.
    return m_make ? m_make() : nullptr;
}

corvex::Seam<MoviePlayerFactory>& MoviePlayerFactory::seam()
{
    static corvex::Seam<MoviePlayerFactory> seam(
        [] { return std::make_shared<MoviePlayerFactory>([]() -> MoviePlayer* { return new QtMoviePlayer(); }); });
    return seam;
}
