#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/audio/AudioOutput.h"

// Plays into a folder: every image is written as its own .wav file (numbered in playing
// order) and its end is reported once the image's duration has passed on the scheduler, as a
// sound device would. Used where no sound device exists, for example on a headless machine.
class FileAudioOutput final : public AudioOutput {
public:
    explicit FileAudioOutput(QString folder);
    ~FileAudioOutput() override;

    [[nodiscard]] std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                          const WavImageInfo& info) override;
    [[nodiscard]] QString description() const override;

    [[nodiscard]] QString folder() const;
    // The files written so far, oldest first.
    [[nodiscard]] QStringList writtenFiles() const;

    struct Folder; // shared with the players, which may outlive the output

private:
    std::shared_ptr<Folder> m_folder;
};
