#include "panels/devices/PanelKeyLook.h"

#include <QColor>

#include "app/ButtonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kTitleImageGap = 4;
constexpr qreal kMinimumTitleScale = 0.5;
constexpr qreal kDisabledTitleAlpha = 0.3;

} // namespace

void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      bool titleUnderImage)
{
    if (!button)
        return;
    // A key without a code shows its title faded, whatever kind of button carries it; the
    // button fades its pictures itself.
    QColor disabled(Qt::white);
    disabled.setAlphaF(kDisabledTitleAlpha);
    button->setTitleColor(disabled, ControlState::Disabled);
    if (!image.isEmpty())
        button->setImage(ImageView::imageNamed(image));
    if (!highlightedImage.isEmpty())
        button->setImage(ImageView::imageNamed(highlightedImage), ControlState::Highlighted);
    if (!title.isEmpty())
        button->setTitle(title);
    if (titleUnderImage) {
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setMinimumScaleFactor(kMinimumTitleScale);
        updateButtonTitleAndImageSpace(button, kTitleImageGap);
    }
}
