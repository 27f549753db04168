#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/Scoped.h"

#include <QString>

#include <memory>

// The one place that picks the platform's sound: the sound device when the machine has one,
// else WAV files in a folder; the sound server's view of the route where the build has
// PulseAudio, else the "audioRouteFallback" setting. The entry point holds one for the app's
// life; tests call the makers when they want the real thing.
class DefaultAudio final {
public:
    // Installs both; main thread only. The output is chosen when it is first used or described
    // (the sound server is then asked for its devices), not here: see LazyAudioOutput.
    explicit DefaultAudio(const QString& fallbackFolder);

    [[nodiscard]] static std::shared_ptr<AudioOutput> makeOutput(const QString& fallbackFolder);
    [[nodiscard]] static std::shared_ptr<AudioRoute> makeRoute();

    [[nodiscard]] const AudioOutput& output() const { return *m_output; }

private:
    corvex::Scoped<AudioOutput> m_output;
    corvex::Scoped<AudioRoute> m_route;
};
