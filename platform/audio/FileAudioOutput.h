#pragma once

#include "platform/audio/AudioOutput.h"

#include <QString>
#include <QStringList>

#include <memory>

// Plays into a folder: every image is written as its own .wav file (numbered in playing
// order) and its end is reported once the image's duration has passed on the scheduler, as a
// sound device would. A file lasts as long as its play: it is removed when the play ends, is
// stopped or its player goes away, so the folder holds only the images being played however
// long the process runs; kept files stay instead (to look at what was sent). Used where no sound
// device exists, for example on a headless machine.
class FileAudioOutput final : public AudioOutput {
public:
    enum class Retention { WhilePlaying, Kept };

    explicit FileAudioOutput(QString folder, Retention retention = Retention::WhilePlaying);
    ~FileAudioOutput() override;

    [[nodiscard]] std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                          const WavImageInfo& info) override;
    [[nodiscard]] QString description() const override;

    [[nodiscard]] QString folder() const;
    // The files of the plays under way, oldest first.
    [[nodiscard]] QStringList playingFiles() const;
    // How many images were written since the output was made.
    [[nodiscard]] int writtenCount() const;

    struct Folder; // shared with the players, which may outlive the output

private:
    std::shared_ptr<Folder> m_folder;
};
