#pragma once

#include "platform/audio/AudioRoute.h"

#include <functional>
#include <memory>

// A route made when it is first asked for (the engine asks when the home is entered; the app
// chooses it after its first picture): connecting to the sound server needs the multimedia
// module, which the window's first picture need not wait for. Until then, and when the maker
// gives none, the "audioRouteFallback" setting describes the route, as the sound server's own
// route does until the server has answered. The chosen route's changes are passed on. Main
// thread only.
class LazyAudioRoute final : public AudioRoute {
    Q_OBJECT

public:
    using Maker = std::function<std::shared_ptr<AudioRoute>()>;

    explicit LazyAudioRoute(Maker maker, QObject* parent = nullptr);

    [[nodiscard]] AudioPortList currentOutputs() const override;

    // The route, made now when it was not yet (null when the maker gave none).
    AudioRoute* choose() const;
    [[nodiscard]] bool isChosen() const { return !m_maker; }

private:
    mutable Maker m_maker;
    mutable std::shared_ptr<AudioRoute> m_chosen;
};
