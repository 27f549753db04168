/*
 * Plays a live stream in a view that holds a picture layer, a "cannot play" message and a fading
 * bar of play, sound and full-screen buttons. setURL feeds loadAsset, which creates the
 * MediaPlayer on first use, asks it to load the address and, tagged with m_loadGeneration, passes
 * the answer to prepareToPlay. The player's signals then attach the picture, start playback and
 * watch for a first frame within kFirstPictureTimeout. Every failure goes through
 * assetFailedToPrepareForPlayback, which pauses, unmarks the play button and shows the message.
 * After the stream ends, the next tap on play resolves the address's redirect and loads it again,
 * and stopPlayVideos discards the player. Two Scheduler tasks are held as ids, m_hideTimer and
 * m_pictureWatch, and each is cancelled before it is replaced.
 */
#include "guide/detail/PlayLivesViewController.h"

#include "guide/detail/PlaybackLayerView.h"
#include "platform/core/StringTable.h"
#include "platform/media/MediaPlayerFactory.h"
#include "platform/net/HeadRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace {

constexpr qreal kControlsHeight = 40;
constexpr qreal kButtonSize = 40;
constexpr qreal kButtonGap = 4;
const QColor kControlsBackground(0, 0, 0, 140);
constexpr qreal kMessageFontSize = 14;

// The root view: lays the picture and the controls out whenever its size changes.
class PlayerRootView final : public View {
public:
    explicit PlayerRootView(std::function<void()> layout)
        : m_layout(std::move(layout))
    {
    }
    // Called by the view system on each layout pass, so the controls follow every size change.
    void layoutSubviews() override
    {
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

// A square button whose Selected image shows its other state.
Button* controlButton(const QString& name, const char* image, const char* selectedImage)
{
    auto* button = new Button(QRectF(0, 0, kButtonSize, kButtonSize));
    button->setName(name);
    button->setImage(ImageView::imageNamed(QString::fromLatin1(image)), ControlState::Normal);
    button->setImage(ImageView::imageNamed(QString::fromLatin1(selectedImage)), ControlState::Selected);
    return button;
}

} // namespace

PlayLivesViewController::PlayLivesViewController(QObject* parent)
    : ViewController(parent)
{
}

PlayLivesViewController::~PlayLivesViewController()
{
    // Pending tasks are cancelled so none runs after the controller is gone.
    if (m_hideTimer)
        Scheduler::instance().cancel(m_hideTimer);
    if (m_pictureWatch)
        Scheduler::instance().cancel(m_pictureWatch);
    if (m_player) {
        // Disconnected first so the player's signals no longer reach this controller while it is
        // torn down.
        m_player->disconnect(this);
        m_player->cancelLoading();
        delete m_player;
    }
}

void PlayLivesViewController::loadView()
{
    auto* root = new PlayerRootView([this] { layoutPlayer(); });
    root->setName(QStringLiteral("PlayLivesViewController"));
    root->setBackgroundColor(Qt::black);
    root->setClipsToBounds(true);
    setView(root);
    m_playbackView = new PlaybackLayerView();
    root->addSubview(m_playbackView);
    m_messageLabel = new Label();
    m_messageLabel->setName(QStringLiteral("playbackMessageLabel"));
    m_messageLabel->setFont(systemFont(kMessageFontSize));
    m_messageLabel->setTextColor(Qt::white);
    m_messageLabel->setTextAlignment(Qt::AlignCenter);
    m_messageLabel->setText(localizedString(kCannotPlayText));
    m_messageLabel->setHidden(true);
    root->addSubview(m_messageLabel);
    buildControls();
    // Only a finished tap toggles the controls; earlier gesture states are ignored.
    root->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer* tap) {
        if (tap->state() == GestureRecognizer::State::Ended)
            toggleShowHideToolView();
    }));
    // Lays out once now, as the view may already have its size before any later layout pass.
    layoutPlayer();
}

void PlayLivesViewController::buildControls()
{
    m_controlView = new View();
    m_controlView->setName(QStringLiteral("playerControlView"));
    m_controlView->setBackgroundColor(kControlsBackground);
    // Selected while the stream plays: the picture then offers to pause.
    m_playButton = controlButton(QStringLiteral("btnPlayControl"), kPlayImage, kPauseImage);
    m_playButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { playerControl(); });
    // Selected while muted.
    m_soundButton = controlButton(QStringLiteral("btnSoundControl"), kSoundImage, kMutedImage);
    m_soundButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { soundControl(); });
    m_screenButton = controlButton(QStringLiteral("btnPlayerScreenControl"), kFullScreenImage, kFullScreenImage);
    m_screenButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { playerFullScreenClick(); });
    m_controlView->addSubview(m_playButton);
    m_controlView->addSubview(m_soundButton);
    m_controlView->addSubview(m_screenButton);
    view()->addSubview(m_controlView);
}

void PlayLivesViewController::layoutPlayer()
{
    // Layout can be requested before loadView has built the controls; until then there is nothing
    // to place.
    if (!isViewLoaded() || !m_controlView)
        return;
    const QRectF bounds = view()->bounds();
    m_playbackView->setFrame(bounds);
    // The message fills the area above the bar, clamped at zero height when the view is shorter
    // than the bar.
    m_messageLabel->setFrame(QRectF(0, 0, bounds.width(), std::max<qreal>(0, bounds.height() - kControlsHeight)));
    m_controlView->setFrame(QRectF(0, bounds.height() - kControlsHeight, bounds.width(), kControlsHeight));
    // On a 375-wide view the play button sits at x 4, sound at 48 and full screen at 375 − 4 − 40
    // = 331.
    m_playButton->setFrame(QRectF(kButtonGap, 0, kButtonSize, kButtonSize));
    m_soundButton->setFrame(QRectF(kButtonGap * 2 + kButtonSize, 0, kButtonSize, kButtonSize));
    m_screenButton->setFrame(QRectF(bounds.width() - kButtonGap - kButtonSize, 0, kButtonSize, kButtonSize));
}

void PlayLivesViewController::setURL(const QUrl& url)
{
    // The same address is ignored, so repeated calls do not reload; stopPlayVideos clears m_url so
    // that the next call loads again.
    if (url == m_url)
        return;
    m_url = url;
    loadAsset(url);
}

void PlayLivesViewController::startPlayVideo()
{
    setURL(m_url);
    // Forces the view to load so the buttons exist before they are touched.
    view();
    if (m_player)
        m_player->play();
    m_playButton->setSelected(true);
}

void PlayLivesViewController::pausePlayVideos()
{
    view();
    if (m_player)
        m_player->pause();
    m_playButton->setSelected(false);
}

void PlayLivesViewController::loadAsset(const QUrl& url)
{
    view();
    // An empty address starts nothing and leaves the message as it was.
    if (url.isEmpty())
        return;
    // A new try: what failed before says nothing about this stream.
    showCannotPlay(false);
    stopWatchingForPicture();
    if (!m_player) {
        // The loader of the first stream becomes the player once a stream is playable.
        m_player = MediaPlayerFactory::seam().get()->make();
        // A factory that yields no player is reported as an unplayable stream.
        if (!m_player) {
            assetFailedToPrepareForPlayback(PlaybackError{QString::fromLatin1(kErrorDomain), 0,
                                                          QString::fromLatin1(kNotPlayableDescription), QString()});
            return;
        }
        m_player->setParent(this);
        observe(m_player);
    }
    // Any answer still pending from an earlier load now carries a stale generation and is dropped.
    const int generation = ++m_loadGeneration;
    QPointer<PlayLivesViewController> self(this);
    m_player->loadAsset(url, [self, generation](const MediaPlayer::AssetKeys& keys) {
        // A newer address replaced this one meanwhile: its answer is for nobody.
        if (self && generation == self->m_loadGeneration)
            self->prepareToPlay(keys);
    });
}

void PlayLivesViewController::prepareToPlay(const MediaPlayer::AssetKeys& keys)
{
    // A load that did not finish reports the player's own error text.
    if (!keys.loaded) {
        assetFailedToPrepareForPlayback(PlaybackError{QString::fromLatin1(kErrorDomain), 0, keys.error, QString()});
        return;
    }
    if (!keys.playable) {
        assetFailedToPrepareForPlayback(PlaybackError{QString::fromLatin1(kErrorDomain), 0,
                                                      QString::fromLatin1(kNotPlayableDescription),
                                                      QString::fromLatin1(kNotPlayableReason)});
        return;
    }
    // The end-of-stream flag is cleared, so the play button resumes normally again.
    m_seekToZeroBeforePlay = false;
    // A new item even for the same address: after the end the stream starts again.
    m_player->replaceCurrentItem(keys.url);
    // The controls start their countdown to fade once a playable item is set.
    startHideToolViewTimer();
}

void PlayLivesViewController::observe(MediaPlayer* player)
{
    connect(player, &MediaPlayer::itemStatusChanged, this, [this](MediaPlayer::ItemStatus status, const QString& error) {
        if (status == MediaPlayer::ItemStatus::Failed)
            assetFailedToPrepareForPlayback(PlaybackError{QString::fromLatin1(kErrorDomain), 0, error, QString()});
    });
    connect(player, &MediaPlayer::currentItemChanged, this, [this](const QUrl& item) {
        // An empty item starts nothing.
        if (item.isEmpty() || !m_player)
            return;
        m_playbackView->setPlayer(m_player);
        m_player->play();
        m_playButton->setSelected(true);
        watchForFirstPicture();
    });
    connect(player, &MediaPlayer::frameChanged, this, [this] {
        // The first real frame ends the watch for a picture and hides any message.
        if (!m_player || m_player->currentFrame().isNull())
            return;
        stopWatchingForPicture();
        showCannotPlay(false);
    });
    connect(player, &MediaPlayer::didPlayToEnd, this, &PlayLivesViewController::playerItemDidReachEnd);
}

void PlayLivesViewController::playerItemDidReachEnd()
{
    // The flag makes the next play tap resolve the address and load it again instead of resuming.
    m_seekToZeroBeforePlay = true;
    // Unmarked, so that the next tap on play asks for the stream again at once.
    m_playButton->setSelected(false);
}

void PlayLivesViewController::assetFailedToPrepareForPlayback(const PlaybackError& error)
{
    m_lastError = error;
    stopWatchingForPicture();
    if (m_player)
        m_player->pause();
    m_playButton->setSelected(false);
    showCannotPlay(true);
}

void PlayLivesViewController::watchForFirstPicture()
{
    stopWatchingForPicture();
    // A frame already on screen needs no watch.
    if (m_player && !m_player->currentFrame().isNull())
        return;
    QPointer<PlayLivesViewController> self(this);
    m_pictureWatch = Scheduler::instance().after(kFirstPictureTimeout, [self] {
        if (!self)
            return;
        // The id is cleared before the check so that a later stopWatchingForPicture does not
        // cancel a task that has already run.
        self->m_pictureWatch = 0;
        // A stream that plays but shows nothing would otherwise stay a black box.
        if (self->m_player && self->m_player->currentFrame().isNull())
            self->assetFailedToPrepareForPlayback(PlaybackError{QString::fromLatin1(kErrorDomain), 0,
                                                                QString::fromLatin1(kNoPictureDescription), QString()});
    });
}

void PlayLivesViewController::stopWatchingForPicture()
{
    if (m_pictureWatch)
        Scheduler::instance().cancel(m_pictureWatch);
    m_pictureWatch = 0;
}

void PlayLivesViewController::showCannotPlay(bool shown)
{
    if (!m_messageLabel)
        return;
    m_messageLabel->setHidden(!shown);
}

void PlayLivesViewController::playerControl()
{
    // The button's selected state decides between pause and play.
    if (m_playButton->isSelected()) {
        m_playButton->setSelected(false);
        if (m_player)
            m_player->pause();
    } else {
        m_playButton->setSelected(true);
        if (m_seekToZeroBeforePlay)
            resolvedRedirectURL();
        else if (m_player)
            m_player->play();
    }
    startHideToolViewTimer();
}

void PlayLivesViewController::resolvedRedirectURL()
{
    // Without an address there is nothing to resolve, so the button is unmarked.
    if (m_url.isEmpty()) {
        m_playButton->setSelected(false);
        return;
    }
    QPointer<PlayLivesViewController> self(this);
    HeadRequest::resolve(m_url, kResolveTimeout, this, [self](const std::optional<QUrl>& finalUrl) {
        if (!self)
            return;
        if (!finalUrl) {
            // No answer: the address stays, and the button shows that nothing plays.
            self->m_playButton->setSelected(false);
            return;
        }
        // Stored directly rather than through setURL, whose equality check would skip reloading
        // the same address.
        self->m_url = *finalUrl;
        self->loadAsset(*finalUrl);
    });
}

void PlayLivesViewController::soundControl()
{
    // Flips the current state: a button that is not selected mutes, and a selected one unmutes.
    const bool muted = !m_soundButton->isSelected();
    if (m_player)
        m_player->setMuted(muted);
    m_soundButton->setSelected(muted);
    startHideToolViewTimer();
}

void PlayLivesViewController::playerFullScreenClick()
{
    // Full screen is left to the owner's block, which receives the button.
    if (m_screenBlock)
        m_screenBlock(m_screenButton);
}

void PlayLivesViewController::playerScreenState(bool fullScreen)
{
    view();
    // Both states get the same image, so the button's selected state does not change its icon.
    const QPixmap image = ImageView::imageNamed(QString::fromLatin1(fullScreen ? kExitFullScreenImage : kFullScreenImage));
    m_screenButton->setImage(image, ControlState::Normal);
    m_screenButton->setImage(image, ControlState::Selected);
}

void PlayLivesViewController::stopPlayVideos()
{
    view();
    stopWatchingForPicture();
    // Paused and cut off before the item is emptied, so the empty item reaches no handler here.
    if (m_player) {
        m_player->pause();
        m_player->cancelLoading();
        m_player->disconnect(this);
        m_player->replaceCurrentItem(QUrl());
        m_playbackView->setPlayer(nullptr);
        m_player->deleteLater();
        m_player = nullptr;
        // Bumped so that a load answer still on its way for the discarded player is dropped.
        ++m_loadGeneration;
    }
    // The next address, even the same one, loads afresh into a new player.
    m_url = QUrl();
    m_playButton->setSelected(true);
}

bool PlayLivesViewController::isHideTimerRunning() const
{
    // A non-zero id alone does not show the task is pending, so the scheduler is asked too.
    return m_hideTimer && Scheduler::instance().isScheduled(m_hideTimer);
}

void PlayLivesViewController::startHideToolViewTimer()
{
    if (m_hideTimer)
        Scheduler::instance().cancel(m_hideTimer);
    QPointer<PlayLivesViewController> self(this);
    // Each call restarts the countdown, so every interaction keeps the controls up for the full
    // delay.
    m_hideTimer = Scheduler::instance().after(kHideControlsDelay, [self] {
        if (self)
            self->hideToolView();
    });
}

void PlayLivesViewController::fadeControls(qreal alpha, std::function<void()> done)
{
    // Taps are blocked during the fade so that a second tap cannot start an opposite fade midway.
    view()->setUserInteractionEnabled(false);
    // The bar must be visible before fading in, or the alpha change would not show.
    if (alpha > 0)
        m_controlView->setHidden(false);
    QPointer<PlayLivesViewController> self(this);
    View::animate(kFadeDuration, [this, alpha] { m_controlView->setAlpha(alpha); }, [self, alpha, done](bool) {
        if (!self)
            return;
        self->view()->setUserInteractionEnabled(true);
        // Faded-out controls take no taps: a tap there reaches the player and brings them back.
        self->m_controlView->setHidden(alpha <= 0);
        if (done)
            done();
    });
}

void PlayLivesViewController::toggleShowHideToolView()
{
    // Visibility is judged by alpha, which the fade leaves at 0 or 1.
    const bool showing = m_controlView->alpha() > 0;
    QPointer<PlayLivesViewController> self(this);
    // Fading in restarts the countdown once the fade has finished; fading out does not.
    fadeControls(showing ? 0.0 : 1.0, [self, showing] {
        if (self && !showing)
            self->startHideToolViewTimer();
    });
    // Hiding by tap cancels any pending hide, so it cannot fade the controls again later.
    if (showing && m_hideTimer) {
        Scheduler::instance().cancel(m_hideTimer);
        m_hideTimer = 0;
    }
}

void PlayLivesViewController::hideToolView()
{
    // The timer's own task lands here too, so its id is dropped before the fade.
    if (m_hideTimer) {
        Scheduler::instance().cancel(m_hideTimer);
        m_hideTimer = 0;
    }
    fadeControls(0.0, {});
}
