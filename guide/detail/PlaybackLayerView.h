#pragma once

#include "platform/media/MediaPlayer.h"
#include "platform/ui/View.h"

#include <QPointer>

// The view that shows a stream player's picture: the player's latest frame, fitted on black.
class PlaybackLayerView final : public View {
    Q_OBJECT

public:
    explicit PlaybackLayerView(const QRectF& frame = QRectF());

    [[nodiscard]] MediaPlayer* player() const { return m_player; }
    void setPlayer(MediaPlayer* player);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<MediaPlayer> m_player;
};
