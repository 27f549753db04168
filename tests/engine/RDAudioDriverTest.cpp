/*
 * Drives the audio drivers on the test clock, moved by advance and runUntil, through a recording
 * output, and checks what is played and when. It covers the wake-up code before the first code and
 * after more than five seconds of rest, the gap between batch codes, vibration, FSK volume,
 * failure answers and the cleanup of written files. Each send must end in exactly one entry in
 * answers, whose success, message and time the tests compare with the plays. The FSK driver plays
 * no wake-up, so its first play is the code itself, which the failure tests rely on.
 */
#include "engine/DataConvert.h"
#include "engine/RDAudioConnection.h"
#include "engine/RDAudioDriver.h"
#include "engine/RDDriverFactory.h"
#include "engine/RDFSKAudioConnection.h"
#include "engine/RDFSKAudioDriver.h"
#include "engine/WaveFileAdditional.h"
#include "engine/Zappomaticus.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/core/RealClock.h"
#include "platform/core/UserDefaults.h"
#include "server/StandInScrambler.h"
#include "tests/engine/DriverTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace corvex::test;

namespace {

// The code the direct driver plays first as a wake-up, compared byte for byte with its converted
// image.
const QString kWake = QStringLiteral("1,38000,1,1");
const QString kCode = QStringLiteral("1,38000,342,171");
const QString kOther = QStringLiteral("1,38000,342,171,21");
// The float tenth of a second widened to double, slightly above 0.1 (about 1.5e-9 more). The ±1e-6
// windows below bracket it either way.
constexpr double kWakeGap = double(0.1f);

// Expected images use the same conversions the plays are compared against: plain conversion for
// the direct driver, and FSK data wrapped in a WAV header for the FSK driver.
QByteArray directImage(const QString& code)
{
    return DataConvert::dataConversion(code);
}

QByteArray fskImage(const QString& code)
{
    return addWavHeader(dataWithFSK(code));
}

class DriverTest : public AudioSendTest {
protected:
    // Gaps between the end of each play and the start of the next.
    std::vector<double> gaps() const
    {
        std::vector<double> result;
        for (int i = 1; i < output->playCount(); ++i)
            result.push_back(output->plays().at(size_t(i)).startedAt - endOf(i - 1));
        return result;
    }
};

} // namespace

TEST_F(DriverTest, FirstSendWakesTheAccessoryThenPlaysTheCodeAfterATenthOfASecond)
{
    auto driver = RDAudioDriver::create();
    EXPECT_EQ(driver->queueLabel(), QStringLiteral("send-audio-cmd-queue"));
    // The answer is not given when the code is handed over, but when its play ends, at endOf(1).
    driver->sendCMD(kCode, answers.completion());
    advance(0);
    ASSERT_EQ(output->playCount(), 1);
    EXPECT_EQ(output->plays()[0].image, directImage(kWake));

    const double wakeEnd = endOf(0);
    // Stepping to just before and just after the gap shows that the code starts exactly one wake
    // gap after the wake-up ends.
    runUntil(wakeEnd + kWakeGap - 1e-6);
    EXPECT_EQ(output->playCount(), 1);
    runUntil(wakeEnd + kWakeGap + 1e-6);
    ASSERT_EQ(output->playCount(), 2);
    EXPECT_EQ(output->plays()[1].image, directImage(kCode));
    EXPECT_TRUE(answers.list.empty());

    advance(1.0);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QStringLiteral("发送完毕"));
    EXPECT_NEAR(answers.list[0].at, endOf(1), 1e-9);
}

struct RestCase {
    const char* name;
    double rest;
    bool wakesUp;
};

class DriverRestTest : public DriverTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(DriverRestTest, WakeUpOnlyAfterMoreThanFiveSecondsOfRest)
{
    auto driver = RDAudioDriver::create();
    driver->sendCMD(kCode, answers.completion());
    advance(1.0);
    ASSERT_EQ(output->playCount(), 2);
    // Rest is measured from the start of the last play, not from its end.
    const double handed = output->plays().back().startedAt;

    // Exactly five seconds of rest does not wake the accessory, but 5.1 does, so a wake-up is due
    // only when the rest is strictly longer than five seconds.
    runUntil(handed + GetParam().rest);
    driver->sendCMD(kOther, answers.completion());
    advance(0);
    ASSERT_EQ(output->playCount(), 3);
    EXPECT_EQ(output->plays()[2].image, directImage(GetParam().wakesUp ? kWake : kOther));
    advance(1.0);
    // A wake-up adds a fourth play: the code after it.
    EXPECT_EQ(output->playCount(), GetParam().wakesUp ? 4 : 3);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_TRUE(answers.list[1].success);
}

INSTANTIATE_TEST_SUITE_P(Rests, DriverRestTest,
                         ::testing::Values(RestCase{"ThreeSeconds", 3.0, false}, RestCase{"ExactlyFive", 5.0, false},
                                           RestCase{"FivePointOne", 5.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntervalCase {
    const char* name;
    std::optional<float> configured;
    double expectedMs;
};

class DriverIntervalTest : public DriverTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(DriverIntervalTest, BatchCodesAreSeparatedByTheConfiguredGap)
{
    // The interval is stored in milliseconds as a float under RCIntervalKey. When it is absent or
    // 0.5, the driver falls back to 900 ms, and 1200 becomes a 1.2 second gap.
    if (GetParam().configured)
        UserDefaults::standardUserDefaults().setFloat(*GetParam().configured, QStringLiteral("RCIntervalKey"));
    auto driver = RDAudioDriver::create();
    driver->sendMultiCMD({kCode, kOther, kCode}, answers.completion());
    advance(10.0);
    ASSERT_EQ(output->playCount(), 4); // wake-up and three codes
    const auto g = gaps();
    // The first gap follows the wake-up and stays the wake gap whatever interval is configured.
    EXPECT_NEAR(g[0], kWakeGap, 1e-6);
    EXPECT_NEAR(g[1], GetParam().expectedMs / 1000.0, 1e-6);
    EXPECT_NEAR(g[2], GetParam().expectedMs / 1000.0, 1e-6);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DriverIntervalTest,
                         ::testing::Values(IntervalCase{"Absent", std::nullopt, 900.0},
                                           IntervalCase{"BelowOne", 0.5f, 900.0},
                                           IntervalCase{"Configured", 1200.0f, 1200.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, SpecialGapStaysForLaterPlainBatches)
{
    // The 500 ms passed to sendMultiCMD overrides the configured 1200 ms, and the driver keeps it.
    // The later plain batch still uses 0.5 s, and specRCInterval reports 500.
    UserDefaults::standardUserDefaults().setFloat(1200.0f, QStringLiteral("RCIntervalKey"));
    auto driver = RDAudioDriver::create();
    driver->sendMultiCMD({kCode, kOther}, 500.0, answers.completion());
    advance(10.0);
    ASSERT_EQ(output->playCount(), 3);
    EXPECT_NEAR(gaps()[1], 0.5, 1e-6);

    driver->sendMultiCMD({kCode, kOther}, answers.completion());
    advance(10.0);
    // Plays 3, 4 and 5 are the second wake-up and the two codes, so the code gap is measured
    // between plays 4 and 5.
    ASSERT_EQ(output->playCount(), 6); // rested long enough to wake up again
    EXPECT_NEAR(output->plays()[5].startedAt - endOf(4), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(driver->specRCInterval(), 500.0);
    EXPECT_EQ(answers.list.size(), 2u);
}

TEST_F(DriverTest, BatchVibratesOnceAndOnlyWhenVibrationIsOn)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    auto driver = RDAudioDriver::create();
    const QStringList ten(10, kCode);

    // With vibration off, ten codes vibrate nothing. Once it is on, the next batch vibrates once
    // for the whole batch and sets IsOnlyOneVibrate.
    driver->sendMultiCMD(ten, answers.completion());
    advance(20.0);
    EXPECT_EQ(Vibration::instance().count(), 0);

    defaults.setBool(true, QStringLiteral("IsVibrateEnbable"));
    driver->sendMultiCMD(ten, answers.completion());
    advance(20.0);
    // 22 plays are two batches of a wake-up plus ten codes each, because the 20 seconds between
    // batches exceed the rest limit.
    EXPECT_EQ(output->playCount(), 22);
    EXPECT_EQ(Vibration::instance().count(), 1);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("IsOnlyOneVibrate")));
    EXPECT_EQ(answers.list.size(), 2u);
}

TEST_F(DriverTest, FskDriverNeverWakesUpAndSetsTheVolumeBeforeEveryCode)
{
    auto driver = RDFSKAudioDriver::create();
    driver->sendMultiCMD({kCode, kOther, kCode}, answers.completion());
    advance(0);
    ASSERT_EQ(output->playCount(), 1);
    EXPECT_EQ(output->plays()[0].image, fskImage(kCode));
    // The FSK driver sets the output volume to 0.875 before each code, so a level changed in
    // between is overridden for the next play.
    EXPECT_FLOAT_EQ(output->plays()[0].volume, 0.875f);

    OutputVolume::instance().setVolume(0.2f); // someone else changes the level between codes
    // The next code starts 0.9 s after the previous one ends, the default gap when no interval is
    // configured.
    runUntil(endOf(0) + 0.9 + 1e-6);
    ASSERT_EQ(output->playCount(), 2);
    EXPECT_EQ(output->plays()[1].image, fskImage(kOther));
    EXPECT_FLOAT_EQ(output->plays()[1].volume, 0.875f);
    advance(10.0);
    EXPECT_EQ(output->playCount(), 3);
    EXPECT_NEAR(gaps()[0], 0.9, 1e-6);

    // After sixty seconds of rest, the FSK driver still plays only the code, making four plays in
    // all.
    runUntil(Scheduler::instance().now() + 60.0);
    driver->sendCMD(kCode, answers.completion());
    advance(5.0);
    EXPECT_EQ(output->plays().back().image, fskImage(kCode));
    EXPECT_EQ(output->playCount(), 4);
    EXPECT_EQ(answers.list.size(), 2u);
}

TEST_F(DriverTest, EmptyBatchPlaysTheWakeUpAloneWhenDueAndFailsOtherwise)
{
    auto driver = RDAudioDriver::create();
    // The first empty batch succeeds because the wake-up is due and plays alone. The second comes
    // within five seconds, has nothing to play, and fails.
    driver->sendMultiCMD({}, answers.completion());
    advance(1.0);
    ASSERT_EQ(output->playCount(), 1);
    EXPECT_EQ(output->plays()[0].image, directImage(kWake));
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);

    driver->sendMultiCMD({}, answers.completion());
    advance(1.0);
    EXPECT_EQ(output->playCount(), 1);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_FALSE(answers.list[1].success);
    EXPECT_EQ(answers.list[1].message, QStringLiteral("遥控失败"));
}

TEST_F(DriverTest, StoredScrambledCodePlaysAsItsPlainForm)
{
    const QString stored = StandInScrambler::scramble(kOther);
    ASSERT_FALSE(stored.isEmpty());
    ASSERT_FALSE(stored.contains(QLatin1Char(',')));
    auto driver = RDAudioDriver::create();
    // decryptCMD turns a scrambled code into its plain form and passes a plain code, which has
    // commas, through unchanged. IRDataWithCMD converts the plain form.
    EXPECT_EQ(driver->decryptCMD(stored), kOther);
    EXPECT_EQ(driver->decryptCMD(kWake), kWake);
    EXPECT_EQ(driver->IRDataWithCMD(stored), directImage(kOther));

    auto fsk = RDFSKAudioDriver::create();
    // The FSK driver unscrambles too, so the played image is the FSK image of the plain code.
    fsk->sendCMD(stored, answers.completion());
    advance(1.0);
    ASSERT_EQ(output->playCount(), 1);
    EXPECT_EQ(output->plays()[0].image, fskImage(kOther));
}

struct FailureCase {
    const char* name;
    enum class Fault { RefusedCode, PrepareFails, PlayEndsBadly, DecodeError, NeverEnds } fault;
    const char* message;
    double answeredAfter; // seconds after the code started playing
};

class DriverFailureTest : public DriverTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DriverFailureTest, EverySendEndsOnceWithTheRightMessage)
{
    using Fault = FailureCase::Fault;
    const auto& c = GetParam();
    auto driver = RDFSKAudioDriver::create(); // no wake-up: the code is the first play
    // With a manual ending, a play stays open until the test calls finish. The send can then end
    // only through the injected fault or the driver's own margin.
    output->setEnding(RecordingAudioOutput::Ending::Manual);
    output->setPrepareFails(c.fault == Fault::PrepareFails);
    // A carrier of 0 gets the code refused, and the send is answered at once.
    const QString code = c.fault == Fault::RefusedCode ? QStringLiteral("1,0,5") : kCode;

    driver->sendMultiCMD({code, kOther}, answers.completion());
    advance(0);
    if (c.fault == Fault::PlayEndsBadly)
        output->finish(false);
    if (c.fault == Fault::DecodeError)
        output->failDecode(QStringLiteral("数据损坏"));
    // Checks just before and just after the expected answer time. Immediate faults must already be
    // answered, and NeverEnds must not be answered until its margin has run out.
    advance(c.answeredAfter - 0.001);
    const bool answeredAtOnce = c.answeredAfter == 0.0;
    EXPECT_EQ(answers.list.size(), answeredAtOnce ? 1u : 0u);
    advance(0.002);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QString::fromUtf8(c.message));
    EXPECT_FALSE(driver->isSending());

    // A late report from the player changes nothing, and the rest of the batch is never played.
    output->finish(true);
    advance(10.0);
    EXPECT_EQ(answers.list.size(), 1u);
    // At most the failed code's own play is counted; the second code never plays.
    EXPECT_LE(output->playCount(), 1);
}

using F = FailureCase::Fault;
// For NeverEnds, the 4756-byte image holds a 44-byte header and 4712 sample bytes. At 88200 bytes
// per second (44100 Hz, two 8-bit channels) these play for about 53.4 ms, and the answer comes two
// seconds after the code started.
INSTANTIATE_TEST_SUITE_P(
    Faults, DriverFailureTest,
    ::testing::Values(FailureCase{"RefusedCode", F::RefusedCode, "遥控失败", 0.0},
                      FailureCase{"PrepareFails", F::PrepareFails, "遥控失败", 0.0},
                      FailureCase{"PlayEndsBadly", F::PlayEndsBadly, "发送失败", 0.0},
                      FailureCase{"DecodeError", F::DecodeError, "数据损坏", 0.0},
                      // 4756 bytes of image play for 53.4 ms, then the margin runs out
                      FailureCase{"NeverEnds", F::NeverEnds, "发送失败", 4712.0 / 88200.0 + 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

class DriverNoFrameCodeTest : public DriverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DriverNoFrameCodeTest, DirectDriveSendOfACodeWithoutFramesFails)
{
    // Codes whose values are not numbers, are missing, are zero or are negative give no frames,
    // and the send fails. Whatever does play must still be larger than the WAV header.
    auto driver = RDAudioDriver::create();
    driver->sendCMD(QString::fromLatin1(GetParam()), answers.completion());
    advance(5.0);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QStringLiteral("遥控失败"));
    for (const auto& play : output->plays())
        EXPECT_GT(play.image.size(), qsizetype(kWavHeaderBytes)); // never a header-only image
}

INSTANTIATE_TEST_SUITE_P(Codes, DriverNoFrameCodeTest,
                         ::testing::Values("1,38000,abc", "1,38000,", "1,38000,0,0", "1,38000,-342,-171"));

TEST_F(DriverTest, DroppingTheDriverDuringASendStillEndsItOnce)
{
    auto driver = RDAudioDriver::create();
    // The weak pointer shows that queued work keeps the driver alive after the test drops its own
    // reference, and lets it go once the send is answered.
    std::weak_ptr<RDAudioDriver> weak = driver;
    driver->sendMultiCMD({kCode, kOther}, answers.completion());
    advance(0);
    driver.reset();
    EXPECT_FALSE(weak.expired()); // pending work keeps it
    advance(10.0);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);
    // The batch finishes with the wake-up and both codes even though the caller no longer holds
    // the driver.
    EXPECT_EQ(output->playCount(), 3);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DriverTest, FactoryPicksTheDriverOfTheConnectionsKind)
{
    RDAudioConnection direct;
    RDFSKAudioConnection fsk;
    // The direct kind gives an RDAudioDriver and not the FSK driver. The FSK kind, and an FSK
    // connection's own driver, give an RDFSKAudioDriver.
    EXPECT_NE(dynamic_cast<RDAudioDriver*>(RDDriverFactory::createDriver(direct.accessoryKind()).get()), nullptr);
    EXPECT_EQ(dynamic_cast<RDFSKAudioDriver*>(RDDriverFactory::createDriver(direct.accessoryKind()).get()), nullptr);
    EXPECT_NE(dynamic_cast<RDFSKAudioDriver*>(RDDriverFactory::createDriver(fsk.accessoryKind()).get()), nullptr);
    EXPECT_NE(dynamic_cast<RDFSKAudioDriver*>(fsk.driver().get()), nullptr);
    EXPECT_EQ(accessoryKindFromDrive(3), std::nullopt); // a drive number outside the kinds
    // driver() makes its driver once and returns the same pointer on later calls.
    EXPECT_EQ(direct.driver(), direct.driver()); // made once, kept
}

TEST_F(DriverTest, FileOutputWritesTheFskImageAsAWavFileSoxReads)
{
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("ir-out"));
    Scoped<FileAudioOutput> files(std::make_shared<FileAudioOutput>(folder));
    auto driver = RDFSKAudioDriver::create();
    driver->sendCMD(kCode, answers.completion());
    // At 50 ms the 53 ms image is still playing, so the file can be inspected before it is
    // removed.
    advance(0.05);
    EXPECT_TRUE(answers.list.empty()); // the image lasts 53 ms
    // The file exists while it plays.
    ASSERT_EQ(files->playingFiles().size(), 1);
    const QString file = files->playingFiles().first();
    // 4756 bytes: the WAV header plus the FSK samples of kCode.
    EXPECT_EQ(QFileInfo(file).size(), 4756);

    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    auto ask = [&](const char* option) {
        QProcess process;
        process.start(soxi, {QString::fromLatin1(option), file});
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // The format checks run only when soxi is found. The skip is reported at the end, so the
    // answer and cleanup checks still run.
    if (!soxi.isEmpty()) {
        EXPECT_EQ(ask("-r"), QStringLiteral("44100"));
        EXPECT_EQ(ask("-c"), QStringLiteral("2"));
        EXPECT_EQ(ask("-b"), QStringLiteral("8"));
    }

    advance(0.01);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);
    // Once the play ends, the answer arrives and the file is deleted.
    EXPECT_FALSE(QFile::exists(file));
    if (soxi.isEmpty())
        GTEST_SKIP() << "soxi is not installed";
}

// A long session on a machine without a sound device: presses one after the other, some
// cutting the one before short. The folder holds only what is playing.
TEST_F(DriverTest, FiveHundredPressesWithoutSoundDeviceLeaveAtMostAFewFiles)
{
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("ir-out"));
    auto files = std::make_shared<FileAudioOutput>(folder);
    corvex::Scoped<AudioOutput> installed(files);
    auto driver = RDFSKAudioDriver::create();
    constexpr int kPresses = 500;
    constexpr int kAtMost = 2; // the wake-up code and the key of one press
    int mostSeen = 0;
    // Odd presses send kCode and even ones send kOther, and the folder is counted after each
    // press's wait.
    for (int press = 0; press < kPresses; ++press) {
        driver->sendCMD(press % 2 ? kCode : kOther, answers.completion());
        // Every fifth press comes before the one before it ended.
        advance(press % 5 == 4 ? 0.02 : 0.3);
        // The largest number of WAV files seen after any press, which must stay within kAtMost.
        mostSeen = std::max<int>(mostSeen, int(QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files).size()));
    }
    advance(1.0);
    // At least one file per press is written, yet none is left afterwards, hidden ones included,
    // and every press gets its own answer.
    EXPECT_GE(files->writtenCount(), kPresses);
    EXPECT_LE(mostSeen, kAtMost);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(answers.list.size(), size_t(kPresses));
}

TEST(DriverRealClockTest, CompletionArrivesOnTheMainThreadAfterWorkOnTheQueue)
{
    corvex::test::processEvents();
    // With the real clock, the send takes real time, and waitUntil allows up to 5000 ms for the
    // answer.
    corvex::Scoped<RealClock> realClock;
    QTemporaryDir dir;
    corvex::Scoped<FileAudioOutput> files(std::make_shared<FileAudioOutput>(dir.path()));
    auto driver = RDAudioDriver::create();
    bool answered = false;
    bool onMain = false;
    driver->sendCMD(kCode, [&](bool, const QString&) {
        answered = true;
        // Records whether the completion ran on the application's main thread.
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    EXPECT_TRUE(waitUntil([&] { return answered; }, 5000));
    EXPECT_TRUE(onMain);
    driver.reset();
}
