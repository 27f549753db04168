#pragma once

#include <QString>

class View;

// A screen's hold on the window-wide loading overlay while its request runs. The overlay takes
// every touch, so it must not outlive what it waits for: it is hidden when the answer comes
// (hide()), when the screen goes (the screen calls hide() as it disappears) or when the screen is
// released (the destructor), whichever comes first. An overlay shown by someone else since is left
// alone.
class ScreenLoading final {
public:
    ScreenLoading() = default;
    ~ScreenLoading();
    ScreenLoading(const ScreenLoading&) = delete;
    ScreenLoading& operator=(const ScreenLoading&) = delete;

    void show(const QString& text, View* view);
    void hide();
    [[nodiscard]] bool isShown() const { return m_show != 0; }

private:
    quint64 m_show = 0; // the overlay's show this screen made, 0 when none
};
