/*
 * Creates sound players from WAV data through the current audio output and reports their end to a
 * delegate. playerWithData reads the WAV header, then asks the output for a player. Settings are
 * guarded by a mutex. A report goes out at most once per armReport: deliverReport consumes the
 * armed flag under the lock and calls the delegate on the main thread.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Scheduler.h"

#include <QFile>

AudioPlayer::AudioPlayer(QByteArray image, WavImageInfo info)
    : m_image(std::move(image))
    , m_info(info)
{
}

AudioPlayer::~AudioPlayer() = default;

std::shared_ptr<AudioPlayer> AudioPlayer::playerWithData(const QByteArray& image, QString* error)
{
    WavImageInfo info;
    // Bad WAV data stops here, with whatever error read set.
    if (!WavImageInfo::read(image, &info, error))
        return nullptr;
    const auto output = AudioOutput::current();
    auto player = output ? output->makePlayer(image, info) : nullptr;
    // A missing output and a null player both report "no audio output".
    if (!player && error)
        *error = QStringLiteral("no audio output");
    return player;
}

std::shared_ptr<AudioPlayer> AudioPlayer::playerWithContentsOfFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the sound file");
        return nullptr;
    }
    return playerWithData(file.readAll(), error);
}

void AudioPlayer::setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

void AudioPlayer::setVolume(float volume)
{
    std::lock_guard lock(m_mutex);
    // Volume is clamped: 1.5 is stored as 1 and -0.2 as 0.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioPlayer::volume() const
{
    std::lock_guard lock(m_mutex);
    return m_volume;
}

void AudioPlayer::armReport()
{
    std::lock_guard lock(m_mutex);
    m_reportArmed = true;
}

void AudioPlayer::reportFinished(bool successfully)
{
    deliverReport([successfully](AudioPlayerDelegate& delegate, AudioPlayer* player) {
        delegate.audioPlayerDidFinishPlaying(player, successfully);
    });
}

void AudioPlayer::reportDecodeError(const QString& error)
{
    deliverReport([error](AudioPlayerDelegate& delegate, AudioPlayer* player) {
        delegate.audioPlayerDecodeErrorDidOccur(player, error);
    });
}

void AudioPlayer::deliverReport(std::function<void(AudioPlayerDelegate&, AudioPlayer*)> report)
{
    // shared_from_this needs the player to be owned by a shared_ptr. The captured copy keeps it
    // alive until a queued report runs.
    auto self = shared_from_this();
    auto deliver = [self, report = std::move(report)] {
        std::shared_ptr<AudioPlayerDelegate> delegate;
        {
            std::lock_guard lock(self->m_mutex);
            // The flag is cleared first, so a second report before the next armReport is dropped.
            if (!self->m_reportArmed)
                return;
            self->m_reportArmed = false;
            delegate = self->m_delegate.lock();
        }
        // The delegate is called after the lock is released, and only if it still exists.
        if (delegate)
            report(*delegate, self.get());
    };
    // On the main thread the report runs at once; otherwise it is queued to the main thread.
    if (Scheduler::isMainThread())
        deliver();
    else
        Scheduler::instance().runOnMain(std::move(deliver));
}
