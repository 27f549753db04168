/*
 * Styles panel keys in two steps. decoratePanelKey sets one key's faded disabled title, its images
 * and its title. For a title under the image it also turns on shrink-to-fit and sets the
 * title–image spacing. fitTitlesInOneSize then gives a set of keys one shared title pixel size,
 * shrinking from the largest until every title fits. It measures the current titles against the
 * room beside the normal-state image, so it relies on what decoratePanelKey set.
 */
#include "panels/devices/PanelKeyLook.h"

#include "kit/ButtonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kTitleImageGap = 4;
constexpr qreal kMinimumTitleScale = 0.5;
constexpr qreal kDisabledTitleAlpha = 0.3;

} // namespace

namespace {

// The width a key leaves its title on one line, as the key lays it out.
qreal titleRoom(const Button* key)
{
    const QRectF content = key->contentRectForBounds(key->bounds());
    const EdgeInsets insets = key->titleEdgeInsets();
    // Room is the content width less the normal-state image and both side insets, e.g. 80 − 24 − 4
    // − 4 = 48.
    return content.width() - ImageView::pointSize(key->imageForState(0)).width() - insets.left - insets.right;
}

bool titleUnderImage(const Button* key)
{
    // A negative bottom inset is taken as the sign that the title sits under the image.
    return key->titleEdgeInsets().bottom < 0;
}

} // namespace

void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      TitlePlacement placement)
{
    // A null button is ignored.
    if (!button)
        return;
    // A key without a code shows its title faded, whatever kind of button carries it; the
    // button fades its pictures itself.
    QColor disabled(Qt::white);
    disabled.setAlphaF(kDisabledTitleAlpha);
    button->setTitleColor(disabled, ControlState::Disabled);
    // Loaded once, so the highlighted state reuses the same picture when both names match.
    const QPixmap picture = image.isEmpty() ? QPixmap() : ImageView::imageNamed(image);
    if (!image.isEmpty())
        button->setImage(picture);
    if (!highlightedImage.isEmpty())
        button->setImage(highlightedImage == image ? picture : ImageView::imageNamed(highlightedImage), ControlState::Highlighted);
    if (!title.isEmpty())
        button->setTitle(title);
    if (placement == TitlePlacement::UnderImage) {
        button->setTitleAdjustsFontSizeToFitWidth(true, kMinimumTitleScale);
        updateButtonTitleAndImageSpace(button, kTitleImageGap);
    }
}

void fitTitlesInOneSize(const QList<Button*>& keys)
{
    QList<Button*> titled;
    int size = 0;
    for (Button* key : keys) {
        if (key && !key->currentTitle().isEmpty()) {
            titled << key;
            size = std::max(size, key->titleFont().pixelSize());
        }
    }
    // The floor is half the largest size rounded up, at least 1, e.g. 15 gives 8; with no titled
    // keys it is 1 and nothing changes.
    const int smallest = std::max(1, int(std::ceil(size * kMinimumTitleScale)));
    for (Button* key : std::as_const(titled)) {
        QFont font = key->titleFont();
        font.setPixelSize(size);
        // size only goes down and carries over to the next key, e.g. 16 fits the first, the second
        // needs 14, so all end at 14.
        while (size > smallest && QFontMetricsF(font).horizontalAdvance(key->currentTitle()) > titleRoom(key))
            font.setPixelSize(--size);
    }
    // A second pass is needed because earlier keys were measured at sizes later keys lowered.
    for (Button* key : std::as_const(titled)) {
        QFont font = key->titleFont();
        font.setPixelSize(size);
        key->setTitleFont(font);
        if (titleUnderImage(key))
            updateButtonTitleAndImageSpace(key, kTitleImageGap);
        key->setNeedsLayout();
    }
}
