/*
 * Stacks a button's title under its image by giving each of them edge insets built from the
 * other's size and the gap. updateButtonTitleAndImageSpace scales the gap to the screen width
 * first; centerImageAndTitle uses it as given and measures the laid-out frames.
 */
#include "kit/ButtonUtil.h"

#include "kit/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

void updateButtonTitleAndImageSpace(Button* button, qreal gap)
{
    // On a screen 375 points wide, a gap of 8 becomes 8 × 375 / 320 = 9.375 points.
    const qreal scaled = gap * ScreenMetrics::scale(ScreenMetrics::screenWidth(), ScreenMetrics::kNarrowDesignWidth);
    // The image is measured from the normal state's picture, and the title from its text size.
    const QSizeF image = ImageView::pointSize(button->imageForState(0));
    button->setTitleEdgeInsets(EdgeInsets{0, -image.width(), -(scaled + image.height()), 0});
    const QSizeF title = button->titleTextSize();
    button->setImageEdgeInsets(EdgeInsets{-(scaled + title.height()), 0, 0, -title.width()});
}

void centerImageAndTitle(Button* button, qreal gap)
{
    const QSizeF image = button->imageFrame().size();
    const QSizeF title = button->titleFrame().size();
    // total is the height of the whole stack. A 30-point image, a 14-point title and a gap of 6
    // give a total of 50, an image top inset of -20 and a title bottom inset of -36.
    const qreal total = gap + image.height() + title.height();
    button->setImageEdgeInsets(EdgeInsets{-(total - image.height()), 0, 0, -title.width()});
    button->setTitleEdgeInsets(EdgeInsets{0, -image.width(), -(total - title.height()), 0});
}
