#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

// Runs a task once a window has painted for the first time, so start-up work that the first
// frame does not need waits until the user sees something. The task runs on the scheduler,
// after whatever else that first paint scheduled (a picture of the window, for instance).
class AfterFirstPaint final : public QObject {
    Q_OBJECT

public:
    // The watcher belongs to the window; the task is dropped when the window goes first.
    static void run(QWidget* window, std::function<void()> task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AfterFirstPaint(QWidget* window, std::function<void()> task);

    QPointer<QWidget> m_window;
    std::function<void()> m_task;
    bool m_seen = false;
};
