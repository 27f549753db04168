#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

// A still picture of a shown top-level laid over it on the screen, in a window of its own, while
// the top-level's native window is replaced (Qt does that when the first texture content, a web
// page, joins a window drawn without OpenGL: the old native window goes, and the new one shows
// nothing until its first OpenGL frame; on X that is a black window for up to a few seconds).
// The cover is up before the old native window goes and leaves once the new one has drawn
// itself, so the screen never shows the gap. It takes no input: taps reach the window beneath.
class WindowCover final : public QWidget {
    Q_OBJECT

public:
    // Whether laying texture content into `window` now would replace its native window: it is
    // shown, on a window system that replaces native windows, and still drawn without OpenGL.
    [[nodiscard]] static bool wouldBeReplaced(QWidget* window);

    // Covers `window` with a picture of how it looks now, then calls `underCover` once the cover
    // is on the screen; the cover leaves by itself after the window has drawn itself again (or
    // after kLongestMs at the latest). Deletes itself when it leaves, or with `window`.
    static void coverWhile(QWidget* window, std::function<void()> underCover);

    static constexpr int kLongestMs = 4000;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowCover(QWidget* window, std::function<void()> underCover);
    void runUnderCover();
    void leaveSoon();

    QPointer<QWidget> m_window;
    QPixmap m_picture;
    std::function<void()> m_underCover;
    bool m_ran = false;
    bool m_leaving = false;
};
