#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/Scoped.h"

#include <QString>

#include <memory>

// The one place that picks the platform's sound: the sound device when the machine has one,
// else WAV files in a folder; the sound server's view of the route where the build has
// PulseAudio, else the "audioRouteFallback" setting. Both the device and the server are reached
// through the multimedia module (MultimediaModule); without it the files and the setting serve.
// The entry point holds one for the app's life; tests call the makers when they want the real
// thing.
class DefaultAudio final {
public:
    // Installs both; main thread only. The output and the route are chosen when they are first
    // used or described (the sound server is then asked for its devices), or by choose(), not
    // here: see LazyAudioOutput and LazyAudioRoute.
    explicit DefaultAudio(const QString& fallbackFolder);

    [[nodiscard]] static std::shared_ptr<AudioOutput> makeOutput(const QString& fallbackFolder);
    [[nodiscard]] static std::shared_ptr<AudioRoute> makeRoute();

    [[nodiscard]] const AudioOutput& output() const { return *m_output; }
    // Chooses the output and the route now (the app does so after its first picture).
    void choose() const;

private:
    corvex::Scoped<AudioOutput> m_output;
    corvex::Scoped<AudioRoute> m_route;
};
