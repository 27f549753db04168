/*
 * Routes every loading and message call to the one shared ProgressOverlay. Each call sets the
 * overlay's default style, mask or minimum time just before showing, so a setting stays in effect
 * for later callers until someone sets it again. The singleton's constructor only puts the dark
 * style and the 3-second minimum in place once. The static message methods use the overlay
 * directly.
 */
#include "engine/screens/CXHudView.h"

#include "platform/core/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"

namespace {

constexpr double kMinimumDisplayTime = 3.0;

ProgressOverlay& overlay()
{
    return ProgressOverlay::shared();
}

void showLoading(const QString& text, View* view, ProgressOverlay::Style style)
{
    // With a view the mask is Clear, which holds touches; without one it is None and touches pass.
    overlay().setDefaultMaskType(view ? ProgressOverlay::MaskType::Clear : ProgressOverlay::MaskType::None);
    overlay().setDefaultStyle(style);
    overlay().show(text);
    overlay().clearExtensionView();
}

} // namespace

CXHudView& CXHudView::sharedHud()
{
    static CXHudView hud; // made once, thread-safe
    return hud;
}

CXHudView::CXHudView()
{
    overlay().setDefaultStyle(ProgressOverlay::Style::Dark);
    overlay().setMinimumDismissTimeInterval(kMinimumDisplayTime);
}

void CXHudView::showLoadingView(const QString& text, View* view)
{
    showLoading(text, view, ProgressOverlay::Style::Light);
}

void CXHudView::showDarkLoadingView(const QString& text, View* view)
{
    showLoading(text, view, ProgressOverlay::Style::Dark);
}

// The view argument is ignored: this dismisses whatever the shared overlay shows, loading or
// message.
void CXHudView::hideLoadingViewInView(View*)
{
    overlay().dismiss();
}

void CXHudView::showMessage(const QString& text, View*)
{
    overlay().setMinimumDismissTimeInterval(kMinimumDisplayTime);
    overlay().setDefaultStyle(ProgressOverlay::Style::Light);
    overlay().showInfo(text);
    // The mask is changed after showInfo, so it applies to the next show rather than to this
    // message.
    overlay().setDefaultMaskType(ProgressOverlay::MaskType::None);
}

void CXHudView::showMessage(const QString& text)
{
    showMessage(text, nullptr);
}

void CXHudView::showErrorMessage(const QString& text)
{
    overlay().setDefaultStyle(ProgressOverlay::Style::Light);
    overlay().showError(text);
}

void CXHudView::showSuccessMessage(const QString& text, const QString& detail)
{
    overlay().setDefaultStyle(ProgressOverlay::Style::Light);
    overlay().showSuccess(text, detail);
}

void CXHudView::showErrorDarkMessage(const QString& text)
{
    overlay().setDefaultStyle(ProgressOverlay::Style::Dark);
    overlay().showError(text);
}

void CXHudView::showSuccessDarkMessage(const QString& text)
{
    overlay().setDefaultStyle(ProgressOverlay::Style::Dark);
    overlay().showSuccess(text);
}

void CXHudView::showWaring(const QString& text)
{
    // No title and no delegate; the alert is not kept here after show().
    auto* alert = new AlertView(QString(), text, nullptr, localizedString(QStringLiteral("好的")));
    alert->show();
}
