#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// A stream player with one current item. Loading an address first answers, asynchronously and
// on the main thread, whether its "tracks" loaded and whether it is "playable"; an item of a
// loaded address then becomes the current one and reports its status (ready or failed) and its
// end. The app's player decodes with Qt Multimedia; tests install a scripted one through
// MediaPlayerFactory.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    enum class ItemStatus { Unknown, ReadyToPlay, Failed };

    // What loading the keys "tracks" and "playable" of an address found.
    struct AssetKeys {
        QUrl url;
        bool loaded = false;   // every key loaded; otherwise `error` says why
        bool playable = false; // meaningful when loaded
        QString error;
    };
    using LoadCompletion = std::function<void(const AssetKeys& keys)>;

    explicit MediaPlayer(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~MediaPlayer() override = default;

    // Starts loading the keys of url; done runs once on the main thread, unless the loading is
    // cancelled first. A new load cancels the one before.
    virtual void loadAsset(const QUrl& url, LoadCompletion done) = 0;
    // Drops the running load without an answer.
    virtual void cancelLoading() = 0;
    // Makes an item of url the current one (an empty url leaves the player without item, which
    // releases the stream); currentItemChanged follows, then the item's status.
    virtual void replaceCurrentItem(const QUrl& url) = 0;
    [[nodiscard]] virtual QUrl currentItem() const = 0;
    [[nodiscard]] virtual ItemStatus itemStatus() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // 0 while paused, the playback rate while playing.
    [[nodiscard]] virtual double rate() const = 0;
    virtual void setMuted(bool muted) = 0;
    [[nodiscard]] virtual bool isMuted() const = 0;
    // The picture showing now (null before the first frame).
    [[nodiscard]] virtual QImage currentFrame() const = 0;

signals:
    void currentItemChanged(const QUrl& url);
    void itemStatusChanged(MediaPlayer::ItemStatus status, const QString& error);
    void rateChanged(double rate);
    void didPlayToEnd();
    void frameChanged();
};
