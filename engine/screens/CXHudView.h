#pragma once

#include <QString>

class View;

// The remote screens' helper for the progress overlay: loading, info, success and error
// messages and a warning alert. It drives the one overlay the app has, like its app twin, but
// its loading overlay chooses its own style and its success and error messages keep whatever
// minimum display time was set last. A message lets touches through to the screen while it
// shows; only a loading overlay over a view holds it.
class CXHudView final {
public:
    // Created once; at creation the overlay's style becomes dark and its minimum display time 3.0 s.
    [[nodiscard]] static CXHudView& sharedHud();

    // Light loading overlay; touches are blocked when a view is given, otherwise they pass.
    void showLoadingView(const QString& text, View* view);
    // The same in the dark style.
    void showDarkLoadingView(const QString& text, View* view);
    void hideLoadingViewInView(View* view);

    // An info message for at least 3.0 s; later shows let touches pass.
    static void showMessage(const QString& text, View* view);
    static void showMessage(const QString& text);
    static void showErrorMessage(const QString& text);
    // With a detail under the text, in smaller type (what was made, say).
    static void showSuccessMessage(const QString& text, const QString& detail = QString());
    static void showErrorDarkMessage(const QString& text);
    static void showSuccessDarkMessage(const QString& text);
    // An alert without title: the text and the button "好的".
    static void showWaring(const QString& text);

    CXHudView(const CXHudView&) = delete;
    CXHudView& operator=(const CXHudView&) = delete;

private:
    CXHudView();
};
