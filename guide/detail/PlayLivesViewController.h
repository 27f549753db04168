#pragma once

#include "guide/detail/PlaybackLayerView.h"
#include "platform/core/Scheduler.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

// The live-stream player laid over the top of the live programme page: it loads the channel's
// stream address, starts playing as soon as the stream is ready, and shows an overlay of
// controls (play and pause, sound on and off, full screen) that fades out 5 s after the last
// use and comes back with a tap. After the stream played to its end, play first asks the
// address again (HEAD, following redirects) and plays where it leads now. A stream that cannot
// be played (it fails to load or to decode, or shows no picture within kFirstPictureTimeout of
// starting) leaves the player paused with the play button unmarked and says so on the picture
// ("视频无法播放") until the next stream loads or a picture comes. The player comes from
// MediaPlayerFactory.
class PlayLivesViewController final : public ViewController {
    Q_OBJECT

public:
    using PlayerScreenBlock = std::function<void(Button* sender)>;
    // Why the last stream could not be played.
    struct PlaybackError {
        QString domain;
        int code = 0;
        QString description;
        QString failureReason;
    };

    static constexpr double kHideControlsDelay = 5.0;
    static constexpr double kFadeDuration = 0.4;
    static constexpr double kResolveTimeout = 15.0;
    // A stream that plays without a picture for this long cannot be decoded here.
    static constexpr double kFirstPictureTimeout = 10.0;
    static constexpr auto kCannotPlayText = "视频无法播放";
    static constexpr auto kNoPictureDescription = "No picture came from the stream";
    static constexpr auto kErrorDomain = "StitchedStreamPlayer";
    static constexpr auto kNotPlayableDescription = "Item cannot be played";
    static constexpr auto kNotPlayableReason = "The assets tracks were loaded, but could not be made playable.";
    static constexpr auto kFullScreenImage = "icon_full_screen";
    static constexpr auto kExitFullScreenImage = "icon_exit_full";
    static constexpr auto kPlayImage = "icon_player_play";
    static constexpr auto kPauseImage = "icon_player_pause";
    static constexpr auto kSoundImage = "icon_player_sound";
    static constexpr auto kMutedImage = "icon_player_mute";

    explicit PlayLivesViewController(QObject* parent = nullptr);
    ~PlayLivesViewController() override;

    void loadView() override;

    [[nodiscard]] QUrl URL() const { return m_url; }
    // A new address is stored and loaded; the current one again does nothing.
    void setURL(const QUrl& url);
    void startPlayVideo();
    void pausePlayVideos();
    // Releases the stream (when the detail closes).
    void stopPlayVideos();
    void clickPlayerFullScreen(PlayerScreenBlock block) { m_screenBlock = std::move(block); }
    void playerScreenState(bool fullScreen);
    void startHideToolViewTimer();

    // The actions of the controls.
    void playerControl();
    void soundControl();
    void playerFullScreenClick();
    // A tap on the player: shows or hides the controls.
    void toggleShowHideToolView();
    void hideToolView();

    [[nodiscard]] MediaPlayer* player() const { return m_player; }
    [[nodiscard]] PlaybackLayerView* mPlaybackView() const { return m_playbackView; }
    [[nodiscard]] View* playerControlView() const { return m_controlView; }
    [[nodiscard]] Button* btnPlayControl() const { return m_playButton; }
    [[nodiscard]] Button* btnSoundControl() const { return m_soundButton; }
    [[nodiscard]] Button* btnPlayerScreenControl() const { return m_screenButton; }
    // The message over the picture when the stream cannot be played (hidden otherwise).
    [[nodiscard]] Label* playbackMessageLabel() const { return m_messageLabel; }
    [[nodiscard]] bool seekToZeroBeforePlay() const { return m_seekToZeroBeforePlay; }
    [[nodiscard]] bool isHideTimerRunning() const;
    [[nodiscard]] const std::optional<PlaybackError>& lastError() const { return m_lastError; }

private:
    void buildControls();
    void layoutPlayer();
    void loadAsset(const QUrl& url);
    void prepareToPlay(const MediaPlayer::AssetKeys& keys);
    void observe(MediaPlayer* player);
    void playerItemDidReachEnd();
    void assetFailedToPrepareForPlayback(const PlaybackError& error);
    void resolvedRedirectURL();
    void fadeControls(qreal alpha, std::function<void()> done);
    void watchForFirstPicture();
    void stopWatchingForPicture();
    void showCannotPlay(bool shown);

    QPointer<MediaPlayer> m_player;
    QPointer<PlaybackLayerView> m_playbackView;
    QPointer<View> m_controlView;
    QPointer<Button> m_playButton;
    QPointer<Button> m_soundButton;
    QPointer<Button> m_screenButton;
    QPointer<Label> m_messageLabel;
    PlayerScreenBlock m_screenBlock;
    QUrl m_url;
    Scheduler::TaskId m_hideTimer = 0;
    Scheduler::TaskId m_pictureWatch = 0;
    std::optional<PlaybackError> m_lastError;
    bool m_seekToZeroBeforePlay = false;
    int m_loadGeneration = 0;
};
