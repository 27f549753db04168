#pragma once

#include "platform/audio/WavImageInfo.h"
#include "platform/core/Seam.h"

#include <QByteArray>
#include <QString>

#include <memory>

class AudioPlayer;

// Where the app's sound goes: the sound device, a folder of WAV files on a machine without
// one, or a test's recorder. One output is current for the whole app; the entry point
// installs it (see DefaultAudio), tests install their own.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    [[nodiscard]] virtual std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                                  const WavImageInfo& info) = 0;
    // A short name for logs ("sound device", "files in /tmp/x").
    [[nodiscard]] virtual QString description() const = 0;

    // The installed output; null when none is (nothing can be played then).
    [[nodiscard]] static std::shared_ptr<AudioOutput> current();
    [[nodiscard]] static corvex::Seam<AudioOutput>& seam();
};
