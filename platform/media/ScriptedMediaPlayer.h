#pragma once

#include "platform/media/MediaPlayer.h"

#include <QList>
#include <QUrl>

// A player that plays nothing: it records what it was asked, and the test answers the loads
// and reports the item's status and end as a real stream would.
class ScriptedMediaPlayer final : public MediaPlayer {
    Q_OBJECT

public:
    using MediaPlayer::MediaPlayer;

    void loadAsset(const QUrl& url, LoadCompletion done) override;
    void cancelLoading() override;
    void replaceCurrentItem(const QUrl& url) override;
    [[nodiscard]] QUrl currentItem() const override { return m_item; }
    [[nodiscard]] ItemStatus itemStatus() const override { return m_status; }
    void play() override;
    void pause() override;
    [[nodiscard]] double rate() const override { return m_rate; }
    void setMuted(bool muted) override { m_muted = muted; }
    [[nodiscard]] bool isMuted() const override { return m_muted; }
    [[nodiscard]] QImage currentFrame() const override { return m_frame; }

    // Answers the running load (false when none runs).
    bool answerLoad(bool loaded, bool playable, const QString& error = QString());
    [[nodiscard]] bool isLoading() const { return bool(m_pending); }
    // The current item becomes ready or fails.
    void reportStatus(ItemStatus status, const QString& error = QString());
    // The current item played to its end (the player stops).
    void reachEnd();
    void showFrame(const QImage& frame);

    QList<QUrl> loads;
    QList<QUrl> replacedItems;
    int plays = 0;
    int pauses = 0;
    int cancels = 0;

private:
    LoadCompletion m_pending;
    QUrl m_loading;
    QUrl m_item;
    ItemStatus m_status = ItemStatus::Unknown;
    QImage m_frame;
    double m_rate = 0;
    bool m_muted = false;
};
