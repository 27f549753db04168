#pragma once

#include "platform/audio/WavImageInfo.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class AudioPlayer;

// Told when a player's sound ends. Reports always arrive on the main thread.
class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // The whole sound was played (successfully) or playback broke off (not successfully).
    virtual void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) = 0;
    // The samples could not be decoded while playing.
    virtual void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error) = 0;
};

// Plays one WAV image held in memory, once. Made through the current audio output, so the
// same code plays to the sound device, to a folder of files or to a test's recorder.
// Players may be made and started from any thread; the output itself is driven on the main thread.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    virtual ~AudioPlayer();

    // Null, with a reason in *error, when the image is not a PCM WAV image.
    [[nodiscard]] static std::shared_ptr<AudioPlayer> playerWithData(const QByteArray& image,
                                                                     QString* error = nullptr);
    // The same for a file (a sound of the app's resources).
    [[nodiscard]] static std::shared_ptr<AudioPlayer> playerWithContentsOfFile(const QString& path,
                                                                               QString* error = nullptr);

    // The delegate is held weakly: a delegate that went away is simply not told.
    void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate);
    void setVolume(float volume);
    [[nodiscard]] float volume() const;

    // True when the output can play this image.
    virtual bool prepareToPlay() = 0;
    // Starts playing; false when it cannot start. The end is reported to the delegate.
    virtual bool play() = 0;
    // Stops without telling the delegate.
    virtual void stop() = 0;

    [[nodiscard]] const QByteArray& data() const { return m_image; }
    [[nodiscard]] const WavImageInfo& format() const { return m_info; }
    [[nodiscard]] double duration() const { return m_info.durationSeconds(); }

protected:
    AudioPlayer(QByteArray image, WavImageInfo info);

    // Both report on the main thread, once per play; later reports are ignored.
    void reportFinished(bool successfully);
    void reportDecodeError(const QString& error);
    // Allows one more report (a new play).
    void armReport();

private:
    // Hands one report to the delegate on the main thread, if this play has not reported yet.
    void deliverReport(std::function<void(AudioPlayerDelegate&, AudioPlayer*)> report);

    QByteArray m_image;
    WavImageInfo m_info;
    mutable std::mutex m_mutex;
    std::weak_ptr<AudioPlayerDelegate> m_delegate;
    float m_volume = 1.0f;
    bool m_reportArmed = false;
};
