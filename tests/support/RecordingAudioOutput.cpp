/*
 * Makes players that record themselves in their output when they start and end either by hand or
 * by a scheduler task once their duration has passed. The output keeps each play with a weak
 * pointer, so finish and failDecode reach the latest player only while it lives. The prepare and
 * play failure flags are copied into each player when it is made.
 */
#include "tests/support/RecordingAudioOutput.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/Scheduler.h"

namespace corvex::test {

namespace {

class RecordedPlayer final : public AudioPlayer {
public:
    RecordedPlayer(RecordingAudioOutput* output, QByteArray image, WavImageInfo info, bool prepareFails,
                   bool playFails)
        : AudioPlayer(std::move(image), info)
        , m_output(output)
        , m_prepareFails(prepareFails)
        , m_playFails(playFails)
    {
    }

    // Stopping on destruction cancels a pending end task.
    ~RecordedPlayer() override { stop(); }

    bool prepareToPlay() override { return !m_prepareFails; }

    bool play() override
    {
        // A player that can't prepare can't play either, and a failed play is never recorded.
        if (m_prepareFails || m_playFails)
            return false;
        armReport();
        m_output->recordPlay(shared_from_this());
        if (m_output->ending() == RecordingAudioOutput::Ending::AfterDuration) {
            // The task holds only a weak pointer, so a player dropped before its duration passes
            // is left alone.
            std::weak_ptr<AudioPlayer> weak = weak_from_this();
            m_task = Scheduler::instance().after(duration(), [weak] {
                if (auto self = weak.lock())
                    static_cast<RecordedPlayer*>(self.get())->end(true);
            });
        }
        return true;
    }

    void stop() override
    {
        if (m_task)
            Scheduler::instance().cancel(m_task);
        m_task = 0;
    }

    void end(bool successfully)
    {
        // The id is cleared before reporting, so a later stop doesn't cancel a task that has
        // already run.
        m_task = 0;
        reportFinished(successfully);
    }

    void decodeError(const QString& error) { reportDecodeError(error); }

private:
    RecordingAudioOutput* m_output;
    bool m_prepareFails;
    bool m_playFails;
    Scheduler::TaskId m_task = 0;
};

} // namespace

std::shared_ptr<AudioPlayer> RecordingAudioOutput::makePlayer(const QByteArray& image, const WavImageInfo& info)
{
    return std::make_shared<RecordedPlayer>(this, image, info, m_prepareFails, m_playFails);
}

void RecordingAudioOutput::recordPlay(const std::shared_ptr<AudioPlayer>& player)
{
    // The stored volume is the player's times the global output volume, e.g. 0.5 × 0.8 = 0.4.
    m_plays.push_back(Play{player->data(), Scheduler::instance().now(),
                           player->volume() * OutputVolume::instance().volume(), player});
    m_playCount.store(int(m_plays.size()));
}

void RecordingAudioOutput::finish(bool successfully)
{
    if (m_plays.empty())
        return;
    if (auto player = m_plays.back().player.lock())
        static_cast<RecordedPlayer*>(player.get())->end(successfully);
}

void RecordingAudioOutput::failDecode(const QString& error)
{
    if (m_plays.empty())
        return;
    if (auto player = m_plays.back().player.lock())
        static_cast<RecordedPlayer*>(player.get())->decodeError(error);
}

} // namespace corvex::test
