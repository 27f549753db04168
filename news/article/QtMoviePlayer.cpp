/*
 * Adapts a MediaPlayer from the MediaPlayerFactory seam to the MoviePlayer interface. The stream
 * player's signals drive a lazily made MovieFrameView, with frames and the paused mark, and become
 * playbackDidFinish and playbackStateDidChange. play() loads the content address on demand and, if
 * the address is not ready yet, sets a flag so that itemStatusChanged starts playback later.
 * stop() drops the current item, so the next play reloads from the start.
 */
#include "news/article/QtMoviePlayer.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPlayerFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QMetaObject>
#include <QPainter>

// Shows the latest frame, fitted, on black; a small play mark while paused.
class MovieFrameView final : public View {
public:
    using View::View;

    void setFrameImage(const QImage& image)
    {
        m_image = image;
        update();
    }
    void setPaused(bool paused)
    {
        m_paused = paused;
        update();
    }
    void setShowsControls(bool shows)
    {
        m_controls = shows;
        update();
    }
    void setFillMode(ContentMode mode)
    {
        m_mode = mode;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Uses the view's own background when it has any opacity; otherwise black.
        painter.fillRect(paintedBounds(), backgroundColor().alpha() > 0 ? backgroundColor() : QColor(Qt::black));
        if (!m_image.isNull())
            ImageView::drawImage(painter, bounds(), QPixmap::fromImage(m_image), m_mode);
        // A right-pointing triangle 28 units tall, drawn around the centre, only when controls are
        // shown and playback is paused.
        if (m_controls && m_paused) {
            const QPointF c = bounds().center();
            const QPointF mark[] = {c + QPointF(-10, -14), c + QPointF(-10, 14), c + QPointF(16, 0)};
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 200));
            painter.drawPolygon(mark, 3);
        }
    }

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleAspectFit;
    bool m_paused = true;
    bool m_controls = true;
};

QtMoviePlayer::QtMoviePlayer(QObject* parent)
    : MoviePlayer(parent)
    , m_player(MediaPlayerFactory::seam().get()->make())
{
    // With no stream player, no signals are connected, and play() reports an error instead.
    if (!m_player)
        return;
    m_player->setParent(this);
    connect(m_player, &MediaPlayer::frameChanged, this, [this] {
        if (m_view)
            m_view->setFrameImage(m_player->currentFrame());
    });
    connect(m_player, &MediaPlayer::rateChanged, this, [this](double rate) {
        // A rate of 0 shows the play mark; any other rate hides it.
        if (m_view)
            m_view->setPaused(rate == 0);
        emit playbackStateDidChange();
    });
    connect(m_player, &MediaPlayer::itemStatusChanged, this, [this](MediaPlayer::ItemStatus status, const QString&) {
        // A ready item starts only when autoplay is set or a play() call has waited for loading.
        if (status == MediaPlayer::ItemStatus::Failed)
            emit playbackDidFinish(FinishReason::Error);
        else if (status == MediaPlayer::ItemStatus::ReadyToPlay && (m_autoplay || m_playWhenLoaded))
            m_player->play();
    });
    connect(m_player, &MediaPlayer::didPlayToEnd, this, [this] { emit playbackDidFinish(FinishReason::Ended); });
}

QtMoviePlayer::~QtMoviePlayer()
{
    // Drops the stream before the player, which is a child of this object, is destroyed with it.
    if (m_player)
        m_player->replaceCurrentItem(QUrl());
    // A view placed in a superview belongs to that superview. The QPointer is null if the view is
    // already gone.
    if (m_view && !m_view->superview())
        delete m_view;
}

View* QtMoviePlayer::view()
{
    if (!m_view) {
        m_view = new MovieFrameView();
        // The first call applies the current scaling and style; later changes reach the view
        // through the setters.
        m_view->setFillMode(m_scaling == ScalingMode::AspectFill ? ContentMode::ScaleAspectFill : ContentMode::ScaleAspectFit);
        m_view->setShowsControls(m_style != ControlStyle::None);
        auto* tap = new TapGestureRecognizer([this](GestureRecognizer*) {
            // The style is checked at tap time, so a later switch to None disables the tap.
            if (m_style != ControlStyle::None)
                togglePlayback();
        });
        m_view->addGestureRecognizer(tap);
    }
    return m_view;
}

void QtMoviePlayer::togglePlayback()
{
    if (isPlaying())
        m_player->pause();
    else
        play();
}

void QtMoviePlayer::setContentUrl(const QUrl& url)
{
    m_url = url;
}

void QtMoviePlayer::prepareToPlay()
{
    // The item is replaced only when the address differs. After stop() the item is empty, so the
    // address loads again from its start.
    if (m_player && m_player->currentItem() != m_url)
        m_player->replaceCurrentItem(m_url);
}

void QtMoviePlayer::play()
{
    if (!m_player) {
        finishWithError();
        return;
    }
    prepareToPlay();
    // If the item is not ready yet, the flag lets the itemStatusChanged handler start playback
    // once it is.
    if (m_player->itemStatus() == MediaPlayer::ItemStatus::ReadyToPlay)
        m_player->play();
    else
        m_playWhenLoaded = true;
}

// Answered on the next turn, as a failed load is.
void QtMoviePlayer::finishWithError()
{
    // Queued, so the signal arrives after play() returns.
    QMetaObject::invokeMethod(this, [this] { emit playbackDidFinish(FinishReason::Error); }, Qt::QueuedConnection);
}

// The stream is let go, as a stopped player's is; the next play opens it again from its start.
void QtMoviePlayer::stop()
{
    m_playWhenLoaded = false;
    // With nothing loaded, stop changes nothing and emits no signal.
    if (!m_player || m_player->currentItem().isEmpty())
        return;
    const bool wasPlaying = isPlaying();
    m_player->replaceCurrentItem(QUrl());
    if (m_view)
        m_view->setPaused(true);
    // The state signal fires only when playback actually stopped.
    if (wasPlaying)
        emit playbackStateDidChange();
}

// A desktop window has no separate full-screen player: the flag is kept for the caller.
void QtMoviePlayer::setFullscreen(bool fullscreen, bool)
{
    // willEnterFullscreen fires only on the change from false to true. The animated flag is
    // ignored.
    if (fullscreen && !m_fullscreen)
        emit willEnterFullscreen();
    m_fullscreen = fullscreen;
}

void QtMoviePlayer::setControlStyle(ControlStyle style)
{
    m_style = style;
    if (m_view)
        m_view->setShowsControls(style != ControlStyle::None);
}

void QtMoviePlayer::setScalingMode(ScalingMode mode)
{
    m_scaling = mode;
    if (m_view)
        m_view->setFillMode(mode == ScalingMode::AspectFill ? ContentMode::ScaleAspectFill : ContentMode::ScaleAspectFit);
}

int QtMoviePlayer::loadState() const
{
    // Returns 0 with no player, no item, or a failed item; for example, a loading or playing
    // address gives 1.
    if (!m_player || m_player->currentItem().isEmpty() || m_player->itemStatus() == MediaPlayer::ItemStatus::Failed)
        return kLoadStateUnknown;
    return 1;
}

bool QtMoviePlayer::isPlaying() const
{
    // A rate of 0 counts as paused, and only a positive rate counts as playing.
    return m_player && m_player->rate() > 0;
}
