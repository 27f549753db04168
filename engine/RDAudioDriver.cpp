/*
 * Sends IR codes by playing them as audio. startSend cancels any send under way, stores the codes
 * with a new send number, and schedules sendStep on the serial queue. sendStep encodes the first
 * code, starts a player and arms a watchdog. The player's end report drops that code, then either
 * schedules the next one after the gap or ends the send. Shared state sits under m_mutex, and
 * every callback compares its send number with m_send, so work left over from an ended send does
 * nothing. finish clears m_send, so each completion is delivered once.
 */
#include "engine/RDAudioDriver.h"

#include "engine/DataConvert.h"
#include "engine/EncryptUtil.h"
#include "engine/EngineLog.h"
#include "platform/audio/Vibration.h"
#include "platform/core/Configuration.h"
#include "platform/core/LenientNumber.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/UserDefaults.h"

#include <QDebug>

namespace {

constexpr auto kQueueLabel = "send-audio-cmd-queue";
constexpr auto kVibrateKey = "IsVibrateEnbable";
constexpr auto kOnlyOneVibrateKey = "IsOnlyOneVibrate";
constexpr auto kIntervalKey = "RCIntervalKey";
// The gap after the wake-up code. Kept in single precision, as the accessory was tuned with it.
constexpr float kWakeUpGap = 0.1f;

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Runs the completion inline when already on the main thread; otherwise it posts copies of the
// completion and its arguments there. An empty completion is skipped.
void deliver(const RDSendCompletion& completion, bool success, const QString& message)
{
    if (!completion)
        return;
    if (Scheduler::isMainThread())
        completion(success, message);
    else
        Scheduler::instance().runOnMain([completion, success, message] { completion(success, message); });
}

} // namespace

RDAudioDriver::RDAudioDriver()
    : m_queue(std::make_unique<SerialQueue>(QString::fromLatin1(kQueueLabel)))
{
}

RDAudioDriver::~RDAudioDriver()
{
    if (m_watchdog)
        Scheduler::instance().cancel(m_watchdog);
    if (m_player)
        m_player->stop();
}

std::shared_ptr<RDAudioDriver> RDAudioDriver::create()
{
    // Plain new is used because the constructor is protected. Shared ownership is required because
    // every scheduled step captures shared_from_this().
    return std::shared_ptr<RDAudioDriver>(new RDAudioDriver());
}

void RDAudioDriver::sendCMD(const QString& cmd, RDSendCompletion completion)
{
    startSend(QStringList{cmd}, std::move(completion));
}

void RDAudioDriver::sendMultiCMD(const QStringList& cmds, RDSendCompletion completion)
{
    startSend(cmds, std::move(completion));
}

// The interval is kept for this send and later ones until another call sets it. A value of 0
// restores the configured gap (see intervalValue).
void RDAudioDriver::sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion)
{
    {
        std::lock_guard lock(m_mutex);
        m_specRCInterval = specIntervel;
    }
    startSend(cmds, std::move(completion));
}

void RDAudioDriver::startSend(const QStringList& cmds, RDSendCompletion completion)
{
    // One send at a time: a new one ends the one still under way, so that one still gets its answer.
    cancelSend();
    // Decided from the time the last code was handed to the player. If that was at 10.000 s and it
    // is now 15.001 s, the rest is 5.001 s, which is more than 5, so the wake-up code goes first.
    const bool wakeUp = usesWakeUp() && isSendIntervalTimeout();
    {
        std::lock_guard lock(m_mutex);
        m_cmdArray = cmds;
        if (wakeUp) {
            m_cmdArray.prepend(key(kWakeUpCode));
            // Marks that the first code is the wake-up code, so the gap after it is kWakeUpGap
            // rather than the batch interval.
            m_hasActiveOutputValue = true;
        }
        // Send numbers start at 1 and only grow, so 0 can mean idle and stale steps can recognise
        // themselves.
        m_send = ++m_lastSend;
        m_block = std::move(completion);
    }
    // Saved by the defaults' own coalesced write: a press never waits for the disk.
    UserDefaults::standardUserDefaults().setBool(false, key(kOnlyOneVibrateKey));
    sendCMDWithInterval(0.0);
}

void RDAudioDriver::sendCMDWithInterval(double delay)
{
    quint64 send = 0;
    {
        std::lock_guard lock(m_mutex);
        send = m_send;
    }
    if (!send)
        return;
    // The delay is taken in whole nanoseconds.
    const double seconds = double(LenientNumber::clampedInt64(delay * 1e9)) / 1e9;
    auto self = shared_from_this();
    // The step joins the serial queue only when the timer fires, so steps never overlap. Capturing
    // self keeps the driver alive, and capturing send lets the step notice that a newer send took
    // over.
    auto enqueue = [self, send] { self->m_queue->async([self, send] { self->sendStep(send); }); };
    if (seconds > 0.0)
        Scheduler::instance().after(seconds, std::move(enqueue));
    else
        enqueue();
}

void RDAudioDriver::sendStep(quint64 send)
{
    QString code;
    {
        std::lock_guard lock(m_mutex);
        if (send != m_send)
            return; // the send ended meanwhile
        if (!m_cmdArray.isEmpty())
            code = m_cmdArray.first();
    }
    // A null code means the list was emptied while the step waited.
    if (code.isNull()) { // nothing left to play
        finish(send, false, QStringLiteral("遥控失败"));
        return;
    }

    // Encoding runs outside the lock. An empty image leaves player null, so the send fails below.
    const QByteArray image = imageForCode(code);
    std::shared_ptr<AudioPlayer> player;
    if (!image.isEmpty()) {
        QString error;
        player = AudioPlayer::playerWithData(image, &error);
        if (!player)
            qCWarning(lcEngine) << "IR image not playable:" << error;
    }
    bool prepared = player && player->prepareToPlay();

    {
        std::lock_guard lock(m_mutex);
        // Checked again after the unlocked encoding: if a cancel came meanwhile, this player is
        // dropped without playing.
        if (send != m_send)
            return;
        if (prepared) {
            m_player = player;
            // The player is stored and its delegate set under the lock before play, so end reports
            // can be matched against m_player.
            player->setDelegate(weak_from_this());
        }
    }
    if (prepared)
        prepared = player->play();
    if (prepared) {
        std::weak_ptr<AudioPlayer> weakPlayer = player;
        auto self = shared_from_this();
        // The watchdog fires at the image's duration plus 2 s; a 0.3 s image gets 2.3 s. It does
        // nothing unless the same send and the same player are still current, and otherwise
        // cancels the send.
        const auto watchdog = Scheduler::instance().after(player->duration() + kPlayerEndMargin,
                                                          [self, send, weakPlayer] {
            {
                std::lock_guard lock(self->m_mutex);
                const auto current = weakPlayer.lock();
                if (send != self->m_send || !current || current != self->m_player)
                    return;
                self->m_watchdog = 0;
            }
            qCWarning(lcEngine) << "The audio output never reported the end of an IR image; the send fails.";
            self->cancelSend();
        });
        // If the send ended or moved on while the watchdog was being scheduled, the watchdog is
        // cancelled at once instead of stored.
        std::lock_guard lock(m_mutex);
        if (send == m_send && m_player == player)
            m_watchdog = watchdog;
        else
            Scheduler::instance().cancel(watchdog);
    }

    // The time is recorded on every step, played or not, so the five-second rest counts from the
    // last attempt.
    if (usesWakeUp())
        updateSendedTime();

    auto& defaults = UserDefaults::standardUserDefaults();
    // Vibrates once per send: startSend cleared the flag, and it is set here after the first
    // vibration.
    if (defaults.boolForKey(key(kVibrateKey)) && !defaults.boolForKey(key(kOnlyOneVibrateKey))) {
        Vibration::instance().vibrate();
        defaults.setBool(true, key(kOnlyOneVibrateKey));
    }

    if (!prepared)
        finish(send, false, QStringLiteral("遥控失败"));
}

void RDAudioDriver::audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully)
{
    quint64 send = 0;
    double delay = 0.0;
    bool more = false;
    {
        std::lock_guard lock(m_mutex);
        // Reports from any player other than the current one are ignored.
        if (!m_send || !m_player || m_player.get() != player)
            return; // a report of a send that already ended
        send = m_send;
        if (m_watchdog)
            Scheduler::instance().cancel(m_watchdog);
        m_watchdog = 0;
        if (successfully) {
            if (!m_cmdArray.isEmpty())
                m_cmdArray.removeFirst();
            more = !m_cmdArray.isEmpty();
            if (more) {
                // Only the gap after the wake-up code is the short one. For the wake-up code
                // followed by codes A and B, the gaps are 0.1 s and then intervalValue between A
                // and B.
                if (m_hasActiveOutputValue) {
                    delay = double(kWakeUpGap);
                    m_hasActiveOutputValue = false;
                }
            }
        } else {
            // A failed playback abandons the remaining codes of the batch.
            m_cmdArray.clear();
        }
    }
    if (!successfully) {
        finish(send, false, QStringLiteral("发送失败"));
        return;
    }
    if (!more) {
        finish(send, true, QStringLiteral("发送完毕"));
        return;
    }
    if (delay == 0.0)
        delay = intervalValue() / 1000.0;
    sendCMDWithInterval(delay);
}

void RDAudioDriver::audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error)
{
    quint64 send = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_send || !m_player || m_player.get() != player)
            return;
        send = m_send;
    }
    finish(send, false, error);
}

void RDAudioDriver::cancelSend()
{
    quint64 send = 0;
    std::shared_ptr<AudioPlayer> player;
    {
        std::lock_guard lock(m_mutex);
        send = m_send;
        player = m_player;
        m_cmdArray.clear();
    }
    if (!send)
        return;
    // If stopping reports the end at once, whichever finish runs first answers the send; the other
    // finds m_send changed and returns.
    if (player)
        player->stop();
    finish(send, false, QStringLiteral("发送失败"));
}

bool RDAudioDriver::isSending() const
{
    std::lock_guard lock(m_mutex);
    return m_send != 0;
}

void RDAudioDriver::finish(quint64 send, bool success, const QString& message)
{
    // The completion and player are moved out under the lock but used after it is released.
    // Because the mutex is not recursive, this lets a completion start a new send without
    // deadlocking.
    RDSendCompletion block;
    std::shared_ptr<AudioPlayer> player;
    {
        std::lock_guard lock(m_mutex);
        if (send != m_send)
            return; // ended already: every send is answered once
        m_send = 0;
        block = std::move(m_block);
        m_block = nullptr;
        player = std::move(m_player);
        m_player = nullptr;
        if (m_watchdog)
            Scheduler::instance().cancel(m_watchdog);
        m_watchdog = 0;
    }
    deliver(block, success, message);
}

double RDAudioDriver::intervalValue() const
{
    {
        std::lock_guard lock(m_mutex);
        // A per-batch interval, when nonzero, takes precedence over the stored setting.
        if (m_specRCInterval != 0.0)
            return m_specRCInterval;
    }
    const float configured = UserDefaults::standardUserDefaults().floatForKey(key(kIntervalKey));
    // Stored values below 1 ms, including an unset 0, fall back to 900 ms.
    return configured < 1.0f ? kDefaultInterval : double(configured);
}

bool RDAudioDriver::isSendIntervalTimeout() const
{
    std::lock_guard lock(m_mutex);
    // In whole milliseconds, so that exactly five seconds never counts as more.
    return double(wallMSecs() - m_sendedMSecs) / 1000.0 > kIdleBeforeWakeUp;
}

void RDAudioDriver::updateSendedTime()
{
    std::lock_guard lock(m_mutex);
    m_sendedMSecs = wallMSecs();
}

qint64 RDAudioDriver::wallMSecs()
{
    return Scheduler::instance().currentMSecsSinceEpoch();
}

QString RDAudioDriver::decryptCMD(const QString& cmd) const
{
    // Plain codes pass through unchanged: the wake-up code and any text containing a comma.
    // Anything else is unscrambled with the configured alphabet.
    if (cmd == QLatin1String(kWakeUpCode) || cmd.contains(QLatin1Char(',')))
        return cmd;
    return EncryptUtil::stringDecrypt(cmd, Configuration::instance().string(key(Configuration::kCodeAlphabet)));
}

QByteArray RDAudioDriver::IRDataWithCMD(const QString& cmd) const
{
    // For example, "1,38000,342,171" passes through decryptCMD unchanged and goes straight to the
    // WAV encoder.
    return DataConvert::dataConversion(decryptCMD(cmd));
}

double RDAudioDriver::specRCInterval() const
{
    std::lock_guard lock(m_mutex);
    return m_specRCInterval;
}

double RDAudioDriver::sendedTime() const
{
    std::lock_guard lock(m_mutex);
    return double(m_sendedMSecs) / 1000.0;
}

QString RDAudioDriver::queueLabel() const
{
    return m_queue->label();
}
