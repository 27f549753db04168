#pragma once

#include "platform/audio/AudioRoute.h"

#include <memory>
#include <mutex>
#include <optional>

// The route as the PulseAudio server (or PipeWire's stand-in for it) sees it: the active port
// of the default sink, followed through the server's change events. Where the server cannot
// tell (no server, a sink without ports) the "audioRouteFallback" setting decides.
class PulseAudioRoute final : public AudioRoute {
    Q_OBJECT

public:
    explicit PulseAudioRoute(QObject* parent = nullptr);
    ~PulseAudioRoute() override;

    [[nodiscard]] AudioPortList currentOutputs() const override;

    // Sound server thread: the route it reports now (nothing: it cannot tell).
    void serverReported(std::optional<AudioPort> port);

private:
    struct Connection;

    void update(std::optional<AudioPort> port);

    std::unique_ptr<Connection> m_connection;
    mutable std::mutex m_mutex;
    std::optional<AudioPort> m_known;
};
