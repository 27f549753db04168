/*
 * Opens each load in a loader QMediaPlayer and answers through the pending completion. The current
 * item then takes over that loader when its source matches, and gets a fresh player otherwise. The
 * current player feeds the shared audio output and video sink, and its status, errors and playback
 * state become itemStatusChanged, didPlayToEnd and rateChanged.
 */
#include "platform/multimedia/QtMediaPlayer.h"

#include "platform/core/Scheduler.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include <utility>

namespace {

constexpr auto kNoBackend = "No media backend is available";

bool isLoaded(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
        || status == QMediaPlayer::BufferingMedia;
}

} // namespace

QtMediaPlayer::QtMediaPlayer(QObject* parent)
    : MediaPlayer(parent)
    , m_audio(new QAudioOutput(this))
    , m_sink(new QVideoSink(this))
{
    // Direct, so the lambda runs on whatever thread delivers the frame; frameArrived guards its
    // state with the lock.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { frameArrived(frame); },
            Qt::DirectConnection);
}

QtMediaPlayer::~QtMediaPlayer()
{
    // Disconnected first, so a frame delivered while the players and children are torn down no
    // longer calls into this object.
    m_sink->disconnect(this);
    delete m_loader;
    delete m_current;
}

void QtMediaPlayer::loadAsset(const QUrl& url, LoadCompletion done)
{
    // An earlier load is dropped and its completion is never called.
    cancelLoading();
    m_pending = std::move(done);
    auto* loader = new QMediaPlayer(this);
    m_loader = loader;
    if (!loader->isAvailable()) {
        // Answered later, like every load.
        Scheduler::instance().runOnMain([self = QPointer<QtMediaPlayer>(this), loader, url] {
            if (self && self->m_loader == loader)
                self->finishLoad(AssetKeys{url, false, false, QString::fromLatin1(kNoBackend)});
        });
        return;
    }
    connect(loader, &QMediaPlayer::mediaStatusChanged, this, [this, loader, url](QMediaPlayer::MediaStatus status) {
        if (m_loader != loader)
            return;
        if (isLoaded(status))
            finishLoad(AssetKeys{url, true, loader->hasVideo() || loader->hasAudio(), QString()});
        else if (status == QMediaPlayer::InvalidMedia)
            finishLoad(AssetKeys{url, false, false, loader->errorString()});
    });
    connect(loader, &QMediaPlayer::errorOccurred, this, [this, loader, url](QMediaPlayer::Error, const QString& text) {
        if (m_loader == loader)
            finishLoad(AssetKeys{url, false, false, text});
    });
    loader->setSource(url);
}

void QtMediaPlayer::finishLoad(const AssetKeys& keys)
{
    // Taken out first, so only one answer reaches the caller even when an error and InvalidMedia
    // both arrive, and the completion may start the next load.
    const LoadCompletion done = std::exchange(m_pending, nullptr);
    if (done)
        done(keys);
}

void QtMediaPlayer::cancelLoading()
{
    m_pending = nullptr;
    // A loader that already became the current item is kept; only one still owned by the load is
    // deleted.
    if (m_loader && m_loader != m_current)
        m_loader->deleteLater();
    m_loader = nullptr;
}

void QtMediaPlayer::replaceCurrentItem(const QUrl& url)
{
    QMediaPlayer* previous = m_current;
    if (previous) {
        previous->disconnect(this);
        previous->stop();
        previous->deleteLater();
    }
    m_current = nullptr;
    m_item = url;
    m_status = ItemStatus::Unknown;
    if (!url.isEmpty()) {
        QMediaPlayer* player = nullptr;
        // Reusing the loader opens the stream once; its load connections are cut and the pending
        // completion dropped unanswered.
        if (m_loader && m_loader->source() == url) {
            player = m_loader;
            m_loader->disconnect(this);
            m_loader = nullptr;
            m_pending = nullptr;
        } else {
            player = new QMediaPlayer(this);
            player->setSource(url);
        }
        attach(player);
    } else {
        {
            // A frame of the stream that went, not yet taken, is not shown after it.
            const QMutexLocker lock(&m_newestLock);
            m_newest = QVideoFrame();
        }
        m_frame = QImage();
        emit frameChanged();
    }
    emit currentItemChanged(url);
    // A reused loader may already be loaded and need not change status again, so ready is reported
    // here.
    if (m_current && isLoaded(m_current->mediaStatus()))
        setStatus(ItemStatus::ReadyToPlay, QString());
}

void QtMediaPlayer::attach(QMediaPlayer* player)
{
    m_current = player;
    // Without any audio device the FFmpeg backend's audio thread writes to a missing sink and
    // crashes; such a machine plays the picture only.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        player->setAudioOutput(m_audio);
    player->setVideoSink(m_sink);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // Buffering and buffered both pass isLoaded while the stream runs; only the first sets
        // ready.
        if (isLoaded(status) && m_status != ItemStatus::ReadyToPlay)
            setStatus(ItemStatus::ReadyToPlay, QString());
        else if (status == QMediaPlayer::InvalidMedia)
            setStatus(ItemStatus::Failed, m_current ? m_current->errorString() : QString());
        else if (status == QMediaPlayer::EndOfMedia)
            emit didPlayToEnd();
    });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { setStatus(ItemStatus::Failed, text); });
    // rate() is 0 unless playing, so pausing and stopping both signal 0.
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this] { emit rateChanged(rate()); });
}

void QtMediaPlayer::frameArrived(const QVideoFrame& frame)
{
    {
        const QMutexLocker lock(&m_newestLock);
        m_newest = frame;
        // While a take is queued, a frame only replaces the newest one: 30 frames before the main
        // thread runs give one take, which converts the 30th.
        if (m_newestAsked)
            return;
        m_newestAsked = true;
    }
    QMetaObject::invokeMethod(this, &QtMediaPlayer::takeNewestFrame, Qt::QueuedConnection);
}

void QtMediaPlayer::takeNewestFrame()
{
    QVideoFrame frame;
    {
        const QMutexLocker lock(&m_newestLock);
        // The flag is reset in the same lock, so the next frame queues a new take.
        frame = std::exchange(m_newest, QVideoFrame());
        m_newestAsked = false;
    }
    // Invalid when replaceCurrentItem emptied the frame after the take was queued.
    if (!frame.isValid())
        return;
    m_frame = frame.toImage();
    emit frameChanged();
}

void QtMediaPlayer::setStatus(ItemStatus status, const QString& error)
{
    // Repeats of a status are dropped, but every failure is signalled so each error text reaches
    // listeners.
    if (m_status == status && status != ItemStatus::Failed)
        return;
    m_status = status;
    emit itemStatusChanged(status, error);
}

void QtMediaPlayer::play()
{
    if (m_current)
        m_current->play();
}

void QtMediaPlayer::pause()
{
    if (m_current)
        m_current->pause();
}

double QtMediaPlayer::rate() const
{
    return m_current && m_current->playbackState() == QMediaPlayer::PlayingState ? m_current->playbackRate() : 0.0;
}

void QtMediaPlayer::setMuted(bool muted)
{
    m_audio->setMuted(muted);
}

bool QtMediaPlayer::isMuted() const
{
    return m_audio->isMuted();
}
