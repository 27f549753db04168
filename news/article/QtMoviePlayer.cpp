#include "news/article/QtMoviePlayer.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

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
        painter.fillRect(rect(), backgroundColor().alpha() > 0 ? backgroundColor() : QColor(Qt::black));
        if (!m_image.isNull())
            ImageView::drawImage(painter, bounds(), QPixmap::fromImage(m_image), m_mode);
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
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
    , m_sink(new QVideoSink(this))
{
    // Without any audio device the FFmpeg backend's audio thread writes to a missing sink and
    // crashes; such a machine plays the picture only.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (m_view)
            m_view->setFrameImage(frame.toImage());
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (m_view)
            m_view->setPaused(state != QMediaPlayer::PlayingState);
        emit playbackStateDidChange();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit playbackDidFinish(FinishReason::Ended);
        else if (status == QMediaPlayer::InvalidMedia)
            emit playbackDidFinish(FinishReason::Error);
        else if (status == QMediaPlayer::LoadedMedia && (m_autoplay || m_playWhenLoaded))
            m_player->play();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError)
            emit playbackDidFinish(FinishReason::Error);
    });
}

QtMoviePlayer::~QtMoviePlayer()
{
    m_player->stop();
    if (m_view && !m_view->superview())
        delete m_view;
}

View* QtMoviePlayer::view()
{
    if (!m_view) {
        m_view = new MovieFrameView();
        m_view->setFillMode(m_scaling == ScalingMode::AspectFill ? ContentMode::ScaleAspectFill : ContentMode::ScaleAspectFit);
        m_view->setShowsControls(m_style != ControlStyle::None);
        auto* tap = new TapGestureRecognizer([this](GestureRecognizer*) {
            if (m_style == ControlStyle::None)
                return;
            if (m_player->playbackState() == QMediaPlayer::PlayingState)
                m_player->pause();
            else
                m_player->play();
        });
        m_view->addGestureRecognizer(tap);
    }
    return m_view;
}

void QtMoviePlayer::setContentUrl(const QUrl& url)
{
    m_url = url;
}

void QtMoviePlayer::prepareToPlay()
{
    m_player->setSource(m_url);
}

void QtMoviePlayer::play()
{
    if (m_player->source() != m_url)
        m_player->setSource(m_url);
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        m_player->play();
        break;
    default:
        m_playWhenLoaded = true;
        break;
    }
}

void QtMoviePlayer::stop()
{
    m_playWhenLoaded = false;
    m_player->stop();
}

// A desktop window has no separate full-screen player: the flag is kept for the caller.
void QtMoviePlayer::setFullscreen(bool fullscreen, bool)
{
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
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::InvalidMedia:
        return kLoadStateUnknown;
    default:
        return 1;
    }
}

bool QtMoviePlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}
