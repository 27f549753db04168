#include "news/article/QtMoviePlayer.h"
#include "platform/core/MultimediaModule.h"
#include "platform/core/Scoped.h"
#include "platform/media/MediaPlayerFactory.h"
#include "server/StandInServer.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using corvex::test::waitUntil;

constexpr int kMediaWaitMs = 15000;

// The media library's movie player against the stand-in's sample video (made at build time
// when ffmpeg is at hand).
class QtMoviePlayerTest : public corvex::test::StandInTest {};

TEST_F(QtMoviePlayerTest, PlaysBeforeTheVideoLoadedAndAgainAfterAStop)
{
    if (!QFile::exists(StandInServer::sampleMediaDir() + QStringLiteral("/sample.mp4")))
        GTEST_SKIP() << "no sample video (ffmpeg missing at build time)";
    QtMoviePlayer player;
    player.setContentUrl(QUrl(server.baseUrl() + QString::fromLatin1(StandInServer::kSampleVideo)));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.isPlaying(); }, kMediaWaitMs));
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    player.play();
    EXPECT_TRUE(waitUntil([&] { return player.isPlaying(); }, kMediaWaitMs)) << "the same address plays again";
    player.stop();
}

// Without the multimedia module there is no stream player: a play ends at once with an error
// (the article then says the video cannot be played) and nothing plays.
TEST_F(QtMoviePlayerTest, WithoutTheMultimediaModuleAPlayEndsWithAnError)
{
    const corvex::Scoped<MultimediaModule> missing(
        std::make_shared<MultimediaModule>(QStringList{QDir(dataRoot()).filePath(QStringLiteral("libcorvex_multimedia.so"))}));
    const corvex::Scoped<MediaPlayerFactory> factory(nullptr);
    QtMoviePlayer player;
    QList<MoviePlayer::FinishReason> finished;
    QObject::connect(&player, &MoviePlayer::playbackDidFinish, [&](MoviePlayer::FinishReason reason) { finished << reason; });
    player.setContentUrl(QUrl(server.baseUrl() + QString::fromLatin1(StandInServer::kSampleVideo)));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, kMediaWaitMs));
    EXPECT_EQ(finished.first(), MoviePlayer::FinishReason::Error);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.loadState(), MoviePlayer::kLoadStateUnknown);
}

} // namespace
