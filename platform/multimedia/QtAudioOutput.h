#pragma once

#include "platform/audio/AudioOutput.h"

#include <QAudioDevice>

// Plays through a sound device with Qt Multimedia. The sink is driven on the main thread and
// kept alive after it reports idle until the device's buffer has been played out, since idle
// only means that every byte was handed to the sound server.
class QtAudioOutput final : public AudioOutput {
public:
    explicit QtAudioOutput(QAudioDevice device);

    [[nodiscard]] std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                          const WavImageInfo& info) override;
    [[nodiscard]] QString description() const override;

private:
    QAudioDevice m_device;
};
