#pragma once

#include "engine/RDDriverProtocol.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Scheduler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class SerialQueue;

// The driver of the direct-drive accessory: turns each code of a send into a WAV image and
// plays the images one after the other, with a gap between the codes of a batch, and reports
// the end of the send once. After more than five seconds of rest it sends the accessory's
// wake-up code first. Encoding and player set-up run on the driver's own serial queue.
//
// Every send ends exactly once, also when the player never reports its end (a watchdog gives
// up after the image's duration plus a margin) or when the send is cancelled. The completion
// runs on the main thread. Pending work keeps the driver alive, so dropping the last owner
// during a send is safe.
class RDAudioDriver : public RDDriverProtocol,
                      public AudioPlayerDelegate,
                      public std::enable_shared_from_this<RDAudioDriver> {
public:
    // The accessory's wake-up code.
    static constexpr auto kWakeUpCode = "1,38000,1,1";
    // Rest after which the wake-up code goes first, in seconds (strictly more than this).
    static constexpr double kIdleBeforeWakeUp = 5.0;
    // Gap between the codes of a batch when none is configured, in milliseconds.
    static constexpr double kDefaultInterval = 900.0;
    // How long past an image's duration a silent player is given before the send fails.
    static constexpr double kPlayerEndMargin = 2.0;

    [[nodiscard]] static std::shared_ptr<RDAudioDriver> create();
    ~RDAudioDriver() override;

    void sendCMD(const QString& cmd, RDSendCompletion completion) override;
    void sendMultiCMD(const QStringList& cmds, RDSendCompletion completion) override;
    void sendMultiCMD(const QStringList& cmds, double specIntervel, RDSendCompletion completion) override;
    void cancelSend() override;
    [[nodiscard]] bool isSending() const override;

    // The gap between the codes of a batch, in milliseconds.
    [[nodiscard]] double intervalValue() const;
    [[nodiscard]] bool isSendIntervalTimeout() const;
    void updateSendedTime();
    // The plain IR code string of a stored code (scrambled codes hold no comma).
    [[nodiscard]] QString decryptCMD(const QString& cmd) const;
    // The direct-drive WAV image of a stored or plain code; empty when the code is refused.
    [[nodiscard]] QByteArray IRDataWithCMD(const QString& cmd) const;

    void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(AudioPlayer* player, const QString& error) override;

    [[nodiscard]] double specRCInterval() const;
    [[nodiscard]] double sendedTime() const;
    [[nodiscard]] QString queueLabel() const;

protected:
    RDAudioDriver();

    // What sets the two accessory kinds apart.
    [[nodiscard]] virtual bool usesWakeUp() const { return true; }
    [[nodiscard]] virtual QByteArray imageForCode(const QString& cmd) const { return IRDataWithCMD(cmd); }
    // Schedules the send step for the next code after delay seconds.
    virtual void sendCMDWithInterval(double delay);

private:
    void startSend(const QStringList& cmds, RDSendCompletion completion);
    void sendStep(quint64 send);
    void finish(quint64 send, bool success, const QString& message);
    [[nodiscard]] static qint64 wallMSecs();

    std::unique_ptr<SerialQueue> m_queue;
    mutable std::mutex m_mutex;
    bool m_hasActiveOutputValue = false;
    std::shared_ptr<AudioPlayer> m_player;
    RDSendCompletion m_block;
    qint64 m_sendedMSecs = 0; // when the last code was handed to the player, ms since 1970
    QStringList m_cmdArray;
    double m_specRCInterval = 0.0;
    quint64 m_send = 0;     // the send in progress; 0 when idle
    quint64 m_lastSend = 0;
    Scheduler::TaskId m_watchdog = 0;
};
