/*
 * Makes the real route on first use and passes its routeChanged signal on; until then, or when the
 * maker gave none, the configured fallback outputs are reported.
 */
#include "platform/audio/LazyAudioRoute.h"

#include <utility>

LazyAudioRoute::LazyAudioRoute(Maker maker, QObject* parent)
    : AudioRoute(parent)
    , m_maker(std::move(maker))
{
}

AudioRoute* LazyAudioRoute::choose() const
{
    // No lock, since the route is main-thread only; the maker is cleared before it runs, so it
    // runs once even when it returns null.
    if (m_maker) {
        m_chosen = std::exchange(m_maker, nullptr)();
        if (m_chosen) {
            auto* self = const_cast<LazyAudioRoute*>(this);
            // Connected once, when the route is made; the const_cast is needed because choose() is
            // const while the connection targets this object.
            connect(m_chosen.get(), &AudioRoute::routeChanged, self, &AudioRoute::routeChanged);
        }
    }
    return m_chosen.get();
}

AudioPortList LazyAudioRoute::currentOutputs() const
{
    const AudioRoute* route = choose();
    return route ? route->currentOutputs() : outputsFromSetting();
}
