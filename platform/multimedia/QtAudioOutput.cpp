/*
 * Turns a decoded WAV image into a player that writes its samples through a QAudioSink on one
 * device. play checks format and device, calls armReport and posts start to the main thread; start
 * builds a fresh buffer and sink, whose state changes drive the end. Idle schedules a drain timer
 * that releases the sink and reports success; a stop with an error reports failure. Each
 * main-thread step goes through a weak pointer, so a player already destroyed is skipped.
 */
#include "platform/multimedia/QtAudioOutput.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/Scheduler.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QPointer>

namespace {

// Played-out time added after the device's buffer has drained, before the end is reported.
constexpr double kDrainMargin = 0.1;

// Widths other than 8, 16 and 32 bits give an Unknown sample format, which prepareToPlay rejects
// through isValid.
QAudioFormat formatOf(const WavImageInfo& info)
{
    QAudioFormat format;
    format.setSampleRate(info.sampleRate);
    format.setChannelCount(info.channels);
    switch (info.bitsPerSample) {
    case 8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case 32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    default:
        format.setSampleFormat(QAudioFormat::Unknown);
        break;
    }
    return format;
}

class SinkPlayer final : public AudioPlayer {
public:
    SinkPlayer(QAudioDevice device, QByteArray image, WavImageInfo info)
        : AudioPlayer(std::move(image), info)
        , m_device(std::move(device))
        , m_format(formatOf(info))
    {
    }

    ~SinkPlayer() override
    {
        // May run on any thread: only hand the Qt objects back to the main thread's loop.
        if (m_drainTask)
            Scheduler::instance().cancel(m_drainTask);
        if (m_sink)
            m_sink->deleteLater();
        if (m_buffer)
            m_buffer->deleteLater();
    }

    bool prepareToPlay() override
    {
        return m_format.isValid() && !m_device.isNull() && m_device.isFormatSupported(m_format);
    }

    bool play() override
    {
        // A format or device that cannot play returns false without scheduling anything.
        if (!prepareToPlay())
            return false;
        armReport();
        std::weak_ptr<AudioPlayer> weak = weak_from_this();
        Scheduler::instance().runOnMain([weak] {
            if (auto self = weak.lock())
                static_cast<SinkPlayer*>(self.get())->start();
        });
        return true;
    }

    void stop() override
    {
        std::weak_ptr<AudioPlayer> weak = weak_from_this();
        Scheduler::instance().runOnMain([weak] {
            if (auto self = weak.lock()) {
                auto* player = static_cast<SinkPlayer*>(self.get());
                release(player->m_sink, player->m_buffer, player->m_drainTask);
            }
        });
    }

private:
    // Shared by stop, start, fail and the drain timer. The sink is disconnected before stop, so
    // stopping it cannot call stateChanged again; both objects are then deleted later and the
    // pointers cleared.
    static void release(QPointer<QAudioSink>& sink, QPointer<QBuffer>& buffer, Scheduler::TaskId& drain)
    {
        if (drain)
            Scheduler::instance().cancel(drain);
        drain = 0;
        if (sink) {
            QObject::disconnect(sink, nullptr, nullptr, nullptr);
            sink->stop();
            sink->deleteLater();
        }
        if (buffer)
            buffer->deleteLater();
        sink = nullptr;
        buffer = nullptr;
    }

    // Main thread.
    void start()
    {
        // Playing again drops the running sink and buffer, so the sound starts over from its first
        // sample.
        release(m_sink, m_buffer, m_drainTask);
        m_buffer = new QBuffer();
        m_buffer->setData(format().samplesOf(data()));
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(m_device, m_format);
        // The player's volume is scaled by the shared output volume, e.g. 0.5 and 0.8 give 0.4.
        m_sink->setVolume(volume() * OutputVolume::instance().volume());
        std::weak_ptr<AudioPlayer> weak = weak_from_this();
        QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [weak](QAudio::State state) {
            if (auto self = weak.lock())
                static_cast<SinkPlayer*>(self.get())->stateChanged(state);
        });
        m_sink->start(m_buffer);
        // Checked here too, for a sink that is already stopped with an error when start returns.
        if (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
            fail();
    }

    void stateChanged(QAudio::State state)
    {
        if (!m_sink)
            return;
        // The check on m_drainTask keeps repeated idle reports from stacking timers. Example:
        // 19200 buffered bytes at 192000 bytes per second wait 0.1 plus the 0.1 margin, 0.2 s.
        if (state == QAudio::IdleState && !m_drainTask) {
            const qint64 perSecond = format().bytesPerSecond();
            // A zero byte rate waits only the margin and avoids dividing by zero.
            const double buffered = perSecond > 0 ? double(m_sink->bufferSize()) / double(perSecond) : 0.0;
            std::weak_ptr<AudioPlayer> weak = weak_from_this();
            m_drainTask = Scheduler::instance().after(buffered + kDrainMargin, [weak] {
                if (auto self = weak.lock()) {
                    auto* player = static_cast<SinkPlayer*>(self.get());
                    // Cleared before release so release does not cancel the task now running.
                    player->m_drainTask = 0;
                    release(player->m_sink, player->m_buffer, player->m_drainTask);
                    player->reportFinished(true);
                }
            });
        } else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
            fail();
        }
    }

    void fail()
    {
        release(m_sink, m_buffer, m_drainTask);
        reportFinished(false);
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    QPointer<QAudioSink> m_sink;
    QPointer<QBuffer> m_buffer;
    Scheduler::TaskId m_drainTask = 0;
};

} // namespace

QtAudioOutput::QtAudioOutput(QAudioDevice device)
    : m_device(std::move(device))
{
}

std::shared_ptr<AudioPlayer> QtAudioOutput::makePlayer(const QByteArray& image, const WavImageInfo& info)
{
    return std::make_shared<SinkPlayer>(m_device, image, info);
}

QString QtAudioOutput::description() const
{
    return QStringLiteral("sound device %1").arg(m_device.description());
}
