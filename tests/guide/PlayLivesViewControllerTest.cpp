#include "guide/detail/PlayLivesViewController.h"
#include "guide/detail/PlaybackLayerView.h"
#include "platform/core/Scoped.h"
#include "platform/media/MediaPlayerFactory.h"
#include "platform/media/ScriptedMediaPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "server/StandInServer.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/StandInTest.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

// Size of the player view in points. It sets the controller view's frame and also picks the pixels
// the screenshots sample.
constexpr qreal kPlayerWidth = 375;
constexpr qreal kPlayerHeight = 211;

// The player over the top of a plain page, its stream player scripted; the stand-in answers
// the stream addresses.
class PlayLivesTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(server.start());
        // The factory is held through a unique_ptr so that TearDown can end it at a chosen point:
        // after the page has been detached and events processed, and before the server stops.
        m_factory = std::make_unique<corvex::Scoped<MediaPlayerFactory>>(std::make_shared<MediaPlayerFactory>([this] {
            auto* player = new ScriptedMediaPlayer();
            // Every player the controller asks for is appended here, so player() gives the newest
            // one and players.size() counts how many the controller created.
            players.append(player);
            return player;
        }));
        auto* page = new ViewController();
        window()->setRootViewController(page);
        controller = new PlayLivesViewController(page);
        page->addChildViewController(controller);
        controller->view()->setFrame(QRectF(0, 0, kPlayerWidth, kPlayerHeight));
        page->view()->addSubview(controller->view());
        // Events run once before each test so the page and the player view are set up before the
        // first call.
        corvex::test::processEvents();
    }

    void TearDown() override
    {
        // Teardown order: the page is removed and its events handled first, then the factory goes,
        // then the server stops, and the base class runs last.
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
        m_factory.reset();
        server.stop();
        ScreenTest::TearDown();
    }

    // With the default name the result is baseUrl + "/live/cctv1.m3u8". Other names only change
    // the last path segment.
    [[nodiscard]] QUrl stream(const QString& name = QStringLiteral("cctv1.m3u8")) const
    {
        return QUrl(server.baseUrl() + QStringLiteral("/live/") + name);
    }
    // Returns null when no player has been made yet, and also when the newest one has been
    // deleted, because the list holds QPointers.
    [[nodiscard]] ScriptedMediaPlayer* player() const { return players.isEmpty() ? nullptr : players.last().data(); }

    // Loads the stream and lets it become ready and start.
    void playReadyStream(const QUrl& url)
    {
        controller->setURL(url);
        ASSERT_TRUE(player());
        // The two flags are the loaded and playable answers, in the same order the failure cases
        // pass them. The ReadyToPlay status that follows is what makes the stream start by itself.
        ASSERT_TRUE(player()->answerLoad(true, true));
        player()->reportStatus(MediaPlayer::ItemStatus::ReadyToPlay);
    }

    [[nodiscard]] int streamHeads() const
    {
        int heads = 0;
        // Counts only requests that start with "HEAD /live/". Each match adds one, because the
        // bool converts to 0 or 1. Other methods and paths are not counted.
        for (const QString& request : server.streamRequests())
            heads += request.startsWith(QLatin1String("HEAD /live/"));
        return heads;
    }

    StandInServer server;
    PlayLivesViewController* controller = nullptr;
    // QPointer lets a test see a player the controller has deleted as null instead of as a
    // dangling pointer.
    QList<QPointer<ScriptedMediaPlayer>> players;

private:
    std::unique_ptr<corvex::Scoped<MediaPlayerFactory>> m_factory;
};

TEST_F(PlayLivesTest, TheSameAddressTwiceLoadsOnceAndANewOneLoadsAgain)
{
    controller->setURL(stream());
    // The same address a second time must not cause a second load, so loads holds a single entry.
    controller->setURL(stream());
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->loads, QList<QUrl>{stream()});
    controller->startPlayVideo(); // the same address again: nothing new to load
    EXPECT_EQ(player()->loads.size(), 1);

    controller->setURL(stream(QStringLiteral("cctv5.m3u8")));
    // A new address reuses the existing player and adds a second load to it.
    EXPECT_EQ(players.size(), 1) << "one player, reused";
    EXPECT_EQ(player()->loads.size(), 2);
}

TEST_F(PlayLivesTest, AReadyStreamPlaysByItselfWithThePlayButtonMarked)
{
    controller->setURL(stream());
    EXPECT_FALSE(controller->btnPlayControl()->isSelected());
    EXPECT_EQ(player()->plays, 0) << "nothing plays before the keys loaded";

    playReadyStream(stream());
    EXPECT_EQ(player()->currentItem(), stream());
    EXPECT_GT(player()->rate(), 0.0);
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    EXPECT_EQ(controller->mPlaybackView()->player(), player());
    EXPECT_FALSE(controller->lastError().has_value());
}

TEST_F(PlayLivesTest, AnAnswerForAnAddressThatWasReplacedIsIgnored)
{
    controller->setURL(stream());
    // The first player is kept so that its answer can arrive after the address has changed.
    auto* scripted = player();
    // The first load is still running when the programme changes.
    controller->setURL(stream(QStringLiteral("cctv5.m3u8")));
    // The late answer is for cctv1, but the player ends up on cctv5 and replaced its item once:
    // the answer for the old address was not played.
    ASSERT_TRUE(scripted->answerLoad(true, true));
    EXPECT_EQ(scripted->currentItem(), stream(QStringLiteral("cctv5.m3u8")));
    EXPECT_EQ(scripted->replacedItems.size(), 1);
}

// One failure to script: name becomes the test's name; loaded and playable are passed to
// answerLoad; itemFails adds a Failed status after the load; description is the error text
// expected on lastError.
struct FailureCase {
    const char* name;
    bool loaded;
    bool playable;
    bool itemFails;
    const char* description;
};

class PlayLivesFailureTest : public PlayLivesTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PlayLivesFailureTest, PausesUnmarksPlayAndSaysTheVideoCannotPlay)
{
    const FailureCase& c = GetParam();
    playReadyStream(stream());
    ASSERT_TRUE(controller->btnPlayControl()->isSelected());
    // The pause count is taken now so that the test checks that the failure itself pauses the
    // player, not some earlier step.
    const int pausesBefore = player()->pauses;

    controller->setURL(stream(QStringLiteral("broken.m3u8")));
    // An unloaded answer carries "tracks failed" as its error text, and loaded answers carry an
    // empty string. Each row's description names the text that ends up on lastError.
    ASSERT_TRUE(player()->answerLoad(c.loaded, c.playable, c.loaded ? QString() : QStringLiteral("tracks failed")));
    if (c.itemFails)
        player()->reportStatus(MediaPlayer::ItemStatus::Failed, QStringLiteral("decoder error"));

    EXPECT_FALSE(controller->btnPlayControl()->isSelected());
    EXPECT_GT(player()->pauses, pausesBefore);
    EXPECT_DOUBLE_EQ(player()->rate(), 0.0);
    ASSERT_TRUE(controller->lastError().has_value());
    // Every failure reports domain StitchedStreamPlayer with code 0. It is shown only through
    // playbackMessageLabel, and no alert controller is presented.
    EXPECT_EQ(controller->lastError()->domain, QStringLiteral("StitchedStreamPlayer"));
    EXPECT_EQ(controller->lastError()->code, 0);
    EXPECT_EQ(controller->lastError()->description, QString::fromLatin1(c.description));
    EXPECT_EQ(window()->rootViewController()->presentedViewController(), nullptr) << "no alert";
    EXPECT_EQ(driver().findByText(QStringLiteral("视频无法播放")), controller->playbackMessageLabel());

    // The next programme's stream is a new try: the message goes until that one fails too.
    controller->setURL(stream(QStringLiteral("cctv5.m3u8")));
    EXPECT_EQ(driver().findByText(QStringLiteral("视频无法播放")), nullptr);
}

// Three rows: the load itself fails; the load works but the item is not playable; the item loads
// and is playable but then reports Failed with "decoder error".
INSTANTIATE_TEST_SUITE_P(Failures, PlayLivesFailureTest,
                         ::testing::Values(FailureCase{"KeyFailedToLoad", false, false, false, "tracks failed"},
                                           FailureCase{"NotPlayable", true, false, false, "Item cannot be played"},
                                           FailureCase{"ItemFailed", true, true, true, "decoder error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stream that loads and plays but whose pictures cannot be decoded: without a word the player
// would stay black with its play glyph for as long as one waits.
struct PictureCase {
    const char* name;
    double frameAfter; // seconds after the start; negative: no picture ever comes
    bool saysCannotPlay;
};

class PlayLivesPictureTest : public PlayLivesTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PlayLivesPictureTest, SaysTheVideoCannotPlayWhenNoPictureComes)
{
    const PictureCase& c = GetParam();
    playReadyStream(stream());
    ASSERT_TRUE(controller->btnPlayControl()->isSelected());
    // A negative frameAfter skips the frame entirely. Otherwise one cyan frame arrives frameAfter
    // seconds after the start.
    if (c.frameAfter >= 0) {
        advance(c.frameAfter);
        QImage frame(64, 36, QImage::Format_RGB32);
        frame.fill(Qt::cyan);
        player()->showFrame(frame);
    }
    // The wait always runs a further timeout plus one second. For PictureJustInTime the frame
    // comes at timeout minus 0.5 s, before the deadline, so no message may follow.
    advance(PlayLivesViewController::kFirstPictureTimeout + 1.0);

    // The four outcomes move together: when the message shows, play is unmarked, the rate is 0 and
    // lastError is set; when it does not, the opposite holds for all four.
    EXPECT_EQ(driver().findByText(QStringLiteral("视频无法播放")) != nullptr, c.saysCannotPlay);
    EXPECT_EQ(controller->btnPlayControl()->isSelected(), !c.saysCannotPlay);
    EXPECT_EQ(player()->rate() > 0, !c.saysCannotPlay);
    EXPECT_EQ(controller->lastError().has_value(), c.saysCannotPlay);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PlayLivesPictureTest,
                         ::testing::Values(PictureCase{"NoPictureEver", -1, true},
                                           PictureCase{"PictureAtOnce", 0, false},
                                           PictureCase{"PictureJustInTime", PlayLivesViewController::kFirstPictureTimeout - 0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayLivesTest, APictureAfterTheMessageTakesItAway)
{
    playReadyStream(stream());
    // No frame ever comes, so the message is up once the timeout has passed. The frame that
    // arrives afterwards has to remove it.
    advance(PlayLivesViewController::kFirstPictureTimeout + 1.0);
    ASSERT_TRUE(driver().findByText(QStringLiteral("视频无法播放")));
    // A screenshot of the player showing the message, saved under that name.
    corvex::test::grabPng(controller->view(), QStringLiteral("PlayLivesViewController-cannot-play"));
    QImage frame(64, 36, QImage::Format_RGB32);
    frame.fill(Qt::cyan);
    player()->showFrame(frame);
    EXPECT_EQ(driver().findByText(QStringLiteral("视频无法播放")), nullptr);
}

TEST_F(PlayLivesTest, ControlsHideFiveSecondsAfterTheLastUseAndATapBringsThemBack)
{
    playReadyStream(stream());
    View* controls = controller->playerControlView();
    // Three seconds in, a tap on the sound button mutes and restarts the hide countdown. 4.5 s
    // later the controls are still fully shown; after another 0.6 s (5.1 s since the tap) they are
    // gone.
    advance(3.0);
    // A use of the controls restarts the five seconds.
    ASSERT_TRUE(driver().tap(controller->btnSoundControl()));
    EXPECT_TRUE(player()->isMuted());
    advance(4.5);
    EXPECT_DOUBLE_EQ(controls->alpha(), 1.0) << "4.5 s after the last use";
    advance(0.6);
    EXPECT_DOUBLE_EQ(controls->alpha(), 0.0);
    // Half a second after hiding, the hide timer has stopped rather than still running.
    advance(0.5);
    EXPECT_FALSE(controller->isHideTimerRunning());

    // Hidden controls take no taps: a tap where the play button was brings the controls back
    // instead of pausing.
    ASSERT_TRUE(driver().tapAt(controller->view(), controller->btnPlayControl()->frame().center()
                                                       + controller->playerControlView()->frame().topLeft()));
    advance(0.5);
    // The tap on hidden controls showed them again without pausing, and it restarted the hide
    // timer, so 5.5 s later they are hidden once more.
    EXPECT_DOUBLE_EQ(controls->alpha(), 1.0);
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    EXPECT_TRUE(controller->isHideTimerRunning());
    advance(5.5);
    EXPECT_DOUBLE_EQ(controls->alpha(), 0.0);
}

TEST_F(PlayLivesTest, PlayAfterTheEndAsksTheStandInOnceAndPlaysWhereTheAddressLeads)
{
    playReadyStream(stream());
    // Reaching the end sets seekToZeroBeforePlay and unmarks the play button.
    player()->reachEnd();
    EXPECT_TRUE(controller->seekToZeroBeforePlay());
    EXPECT_FALSE(controller->btnPlayControl()->isSelected());
    const int playsBefore = player()->plays;

    ASSERT_TRUE(driver().tap(controller->btnPlayControl()));
    ASSERT_TRUE(waitUntil([&] { return player()->loads.size() == 2; }));
    EXPECT_EQ(streamHeads(), 1);
    const QUrl sample(server.baseUrl() + StandInServer::liveStreamPath());
    EXPECT_EQ(controller->URL(), sample);
    EXPECT_EQ(player()->loads.last(), sample);
    EXPECT_EQ(player()->plays, playsBefore) << "nothing plays before the new address loaded";

    ASSERT_TRUE(player()->answerLoad(true, true));
    EXPECT_EQ(player()->currentItem(), sample);
    EXPECT_GT(player()->plays, playsBefore);
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    // Once the new address has loaded and played, the seek-to-zero flag is cleared.
    EXPECT_FALSE(controller->seekToZeroBeforePlay());
}

TEST_F(PlayLivesTest, AHeadWithoutAnswerKeepsTheAddressAndUnmarksPlay)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    // With neverAnswer on the stream switches, the HEAD request is left hanging, so only the
    // resolve timeout can end the wait.
    server.setSwitches(QString::fromLatin1(StandInServer::kStreamSwitches), hold);
    playReadyStream(stream());
    player()->reachEnd();

    ASSERT_TRUE(driver().tap(controller->btnPlayControl()));
    // The play button is marked as soon as it is tapped, while the address is still being
    // resolved.
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    ASSERT_TRUE(waitUntil([&] { return streamHeads() == 1; }));
    // Half a second past kResolveTimeout the controller gives up: it keeps the old address,
    // unmarks play and starts no second load.
    advance(PlayLivesViewController::kResolveTimeout + 0.5);
    EXPECT_EQ(controller->URL(), stream());
    EXPECT_FALSE(controller->btnPlayControl()->isSelected());
    EXPECT_EQ(player()->loads.size(), 1);
}

TEST_F(PlayLivesTest, PlayPauseAndFullScreenButtons)
{
    playReadyStream(stream());
    Button* fullScreenButton = nullptr;
    // The callback stores the button it is called with, so the test can check that the full-screen
    // button passes itself.
    controller->clickPlayerFullScreen([&](Button* sender) { fullScreenButton = sender; });

    ASSERT_TRUE(driver().tap(controller->btnPlayControl()));
    EXPECT_FALSE(controller->btnPlayControl()->isSelected());
    EXPECT_DOUBLE_EQ(player()->rate(), 0.0);
    ASSERT_TRUE(driver().tap(controller->btnPlayControl()));
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    EXPECT_GT(player()->rate(), 0.0);
    EXPECT_EQ(streamHeads(), 0) << "only a play after the end asks the address again";

    ASSERT_TRUE(driver().tap(controller->btnPlayerScreenControl()));
    EXPECT_EQ(fullScreenButton, controller->btnPlayerScreenControl());
    // The normal image is kept so the test can show that the full-screen state changes the glyph
    // and that leaving the state restores it exactly.
    const QImage normal = controller->btnPlayerScreenControl()->currentImage().toImage();
    controller->playerScreenState(true);
    EXPECT_NE(controller->btnPlayerScreenControl()->currentImage().toImage(), normal);
    controller->playerScreenState(false);
    EXPECT_EQ(controller->btnPlayerScreenControl()->currentImage().toImage(), normal);
}

TEST_F(PlayLivesTest, StopReleasesTheStreamAndALaterAddressStartsAFreshPlayer)
{
    playReadyStream(stream());
    QPointer<ScriptedMediaPlayer> first = player();
    // A new address is set just before the stop, so a load is running when stopPlayVideos is
    // called.
    controller->setURL(stream(QStringLiteral("cctv5.m3u8")));
    controller->stopPlayVideos();
    EXPECT_EQ(first->cancels, 1) << "the running load is cancelled";
    EXPECT_TRUE(first->currentItem().isEmpty());
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    // The player is only destroyed once events have run, and then the QPointer reads null.
    corvex::test::processEvents();
    EXPECT_TRUE(first.isNull());

    controller->setURL(stream());
    // A later address makes a second player through the factory.
    ASSERT_EQ(players.size(), 2);
    ASSERT_TRUE(player()->answerLoad(true, true));
    EXPECT_GT(player()->rate(), 0.0) << "the new player is observed: a ready stream starts";
}

TEST_F(PlayLivesTest, ShowsTheStreamWithItsControls)
{
    playReadyStream(stream());
    QImage frame(640, 360, QImage::Format_RGB32);
    QPainter painter(&frame);
    // Seven colour bars of 640/7 = 91 pixels each plus one more, so rounding leaves no gap. For
    // example, bar 6 starts at 6*640/7 = 548 and its 92 pixels reach the edge at 640.
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    for (int i = 0; i < 7; ++i)
        painter.fillRect(QRect(i * 640 / 7, 0, 640 / 7 + 1, 360), bars[i]);
    painter.end();
    player()->showFrame(frame);
    advance(0.5);
    const QImage shot = controller->view()->grab().toImage();
    corvex::test::grabPng(controller->view(), QStringLiteral("PlayLivesViewController"));
    // The picture fills the player and the controls overlay its bottom.
    const QPointF mid(kPlayerWidth / 2, kPlayerHeight / 4);
    // The sample point is at a quarter of the height, above the controls, and is scaled by
    // devicePixelRatio because the grab is taken in device pixels.
    EXPECT_NE(shot.pixelColor(mid.toPoint() * shot.devicePixelRatio()), QColor(Qt::black));
    EXPECT_FALSE(controller->btnPlayControl()->currentImage().isNull());
    EXPECT_FALSE(controller->btnSoundControl()->currentImage().isNull());
    EXPECT_FALSE(controller->btnPlayerScreenControl()->currentImage().isNull());
}

// The player as the app makes it, on Qt Multimedia, playing the stand-in's live stream.
class PlayLivesOnTheMediaBackendTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
        server.stop();
        ScreenTest::TearDown();
    }

    StandInServer server;
};

TEST_F(PlayLivesOnTheMediaBackendTest, TheStandInStreamShowsItsPicture)
{
    // Without the generated sample playlist there is no stream to play, so the test is skipped.
    if (!QFile::exists(StandInServer::sampleMediaDir() + QStringLiteral("/live/index.m3u8")))
        GTEST_SKIP() << "no sample stream (ffmpeg missing at build time)";
    auto* page = new ViewController();
    window()->setRootViewController(page);
    auto* controller = new PlayLivesViewController(page);
    page->addChildViewController(controller);
    controller->view()->setFrame(QRectF(0, 0, kPlayerWidth, kPlayerHeight));
    page->view()->addSubview(controller->view());
    controller->setURL(QUrl(server.baseUrl() + QStringLiteral("/live/cctv1.m3u8")));

    // Waits for the real backend's first decoded frame, for as long as the server is still handing
    // out the stream.
    ASSERT_TRUE(corvex::test::waitWhileFetching(server, [&] {
        return controller->player() && !controller->player()->currentFrame().isNull();
    })) << "no picture while the stream was fetched";
    corvex::test::processEvents();
    const QImage shot = controller->view()->grab().toImage();
    corvex::test::grabPng(controller->view(), QStringLiteral("PlayLivesViewController-stand-in-stream"));
    // The test pattern fills the middle of the player, where a stream that cannot be decoded
    // leaves black.
    const QPoint middle = (QPointF(kPlayerWidth / 2, kPlayerHeight / 3) * shot.devicePixelRatio()).toPoint();
    // The pixel at one third of the height, again scaled to device pixels, must not be black.
    EXPECT_NE(shot.pixelColor(middle), QColor(Qt::black));
    EXPECT_EQ(driver().findByText(QStringLiteral("视频无法播放")), nullptr);
    EXPECT_TRUE(controller->btnPlayControl()->isSelected());
    // The stream is stopped before teardown removes the page.
    controller->stopPlayVideos();
}

} // namespace
