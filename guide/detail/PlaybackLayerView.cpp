/*
 * Paints a stream player's current frame into the view. setPlayer ties the view to one player's
 * frameChanged signal, so each new frame schedules a repaint, and paintEvent draws the black
 * background and then the frame, fitted by aspect.
 */
#include "guide/detail/PlaybackLayerView.h"

#include "platform/media/MediaPlayer.h"
#include "platform/ui/ImageView.h"

#include <QPainter>

PlaybackLayerView::PlaybackLayerView(const QRectF& frame)
    : View(frame)
{
    setName(QStringLiteral("mPlaybackView"));
    setBackgroundColor(Qt::black);
}

void PlaybackLayerView::setPlayer(MediaPlayer* player)
{
    if (m_player == player)
        return;
    // Dropping the old player's connections keeps its frames from repainting this view.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player)
        connect(player, &MediaPlayer::frameChanged, this, [this] { update(); });
    update();
}

void PlaybackLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter);
    if (!m_player)
        return;
    const QImage frame = m_player->currentFrame();
    if (!frame.isNull())
        ImageView::drawImage(painter, bounds(), QPixmap::fromImage(frame), ContentMode::ScaleAspectFit);
}
