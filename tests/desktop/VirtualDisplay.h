#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A virtual X display of its own (Xvfb on a free display number) and the real input and output of
// a user at it: clicks and drags through the XTest extension (xdotool), the window manager's close
// request, and pictures of the screen (ImageMagick); and, for the roads that need one, a window
// manager. Nothing here reaches into the app: what the app does is seen from outside only.
class VirtualDisplay final {
public:
    // The screen's size: a small desktop's.
    static constexpr QSize kScreenSize{1280, 1024};

    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb; false (with the reason in problem()) when it cannot.
    bool start();
    [[nodiscard]] QString name() const { return m_name; } // ":N"
    [[nodiscard]] QString problem() const { return m_problem; }

    // A click of the left button at a screen point.
    bool click(QPoint at) const;
    // A key of the keyboard (an X key name, "Escape"), pressed and released.
    bool pressKey(const QString& keyName) const;
    // A press at `from`, a move in small steps to `to`, a release: a swipe of a finger.
    bool drag(QPoint from, QPoint to) const;
    // A quick swipe released while still moving (a few large steps, no rest before the
    // release): the flick that sets a phone's list gliding.
    bool flick(QPoint from, QPoint to) const;
    // The left button pressed at a point and held (released by release()): a finger resting.
    bool press(QPoint at) const;
    bool release() const;
    // Wheel clicks with the pointer at a point: positive notches scroll down (towards the end
    // of a list), negative ones up.
    bool wheel(QPoint at, int notches) const;
    // Text typed on the keyboard into whatever has the keyboard's focus.
    bool type(const QString& text) const;
    // Sends the top-level window of that WM_CLASS instance what a window manager sends when its
    // close button is pressed (a WM_DELETE_WINDOW client message). False without such a window.
    bool requestClose(const QString& windowClass) const;
    // Gives that window a new size, as a window manager does when the user drags its corner.
    // False without such a window.
    bool resizeWindow(const QString& windowClass, QSize size) const;
    // Where the top-level window of that WM_CLASS instance lies on the screen (its own area, a
    // window manager's frame around it not counted).
    [[nodiscard]] std::optional<QRect> windowPlace(const QString& windowClass) const;

    // A small stacking window manager (openbox, from scripts/install-deps) on this display, as
    // a user's desktop has: it frames, places, maximises, moves and closes windows. Started once
    // it says so on the screen (it owns the screen's window manager selection); false (with the
    // reason in problem()) when it cannot.
    bool startWindowManager();
    // The frame the window manager drew around that window (its _NET_FRAME_EXTENTS: the left,
    // top, right and bottom widths), or nothing while it has not framed it.
    [[nodiscard]] std::optional<QMargins> frameExtents(const QString& windowClass) const;
    // The whole screen: the root window's geometry.
    [[nodiscard]] QRect rootGeometry() const;
    // Asks the window manager to maximise that window or to give it its size from before, as a
    // task bar's or a title bar's button does (_NET_WM_STATE).
    bool setMaximised(const QString& windowClass, bool maximised) const;
    // Asks the window manager to close that window, as its close button does (_NET_CLOSE_WINDOW).
    bool closeThroughWindowManager(const QString& windowClass) const;
    // A picture of the whole screen, also written to `path` when one is given.
    [[nodiscard]] QImage screenshot(const QString& path = QString()) const;
    // What the screen shows in `area` now, read straight from the X server (a few milliseconds,
    // fast enough to catch a frame that lasts a tenth of a second); null when it cannot be read.
    [[nodiscard]] QImage grab(QRect area) const;

private:
    bool startOnce();
    bool runTool(const QString& program, const QStringList& arguments) const;

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    std::unique_ptr<QTemporaryDir> m_windowManagerHome;
    QString m_name;
    QString m_problem;
};
