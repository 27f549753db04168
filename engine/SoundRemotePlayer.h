#pragma once

#include <QString>

#include <functional>
#include <memory>

class AudioPlayer;

// Plays short sounds of the app's resources (the shake screen's sound), one at a time.
class SoundRemotePlayer final {
public:
    [[nodiscard]] static SoundRemotePlayer& sharedInstance();

    // Plays the resource with this full name ("shake.wav"); false when there is no such resource.
    bool playAudioSoundWithLocalFile(const QString& name);

    [[nodiscard]] std::shared_ptr<AudioPlayer> avPlayer() const { return m_avPlayer; }

private:
    SoundRemotePlayer() = default;

    std::shared_ptr<AudioPlayer> m_avPlayer; // kept so the sound plays to its end
};
