/*
 * Checks sound playback through the app's audio outputs. In-memory WAV images are built and handed
 * to AudioPlayer, which writes them through a FileAudioOutput as numbered files, each kept until
 * its play ends, stops or the player is dropped. Finishing is reported through an
 * AudioPlayerDelegate on the Scheduler's clock. A LazyAudioOutput builds its real output on first
 * use only. Audio route tests map sound-server sink ports to port types, and fall back to the
 * route setting in Configuration where no server describes the route. Tests that need a machine
 * without a sound device skip otherwise.
 */
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioRoute.h"
#include "platform/audio/DefaultAudio.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/audio/LazyAudioOutput.h"
#include "platform/audio/SettingAudioRoute.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "tests/support/TestSupport.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QtEndian>

#include <gtest/gtest.h>

using corvex::test::AppTest;
using corvex::test::advance;

namespace {

// An 8-bit stereo 44.1 kHz image of the given number of frames.
QByteArray wavImage(int frames)
{
    // Two channels of 8-bit samples take 2 bytes per frame. A byte of 128 is the silent midpoint
    // of unsigned 8-bit PCM.
    QByteArray data(frames * 2, char(128));
    QByteArray image("RIFF");
    auto put32 = [&image](quint32 v) { char b[4]; qToLittleEndian(v, b); image.append(b, 4); };
    auto put16 = [&image](quint16 v) { char b[2]; qToLittleEndian(v, b); image.append(b, 2); };
    // The RIFF size counts everything after this field: 4 ("WAVE") + 24 (fmt chunk) + 8 (data
    // header) = 36, plus the samples. The whole header is therefore 44 bytes.
    put32(quint32(data.size() + 36));
    image.append("WAVEfmt ");
    // The fmt chunk is 16 bytes long, with format 1 (PCM) and 2 channels.
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    // The byte rate is 44100 × 2 channels × 1 byte = 88200. Block align is 2 bytes and samples are
    // 8 bits.
    put32(88200);
    put16(2);
    put16(8);
    image.append("data");
    put32(quint32(data.size()));
    return image + data;
}

// Counts finish reports and keeps the last success flag along with the scheduler time of the
// report.
struct EndRecorder final : AudioPlayerDelegate {
    int finished = 0;
    bool lastOk = false;
    double at = -1;
    void audioPlayerDidFinishPlaying(AudioPlayer*, bool ok) override
    {
        ++finished;
        lastOk = ok;
        at = Scheduler::instance().now();
    }
    void audioPlayerDecodeErrorDidOccur(AudioPlayer*, const QString&) override { }
};

class AudioOutputTest : public AppTest {};

} // namespace

TEST_F(AudioOutputTest, WavHeaderGivesFormatAndDuration)
{
    WavImageInfo info;
    // 44100 frames give 88200 data bytes after the 44-byte header, and 88200 / 88200 bytes per
    // second = 1.0 s.
    ASSERT_TRUE(WavImageInfo::read(wavImage(44100), &info));
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.dataOffset, 44);
    EXPECT_EQ(info.dataSize, 88200);
    EXPECT_DOUBLE_EQ(info.durationSeconds(), 1.0);
}

TEST_F(AudioOutputTest, ForeignDataMakesNoPlayer)
{
    QString error;
    // Plain text, an image cut to 30 bytes (shorter than the 44-byte header) and empty data each
    // give no player.
    EXPECT_EQ(AudioPlayer::playerWithData(QByteArray("not a sound at all, just text"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(AudioPlayer::playerWithData(wavImage(10).left(30), &error), nullptr);
    EXPECT_EQ(AudioPlayer::playerWithData(QByteArray(), &error), nullptr);
}

TEST_F(AudioOutputTest, FileOutputWritesEachImageAndEndsAfterItsDuration)
{
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("sink"));
    // Players made below write their images into this folder, as playingFiles and the folder
    // listing show.
    corvex::Scoped<FileAudioOutput> output(std::make_shared<FileAudioOutput>(folder));
    auto recorder = std::make_shared<EndRecorder>();

    // 4410 frames at 44.1 kHz last 0.1 s; the second image, with 8820 frames, lasts 0.2 s.
    const QByteArray first = wavImage(4410); // 0.1 s
    auto player = AudioPlayer::playerWithData(first);
    ASSERT_NE(player, nullptr);
    player->setDelegate(recorder);
    ASSERT_TRUE(player->prepareToPlay());
    ASSERT_TRUE(player->play());
    auto second = AudioPlayer::playerWithData(wavImage(8820));
    second->setDelegate(recorder);
    ASSERT_TRUE(second->play());

    const QStringList files = output->playingFiles();
    ASSERT_EQ(files.size(), 2);
    // Files are numbered in play order with five digits, starting from 00001.
    EXPECT_TRUE(files.at(0).endsWith(QStringLiteral("ir-00001.wav")));
    EXPECT_TRUE(files.at(1).endsWith(QStringLiteral("ir-00002.wav")));
    {
        QFile file(files.at(0));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), first);
    }

    // At 0.099 s the first sound has not ended. Another 0.001 s reaches its 0.1 s exactly and
    // reports one successful finish.
    advance(0.099);
    EXPECT_EQ(recorder->finished, 0);
    advance(0.001);
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_TRUE(recorder->lastOk);
    // A file lasts as long as its play.
    EXPECT_FALSE(QFile::exists(files.at(0)));
    // The 0.2 s sound is still playing, so its file stays until the next advance passes its end.
    EXPECT_TRUE(QFile::exists(files.at(1)));
    advance(0.2);
    EXPECT_EQ(recorder->finished, 2);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(output->playingFiles().isEmpty());
    // Both images are counted as written even though neither file remains.
    EXPECT_EQ(output->writtenCount(), 2);
}

TEST_F(AudioOutputTest, StoppedOrDroppedPlayerReportsNothingAndLeavesNoFile)
{
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("sink"));
    corvex::Scoped<FileAudioOutput> output(std::make_shared<FileAudioOutput>(folder));
    auto recorder = std::make_shared<EndRecorder>();
    // 441 frames last 0.01 s.
    auto stopped = AudioPlayer::playerWithData(wavImage(441));
    stopped->setDelegate(recorder);
    stopped->play();
    stopped->stop();
    auto dropped = AudioPlayer::playerWithData(wavImage(441));
    dropped->setDelegate(recorder);
    dropped->play();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1); // the stopped one is gone at once
    dropped.reset();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    advance(1.0);
    // A full second is well past 0.01 s, yet neither stopping nor dropping a player reports a
    // finish.
    EXPECT_EQ(recorder->finished, 0);

    // Playing the same player again replaces its file.
    auto again = AudioPlayer::playerWithData(wavImage(441));
    // The second play replaces the file from the first, so one file remains, not two.
    again->play();
    again->play();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(AudioOutputTest, WithoutSoundDeviceTheDefaultOutputWritesFiles)
{
    // DefaultAudio only falls back to files on a machine without a sound device, so the test is
    // skipped elsewhere.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "this machine has a sound device";
    auto output = DefaultAudio::makeOutput(dataRoot());
    EXPECT_NE(dynamic_cast<FileAudioOutput*>(output.get()), nullptr);
}

TEST_F(AudioOutputTest, WithTheKeptSettingEveryWrittenFileStaysAfterItsPlay)
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "this machine has a sound device";
    // The "kept" value makes the output keep every file after its play.
    Configuration::instance().set(QString::fromLatin1(Configuration::kIrAudioFiles), QStringLiteral("kept"));
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("sink"));
    auto made = DefaultAudio::makeOutput(folder);
    auto* files = dynamic_cast<FileAudioOutput*>(made.get());
    ASSERT_NE(files, nullptr);
    corvex::Scoped<AudioOutput> output(made);
    auto played = AudioPlayer::playerWithData(wavImage(441));
    ASSERT_TRUE(played->play());
    advance(1.0);
    auto stopped = AudioPlayer::playerWithData(wavImage(441));
    ASSERT_TRUE(stopped->play());
    stopped->stop();
    // Both the file played to its end and the stopped one remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("ir-00001.wav"), QStringLiteral("ir-00002.wav")}));
    // Kept files are no longer counted as playing.
    EXPECT_TRUE(files->playingFiles().isEmpty());

    // A later run goes on after the kept files instead of writing over them.
    corvex::Scoped<AudioOutput> later(DefaultAudio::makeOutput(folder));
    auto next = AudioPlayer::playerWithData(wavImage(441));
    ASSERT_TRUE(next->play());
    // The new output continues from the existing files, so the next image becomes 00003.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ir-00003.wav"))));
}

// The sound server is asked for its devices when a sound is first played or the output is
// described, never when the output is installed; and only once.
TEST_F(AudioOutputTest, TheLazyOutputChoosesAtItsFirstUseAndKeepsItsChoice)
{
    const QString folder = QDir(dataRoot()).filePath(QStringLiteral("lazy"));
    int made = 0;
    // The factory counts its calls, so the test can check when and how often the output is chosen.
    corvex::Scoped<AudioOutput> output(std::make_shared<LazyAudioOutput>([&] {
        ++made;
        return std::make_shared<FileAudioOutput>(folder, FileAudioOutput::Retention::Kept);
    }));
    // The static cast relies on the lazy output just installed being the current one.
    const auto* lazy = static_cast<LazyAudioOutput*>(AudioOutput::current().get());
    advance(1.0);
    // A second passing with no play does not call the factory.
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(lazy->isChosen());

    auto first = AudioPlayer::playerWithData(wavImage(441));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->play());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "the play did not reach the chosen output";
    EXPECT_TRUE(lazy->isChosen());
    // The lazy output's description is the chosen output's own.
    EXPECT_EQ(lazy->description(), FileAudioOutput(folder).description());
    auto second = AudioPlayer::playerWithData(wavImage(441));
    ASSERT_TRUE(second->play());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    // Two plays still made only one output.
    EXPECT_EQ(made, 1);
}

TEST_F(AudioOutputTest, ALazyOutputWithNothingChosenPlaysNothingAndSaysSo)
{
    // A factory that returns null leaves nothing chosen: making a player fails with "no audio
    // output", and the description is "none".
    corvex::Scoped<AudioOutput> output(std::make_shared<LazyAudioOutput>([] { return std::shared_ptr<AudioOutput>(); }));
    QString error;
    EXPECT_EQ(AudioPlayer::playerWithData(wavImage(441), &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("no audio output"));
    EXPECT_EQ(AudioOutput::current()->description(), QStringLiteral("none"));
}

// One sink-port mapping: port name, its availability, the sink's port count, and the expected
// type, or none.
struct SinkPortCase {
    const char* name;
    const char* port;
    AudioPort::Availability availability;
    int portCount;
    std::optional<AudioPort::Type> expected;
};

class SinkPortTest : public ::testing::TestWithParam<SinkPortCase> {};

TEST_P(SinkPortTest, ActivePortGivesTheOutput)
{
    const auto& c = GetParam();
    // Headphones marked unavailable fall back to the built-in speaker, an HDMI port becomes Other,
    // and an empty port on a sink with 0 ports gives no port at all.
    const auto port = AudioPort::fromSinkPort(QString::fromLatin1(c.port), c.availability, c.portCount);
    ASSERT_EQ(port.has_value(), c.expected.has_value());
    if (port) {
        EXPECT_EQ(port->type, *c.expected);
    }
}

using A = AudioPort::Availability;
using T = AudioPort::Type;
INSTANTIATE_TEST_SUITE_P(
    Ports, SinkPortTest,
    ::testing::Values(SinkPortCase{"HeadphonesPlugged", "analog-output-headphones", A::Yes, 2, T::Headphones},
                      SinkPortCase{"HeadphonesUnknown", "analog-output-headphones", A::Unknown, 2, T::Headphones},
                      SinkPortCase{"HeadphonesPulledOut", "analog-output-headphones", A::No, 2, T::BuiltInSpeaker},
                      SinkPortCase{"Speaker", "analog-output-speaker", A::Unknown, 2, T::BuiltInSpeaker},
                      SinkPortCase{"LineOut", "analog-output-lineout", A::Yes, 2, T::LineOut},
                      SinkPortCase{"Hdmi", "hdmi-output-0", A::Yes, 1, T::Other},
                      SinkPortCase{"NullSinkWithoutPorts", "", A::Unknown, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioOutputTest, RouteSettingDecidesWhereTheServerCannotTell)
{
    SettingAudioRoute route;
    // Before the fallback is set, the route reports headphones.
    EXPECT_TRUE(route.hasHeadphones());
    // With "speaker", the route reports exactly one output, the built-in speaker.
    Configuration::instance().set(QString::fromLatin1(Configuration::kAudioRouteFallback), QStringLiteral("speaker"));
    EXPECT_FALSE(route.hasHeadphones());
    ASSERT_EQ(route.currentOutputs().size(), 1);
    EXPECT_EQ(route.currentOutputs().first().type, AudioPort::Type::BuiltInSpeaker);
}

// The multimedia module's route (the sound server's, where the build has PulseAudio): with no
// server to describe the route, the setting does.
TEST_F(AudioOutputTest, TheModulesRouteWithoutServerFallsBackToTheSetting)
{
    const auto route = DefaultAudio::makeRoute();
    ASSERT_NE(route, nullptr);
    // Lets anything already due run before the route is asked for its outputs.
    advance(0);
    Configuration::instance().set(QString::fromLatin1(Configuration::kAudioRouteFallback), QStringLiteral("speaker"));
    // If the route's outputs differ from the setting's, a sound server is describing the route and
    // the test is skipped.
    if (route->currentOutputs() != AudioRoute::outputsFromSetting())
        GTEST_SKIP() << "a sound server describes the route here";
    EXPECT_FALSE(route->hasHeadphones());
    // Switching the setting back to headphones changes the answer, which shows the setting decides
    // it.
    Configuration::instance().set(QString::fromLatin1(Configuration::kAudioRouteFallback), QStringLiteral("headphones"));
    EXPECT_TRUE(route->hasHeadphones());
}
