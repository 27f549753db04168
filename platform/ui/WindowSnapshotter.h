#pragma once

#include "platform/core/Scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QWidget;

// Writes a PNG of a window whenever what it shows changes, so the app can be looked at on a
// machine without a display, and, when asked, a JSON description of it (ViewDescription) for
// tools that drive the app from outside. It listens to the window's own repaint requests instead
// of polling: the first picture follows the first paint at once, and a burst of changes (an
// animation) gives at most one picture per minimum interval, the last state always included.
// Each file is replaced in one step, so a reader never finds it missing or half written.
class WindowSnapshotter final : public QObject {
    Q_OBJECT

public:
    static constexpr double kMinimumInterval = 0.2;

    // An empty filePath writes no picture (only the description, once its path is set).
    WindowSnapshotter(QWidget* window, QString filePath, QObject* parent = nullptr);
    ~WindowSnapshotter() override;

    // Where the description goes whenever it or the picture changes; empty for none.
    void setDescriptionPath(const QString& path);

    // Grabs the window now; writes the picture when it differs from the last one written, and the
    // description when it differs from its last one.
    bool snapshot();
    [[nodiscard]] QString filePath() const { return m_path; }
    // True while a picture is due (a change was seen and not yet grabbed).
    [[nodiscard]] bool isPending() const { return m_task != 0; }
    [[nodiscard]] int writtenCount() const { return m_written; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    QPointer<QWidget> m_window;
    QString m_path;
    QString m_descriptionPath;
    QByteArray m_lastDigest;
    QByteArray m_lastDescription;
    Scheduler::TaskId m_task = 0;
    // When the last grab ran (scheduler time), or never.
    double m_lastGrab = -1;
    bool m_grabbing = false;
    int m_written = 0;
};
