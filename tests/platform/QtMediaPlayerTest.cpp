#include "platform/core/Scoped.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPlayerFactory.h"
#include "server/StandInServer.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using corvex::test::waitUntil;

// The Qt Multimedia backend, as the multimedia module makes it for the app, against the
// stand-in's sample video (made at build time when ffmpeg is at hand) and against an address that
// is no video.
class QtMediaPlayerTest : public corvex::test::StandInTest {
protected:
    std::unique_ptr<MediaPlayer> makePlayer()
    {
        std::unique_ptr<MediaPlayer> player(MediaPlayerFactory::seam().get()->make());
        EXPECT_NE(player, nullptr) << "the multimedia module made no player";
        if (player)
            EXPECT_STREQ(player->metaObject()->className(), "QtMediaPlayer");
        return player;
    }

    std::optional<MediaPlayer::AssetKeys> load(MediaPlayer& player, const QUrl& url)
    {
        std::optional<MediaPlayer::AssetKeys> keys;
        player.loadAsset(url, [&](const MediaPlayer::AssetKeys& answer) { keys = answer; });
        waitUntil([&] { return keys.has_value(); }, 15000);
        return keys;
    }

    const corvex::Scoped<MediaPlayerFactory> factory{nullptr};
};

class SampleMediaTest : public QtMediaPlayerTest, public ::testing::WithParamInterface<const char*> {};

// The sample video of the news and the HLS stream of the live channels, both made at build time.
TEST_P(SampleMediaTest, LoadsPlayableAndItsItemBecomesReady)
{
    const QString path = QString::fromLatin1(GetParam());
    if (!QFile::exists(StandInServer::sampleMediaDir() + path.mid(QString::fromLatin1(StandInServer::kMediaPath).size())))
        GTEST_SKIP() << "no sample media (ffmpeg missing at build time)";
    const auto made = makePlayer();
    ASSERT_NE(made, nullptr);
    MediaPlayer& player = *made;
    const QUrl url(server.baseUrl() + path);
    const auto keys = load(player, url);
    ASSERT_TRUE(keys.has_value());
    ASSERT_TRUE(keys->loaded) << qPrintable(keys->error);
    EXPECT_TRUE(keys->playable);
    std::optional<MediaPlayer::ItemStatus> status;
    QObject::connect(&player, &MediaPlayer::itemStatusChanged, &player,
                     [&](MediaPlayer::ItemStatus s, const QString&) { status = s; });
    player.replaceCurrentItem(url);
    ASSERT_TRUE(waitUntil([&] { return status.has_value(); }, 10000));
    EXPECT_EQ(*status, MediaPlayer::ItemStatus::ReadyToPlay);
    player.replaceCurrentItem(QUrl());
    EXPECT_TRUE(player.currentItem().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Media, SampleMediaTest, ::testing::Values(StandInServer::kSampleVideo, StandInServer::kLiveStream),
                         [](const auto& info) { return std::string(info.index == 0 ? "Video" : "LiveStream"); });

TEST_F(QtMediaPlayerTest, AnAddressThatIsNoVideoFailsToLoad)
{
    const auto made = makePlayer();
    ASSERT_NE(made, nullptr);
    MediaPlayer& player = *made;
    const auto keys = load(player, QUrl(server.baseUrl() + QStringLiteral("/static/news/missing.mp4")));
    ASSERT_TRUE(keys.has_value());
    EXPECT_FALSE(keys->loaded && keys->playable);
}

} // namespace
