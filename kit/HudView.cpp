/*
 * Wraps the shared progress overlay as one HUD for the whole process: loading spinners, info,
 * error and success messages in light or dark style, and a warning alert. The overlay's settings
 * are shared, and a previous call may have changed them. So every message sets the style and the
 * three-second minimum display before it shows. The warning goes through the alert helper with a
 * single localized button.
 */
#include "kit/HudView.h"

#include "kit/AlertViewCompatibility.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

namespace {

// The shortest time, in seconds, that a message stays on screen.
constexpr double kMinimumDisplayTime = 3.0;

ProgressOverlay& overlay()
{
    return ProgressOverlay::shared();
}

void showResult(const QString& text, ProgressOverlay::Style style, ProgressOverlay::Kind kind)
{
    // Set on every message, not only in the constructor, because other callers of the shared
    // overlay may have changed it.
    overlay().setMinimumDismissTimeInterval(kMinimumDisplayTime);
    overlay().setDefaultStyle(style);
    if (kind == ProgressOverlay::Kind::Error)
        overlay().showError(text);
    else if (kind == ProgressOverlay::Kind::Success)
        overlay().showSuccess(text);
    else
        overlay().showInfo(text);
}

} // namespace

HudView& HudView::sharedHud()
{
    static HudView hud; // made once, thread-safe
    return hud;
}

HudView::HudView()
{
    // Defaults for the first use; each message call then sets its own style again.
    overlay().setDefaultStyle(ProgressOverlay::Style::Dark);
    overlay().setMinimumDismissTimeInterval(kMinimumDisplayTime);
}

void HudView::showLoadingView(const QString& text, View* view)
{
    // A given view selects the clear mask, and no view selects no mask; the view is not used for
    // anything else.
    overlay().setDefaultMaskType(view ? ProgressOverlay::MaskType::Clear : ProgressOverlay::MaskType::None);
    overlay().show(text);
    // The extension view is cleared after showing, so a loading HUD does not keep one left from an
    // earlier call.
    overlay().clearExtensionView();
}

void HudView::hideLoadingViewInView(View*)
{
    // Dismisses whatever the overlay is showing, whichever view is passed.
    overlay().dismiss();
}

void HudView::showMessage(const QString& text, View*)
{
    showResult(text, ProgressOverlay::Style::Light, ProgressOverlay::Kind::Info);
    // Resets the mask that showLoadingView may have set, so later calls start with no mask.
    overlay().setDefaultMaskType(ProgressOverlay::MaskType::None);
}

void HudView::showMessage(const QString& text)
{
    // Passes the key window, although the two-argument form does not use the view.
    showMessage(text, Application::shared().keyWindow());
}

void HudView::showErrorMessage(const QString& text)
{
    showResult(text, ProgressOverlay::Style::Light, ProgressOverlay::Kind::Error);
}

void HudView::showSuccessMessage(const QString& text)
{
    showResult(text, ProgressOverlay::Style::Light, ProgressOverlay::Kind::Success);
}

void HudView::showErrorDarkMessage(const QString& text)
{
    showResult(text, ProgressOverlay::Style::Dark, ProgressOverlay::Kind::Error);
}

void HudView::showSuccessDarkMessage(const QString& text)
{
    showResult(text, ProgressOverlay::Style::Dark, ProgressOverlay::Kind::Success);
}

void HudView::showWaring(const QString& text)
{
    const QList<Window*> windows = Application::shared().windows();
    // The last window's root screen is passed, or null when there are no windows; the helper does
    // not use it.
    ViewController* root = windows.isEmpty() ? nullptr : windows.last()->rootViewController();
    // An empty block means taps do nothing, and the null default title gives the alert a single
    // button.
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        root, localizedString(QStringLiteral("提示")), text, localizedString(QStringLiteral("好的")), QString(), {});
}
