#pragma once

#include <QString>

class View;

// The remote screens' helper for the progress overlay: loading, info, success and error
// messages and a warning alert. It drives the one overlay the app has, like its app twin, but
// its loading overlay chooses its own style and its success and error messages keep whatever
// minimum display time was set last.
class CXHudView final {
public:
    // Whether the screen under a message takes touches while the message shows: as the mask
    // last set left it (after a loading overlay over a view: not), or passing them through.
    // Either way the mask for later shows stays as it was.
    enum class Touches { AsLeft, Pass };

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
    static void showErrorMessage(const QString& text, Touches touches = Touches::AsLeft);
    static void showSuccessMessage(const QString& text);
    static void showErrorDarkMessage(const QString& text);
    static void showSuccessDarkMessage(const QString& text, Touches touches = Touches::AsLeft);
    // An alert without title: the text and the button "好的".
    static void showWaring(const QString& text);

    CXHudView(const CXHudView&) = delete;
    CXHudView& operator=(const CXHudView&) = delete;

private:
    CXHudView();
};
