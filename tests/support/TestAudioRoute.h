#pragma once

#include "platform/audio/AudioRoute.h"

namespace corvex::test {

// A route a test plugs and unplugs. Starts with the built-in speaker only. Installed with
// corvex::Scoped<TestAudioRoute>.
class TestAudioRoute final : public AudioRoute {
    Q_OBJECT

public:
    explicit TestAudioRoute(QObject* parent = nullptr);

    [[nodiscard]] AudioPortList currentOutputs() const override { return m_outputs; }

    // Each one changes the outputs and emits routeChanged at once.
    void plugHeadphones();
    void unplug();
    void setOutputs(const AudioPortList& outputs);

private:
    AudioPortList m_outputs;
};

} // namespace corvex::test
