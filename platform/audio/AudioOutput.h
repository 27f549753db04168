#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/audio/WavImageInfo.h"

class AudioPlayer;

// Where the app's sound goes: the sound device, a folder of WAV files on a machine without
// one, or a test's recorder. One output is current for the whole app.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    [[nodiscard]] virtual std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                                  const WavImageInfo& info) = 0;
    // A short name for logs ("sound device", "files in /tmp/x").
    [[nodiscard]] virtual QString description() const = 0;

    // The current output. When none was installed, a file output into the app's temporary folder.
    [[nodiscard]] static std::shared_ptr<AudioOutput> current();
    static void setCurrent(std::shared_ptr<AudioOutput> output);
    // The sound device when one exists, else WAV files in fallbackFolder. Main thread only
    // (it asks the sound server for its devices).
    [[nodiscard]] static std::shared_ptr<AudioOutput> makeDefault(const QString& fallbackFolder);
};
