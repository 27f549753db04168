/*
 * Supplies the backdrop colour and the current screen width, and builds the backdrop. The colour
 * goes on the view itself; an aspect-filled picture goes in as a subview and is pinned to the
 * view's edges so it follows resizes.
 */
#include "kit/ScreenMetrics.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

namespace {

constexpr auto kBackdropViewName = "backgroundView";

} // namespace

QColor ScreenMetrics::backdropColor()
{
    return QColor(31, 73, 125);
}

qreal ScreenMetrics::screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

ImageView* ScreenMetrics::addBackdrop(View* view)
{
    view->setBackgroundColor(backdropColor());
    auto* backdrop = new ImageView();
    backdrop->setName(QString::fromLatin1(kBackdropViewName));
    backdrop->setContentMode(ContentMode::ScaleAspectFill);
    backdrop->setImage(ImageView::imageNamed(QString::fromLatin1(kBackdropImage)));
    // Index 0 places the picture beneath every subview already added.
    view->insertSubview(backdrop, 0);
    Layout::pinEdges(backdrop);
    return backdrop;
}
