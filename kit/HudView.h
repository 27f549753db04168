#pragma once

#include <QString>

class View;

// The app's helper for the progress overlay: a loading overlay while something runs, then an
// info, success or error message that stays for the longer of 3.0 s and 0.5 s plus 0.06 s per
// character, and warnings as alerts titled "提示" with the button "好的". A message lets
// touches through to the screen while it shows; only a loading overlay over a view holds it.
class HudView final {
public:
    // Created once; at creation the overlay's style becomes dark and its minimum display time 3.0 s.
    [[nodiscard]] static HudView& sharedHud();

    // Shows the spinner in the overlay's current style; touches are blocked when a view is
    // given and pass otherwise.
    void showLoadingView(const QString& text, View* view);
    void hideLoadingViewInView(View* view);

    static void showMessage(const QString& text, View* view);
    static void showMessage(const QString& text);
    static void showErrorMessage(const QString& text);
    static void showSuccessMessage(const QString& text);
    static void showErrorDarkMessage(const QString& text);
    static void showSuccessDarkMessage(const QString& text);
    static void showWaring(const QString& text);

    HudView(const HudView&) = delete;
    HudView& operator=(const HudView&) = delete;

private:
    HudView();
};
