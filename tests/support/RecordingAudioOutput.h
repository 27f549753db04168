#pragma once

#include "platform/audio/AudioOutput.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class AudioPlayer;

namespace corvex::test {

// An output that records every image played, with the time and volume it started at, and
// lets the test end each play: by hand, or by itself after the image's duration. Installed with
// corvex::Scoped<RecordingAudioOutput>.
class RecordingAudioOutput final : public AudioOutput {
public:
    enum class Ending {
        Manual,        // the test calls finish / failDecode
        AfterDuration, // ends successfully once the image's duration passed on the scheduler
    };

    struct Play {
        QByteArray image;
        double startedAt = 0.0;
        float volume = 0.0f;
        std::weak_ptr<AudioPlayer> player;
    };

    explicit RecordingAudioOutput(Ending ending = Ending::AfterDuration)
        : m_ending(ending)
    {
    }

    [[nodiscard]] std::shared_ptr<AudioPlayer> makePlayer(const QByteArray& image,
                                                          const WavImageInfo& info) override;
    [[nodiscard]] QString description() const override { return QStringLiteral("test recorder"); }

    void setEnding(Ending ending) { m_ending = ending; }
    [[nodiscard]] Ending ending() const { return m_ending; }
    // Players made from now on fail to prepare / to start.
    void setPrepareFails(bool fails) { m_prepareFails = fails; }
    void setPlayFails(bool fails) { m_playFails = fails; }

    [[nodiscard]] const std::vector<Play>& plays() const { return m_plays; }
    // Safe to read from any thread: a play recorded on a worker is counted once it is in plays().
    [[nodiscard]] int playCount() const { return m_playCount.load(); }

    // Ends the latest play (a player that was dropped meanwhile is not told).
    void finish(bool successfully = true);
    void failDecode(const QString& error);

    // Called by the recorder's players.
    void recordPlay(const std::shared_ptr<AudioPlayer>& player);

private:
    std::vector<Play> m_plays;
    std::atomic<int> m_playCount{0};
    Ending m_ending = Ending::AfterDuration;
    bool m_prepareFails = false;
    bool m_playFails = false;
};

} // namespace corvex::test
