#include "news/article/QtMoviePlayer.h"
#include "server/StandInServer.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QFile>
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

} // namespace
