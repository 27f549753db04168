/*
 * Paints the bar from its background picture alone, scaled to fill a rectangle of the frame's size
 * at the bar's own origin.
 */
#include "kit/CustomNavigationBar.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

CustomNavigationBar::CustomNavigationBar(const QRectF& frame)
    : NavigationBar(frame)
{
}

void CustomNavigationBar::paintEvent(QPaintEvent*)
{
    const QPixmap image = backgroundImage();
    // With no picture the event returns before any painting, so this class leaves the bar
    // unpainted.
    if (image.isNull())
        return;
    QPainter painter(this);
    ImageView::drawImage(painter, QRectF(0, 0, frame().width(), frame().height()), image, ContentMode::ScaleToFill);
}
