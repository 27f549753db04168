#pragma once

#include "tests/support/ProgressWait.h"

#include <QList>
#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class VirtualDisplay;

// One view the running app describes (its --describe file): class, name, text and place in the
// window.
struct ShownView {
    QString className;
    QString name;
    QString text;
    QRect place;
    bool enabled = true;
    // On its way to its place (a screen sliding in, a list gliding): where it is now is not
    // where a click meant for it lands.
    bool moving = false;
};

// One run of the real app binary on a virtual display, against the stand-in server: started as a
// user would start it, driven by real X input, read only from outside (the description file it is
// asked to write, pictures of the screen, its data folder, its exit status).
class DesktopApp final {
public:
    // A wait for the app gives up once nothing has moved for this long (see ProgressWait): on a
    // loaded machine the app comes late but keeps moving, and is waited for.
    static constexpr int kWaitMs = 20000;
    // ... and, whatever moves, after this long (a short wait after a few of its bounds).
    static constexpr int kWaitCapMs = 120000;

    DesktopApp(const VirtualDisplay& display, QString configPath, QString dataRoot, QString logPath);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Starts it with the run's options (configuration, data folder, sample data) and `extra`,
    // with `environment` on top of the run's.
    bool start(const QStringList& extra = {}, const QProcessEnvironment& environment = {});
    // More signs of progress for every wait (the stand-in's log).
    void addProgressSign(ProgressWait::Sign sign) { m_signs << std::move(sign); }
    // A wait on this app's signs of progress, for a road's own loops.
    [[nodiscard]] ProgressWait progressWait(int stallMs = kWaitMs, const QList<ProgressWait::Sign>& more = {}) const;
    // Why the last wait that failed gave up.
    [[nodiscard]] QString whyNot() const { return m_whyNot; }
    [[nodiscard]] bool isRunning() const;

    // What the window shows now, in painting order (empty before the first description).
    [[nodiscard]] QList<ShownView> views() const;
    // Waits until a shown view matches; the last match (the one on top) or nothing once the wait
    // gave up (`timeoutMs` without progress).
    std::optional<ShownView> waitFor(const std::function<bool(const ShownView&)>& matches, int timeoutMs = kWaitMs) const;
    std::optional<ShownView> waitForText(const QString& text, int timeoutMs = kWaitMs) const;
    std::optional<ShownView> waitForName(const QString& name, int timeoutMs = kWaitMs) const;
    // Waits until no shown view matches.
    bool waitUntilGone(const std::function<bool(const ShownView&)>& matches, int timeoutMs = kWaitMs) const;
    [[nodiscard]] bool shows(const std::function<bool(const ShownView&)>& matches) const;
    [[nodiscard]] bool showsText(const QString& text) const;
    [[nodiscard]] bool showsName(const QString& name) const;

    // A click in the middle of a shown view, as a user's mouse does it. Like a user's, it waits
    // until the view rests (the app marks views still moving) and clicks where it is then.
    bool tap(const ShownView& view) const;
    // A key pressed on the keyboard while the app's window has it (an X key name, "Escape").
    bool pressKey(const QString& keyName) const;
    // A swipe across the window, in window coordinates, once no view under its start moves.
    bool swipe(QPoint from, QPoint to) const;
    // A flick across the window (released while moving), in window coordinates, at once.
    bool flick(QPoint from, QPoint to) const;
    // A finger put down in the middle of a shown view and held, and lifted again.
    bool press(const ShownView& view) const;
    bool release() const;
    // Wheel clicks over a point of the window (positive: towards a list's end), once no view
    // under it moves.
    bool wheel(QPoint at, int notches) const;
    // Text typed with the keyboard into the focused field.
    bool type(const QString& text) const;
    // Where the window lies on the screen, and a new size given to it as a user's drag of its
    // corner gives it.
    [[nodiscard]] std::optional<QRect> windowPlace() const;
    bool resizeWindow(QSize size) const;
    // The close button of the window, as a window manager reports it.
    bool closeWindow() const;
    // Under a window manager (VirtualDisplay::startWindowManager): the frame it drew around the
    // window, or nothing before it framed it; its maximise and restore; its close.
    [[nodiscard]] std::optional<QMargins> frameExtents() const;
    bool setMaximised(bool maximised) const;
    bool closeThroughWindowManager() const;
    void sendSignal(int signal) const;
    // The exit code once the app ended by itself (waited for while it gets on, given up once
    // nothing moved for `timeoutMs`); nothing for a crash or a hang.
    std::optional<int> waitForExit(int timeoutMs = kWaitMs);
    // Whether the running app has a file whose path holds `fragment` mapped (a loaded library).
    [[nodiscard]] bool maps(const QString& fragment) const;
    // What it printed, for failure messages.
    [[nodiscard]] QString output() const;
    // "running", "ended with status N" or "crashed", for failure messages.
    [[nodiscard]] QString state() const;

private:
    [[nodiscard]] QPoint windowOrigin() const;
    // The view as it shows now (the same class, name and text; of several, the nearest to where
    // it was) once it rests; nothing when it is gone or never rests within a wait.
    [[nodiscard]] std::optional<ShownView> atRest(const ShownView& view) const;
    // Waits until no view under the point is moving; false when the wait gave up.
    bool stillAt(QPoint point) const;

    const VirtualDisplay& m_display;
    QString m_configPath;
    QString m_dataRoot;
    QString m_logPath;
    QString m_descriptionPath;
    QString m_runtimeDir;
    std::unique_ptr<QProcess> m_process;
    QList<ProgressWait::Sign> m_signs;
    mutable QString m_whyNot;
};

// The view matchers the roads use.
std::function<bool(const ShownView&)> hasText(const QString& text);
std::function<bool(const ShownView&)> hasName(const QString& name);
std::function<bool(const ShownView&)> hasClass(const QString& className);
