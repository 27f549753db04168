#pragma once

#include "platform/media/MediaPlayer.h"

#include <QMutex>
#include <QPointer>
#include <QVideoFrame>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// The app's stream player on Qt Multimedia. Loading an address opens it in a media player of
// its own, which answers "playable" when the media loaded with a video or an audio track; the
// item made of that address then takes over the loaded player, so the stream is opened once.
// Without a media backend, or when the media cannot be opened, the load answers the failure.
// The backend hands frames over on a thread of its own, at the stream's pace only while its
// timed waits keep their time: with a clock that ends them at once (a faked date whose library
// moves every wait's deadline) it hands over every frame as soon as it is decoded, a minute of
// stream in seconds. Only the newest frame is kept, and the main thread takes it once however
// many came meanwhile, so a main thread that falls behind neither gets a queue of frames to
// convert nor holds their memory.
class QtMediaPlayer final : public MediaPlayer {
    Q_OBJECT

public:
    explicit QtMediaPlayer(QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    void loadAsset(const QUrl& url, LoadCompletion done) override;
    void cancelLoading() override;
    void replaceCurrentItem(const QUrl& url) override;
    [[nodiscard]] QUrl currentItem() const override { return m_item; }
    [[nodiscard]] ItemStatus itemStatus() const override { return m_status; }
    void play() override;
    void pause() override;
    [[nodiscard]] double rate() const override;
    void setMuted(bool muted) override;
    [[nodiscard]] bool isMuted() const override;
    [[nodiscard]] QImage currentFrame() const override { return m_frame; }

private:
    void finishLoad(const AssetKeys& keys);
    void attach(QMediaPlayer* player);
    void setStatus(ItemStatus status, const QString& error);
    // On the backend's thread: keeps the frame, and asks the main thread once to take it.
    void frameArrived(const QVideoFrame& frame);
    void takeNewestFrame();

    QAudioOutput* m_audio = nullptr;
    QVideoSink* m_sink = nullptr;
    QPointer<QMediaPlayer> m_loader;
    QPointer<QMediaPlayer> m_current;
    LoadCompletion m_pending;
    QUrl m_item;
    ItemStatus m_status = ItemStatus::Unknown;
    QImage m_frame;
    QMutex m_newestLock;
    QVideoFrame m_newest;
    bool m_newestAsked = false;
};
