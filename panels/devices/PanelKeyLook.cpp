#include "panels/devices/PanelKeyLook.h"

#include "app/ButtonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kTitleImageGap = 4;
constexpr qreal kMinimumTitleScale = 0.5;

} // namespace

void decoratePanelKey(Button* button, const QString& image, const QString& highlightedImage, const QString& title,
                      bool titleUnderImage)
{
    if (!button)
        return;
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
