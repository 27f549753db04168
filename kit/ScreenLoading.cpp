/*
 * show records the overlay's show count right after showing. hide acts only while the overlay is
 * visible and its count still equals that record, so a later show by another caller changes the
 * count and is left alone. Resetting m_show to 0 makes repeated hides, and the destructor's hide,
 * do nothing.
 */
#include "kit/ScreenLoading.h"

#include "kit/HudView.h"
#include "platform/ui/ProgressOverlay.h"

ScreenLoading::~ScreenLoading()
{
    hide();
}

void ScreenLoading::show(const QString& text, View* view)
{
    HudView::sharedHud().showLoadingView(text, view);
    m_show = ProgressOverlay::shared().showCount();
}

void ScreenLoading::hide()
{
    if (m_show == 0)
        return;
    const ProgressOverlay& overlay = ProgressOverlay::shared();
    if (overlay.isVisible() && overlay.showCount() == m_show)
        HudView::sharedHud().hideLoadingViewInView(nullptr);
    m_show = 0;
}
