#include "platform/core/Scoped.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPlayerFactory.h"
#include "server/StandInServer.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace {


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
        corvex::test::waitWithProgress([&] { return keys.has_value(); });
        return keys;
    }

    const corvex::Scoped<MediaPlayerFactory> factory{nullptr};
};

// How many of the picture's pixels, on a coarse grid, are not black: a decoded test pattern
// has colour almost everywhere, a frame the decoder could not fill has none.
int colouredSamples(const QImage& picture)
{
    constexpr int kGrid = 8;
    constexpr int kDark = 24;
    int coloured = 0;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            const QColor c = picture.pixelColor(picture.width() * (2 * x + 1) / (2 * kGrid),
                                                picture.height() * (2 * y + 1) / (2 * kGrid));
            coloured += std::max({c.red(), c.green(), c.blue()}) > kDark;
        }
    }
    return coloured;
}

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
    ASSERT_TRUE(corvex::test::waitWithProgress([&] { return status.has_value(); }));
    EXPECT_EQ(*status, MediaPlayer::ItemStatus::ReadyToPlay);
    player.replaceCurrentItem(QUrl());
    EXPECT_TRUE(player.currentItem().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Media, SampleMediaTest, ::testing::Values(StandInServer::kSampleVideo, StandInServer::kLiveStream),
                         [](const auto& info) { return std::string(info.index == 0 ? "Video" : "LiveStream"); });

// The live channels' stream, played as the live player plays it, shows its test pattern.
TEST_F(QtMediaPlayerTest, TheLiveStreamShowsAPicture)
{
    const QString path = QString::fromLatin1(StandInServer::kLiveStream);
    if (!QFile::exists(StandInServer::sampleMediaDir() + path.mid(QString::fromLatin1(StandInServer::kMediaPath).size())))
        GTEST_SKIP() << "no sample stream (ffmpeg missing at build time)";
    const auto made = makePlayer();
    ASSERT_NE(made, nullptr);
    MediaPlayer& player = *made;
    const QUrl url(server.baseUrl() + QStringLiteral("/live/cctv1.m3u8"));
    const auto keys = load(player, url);
    ASSERT_TRUE(keys.has_value());
    ASSERT_TRUE(keys->loaded && keys->playable) << qPrintable(keys->error);
    player.replaceCurrentItem(keys->url);
    player.play();
    ASSERT_TRUE(corvex::test::waitWhileFetching(server, [&] { return !player.currentFrame().isNull(); }))
        << "no picture while the stream was fetched";
    const QImage picture = player.currentFrame();
    EXPECT_GE(picture.width(), 320);
    EXPECT_GT(colouredSamples(picture), 32) << "the picture is black";
    player.replaceCurrentItem(QUrl());
}

// A frame of one colour, as the backend hands them over.
QVideoFrame plainFrame(const QColor& colour)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(32, 18), QVideoFrameFormat::Format_RGBA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < frame.height(); ++y) {
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < frame.width(); ++x) {
            line[4 * x] = uchar(colour.red());
            line[4 * x + 1] = uchar(colour.green());
            line[4 * x + 2] = uchar(colour.blue());
            line[4 * x + 3] = 255;
        }
    }
    frame.unmap();
    return frame;
}

// The backend decodes on its own thread and hands frames over as fast as it makes them; a main
// thread that falls behind (a loaded machine, a clock that makes the backend hurry) must take
// the newest frame once, not convert every frame that came meanwhile while their memory piles
// up in its queue.
TEST_F(QtMediaPlayerTest, FramesThatComeWhileTheMainThreadIsBusyAreTakenOnceAsTheNewest)
{
    const auto made = makePlayer();
    ASSERT_NE(made, nullptr);
    auto* sink = made->findChild<QVideoSink*>();
    ASSERT_NE(sink, nullptr);
    int changes = 0;
    QObject::connect(made.get(), &MediaPlayer::frameChanged, made.get(), [&] { ++changes; });

    constexpr int kFrames = 300;
    std::thread backend([sink] {
        for (int i = 0; i < kFrames - 1; ++i)
            sink->setVideoFrame(plainFrame(QColor(i % 200, 0, 0)));
        sink->setVideoFrame(plainFrame(Qt::blue));
    });
    backend.join(); // the main thread took nothing meanwhile
    corvex::test::processEvents(50);

    EXPECT_EQ(changes, 1) << "each frame that came while the main thread was busy was taken";
    ASSERT_FALSE(made->currentFrame().isNull());
    EXPECT_EQ(made->currentFrame().pixelColor(4, 4), QColor(Qt::blue)) << "not the newest frame";
}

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
