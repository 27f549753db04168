#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

// A wait for what a slow machine brings late. It does not give up at one fixed time: it gives up
// once none of its signs of progress has changed for `stallMs` (the app stuck, or waiting for
// nothing), or, whatever the signs say, after `capMs` (a loop that keeps busy forever). A sign is
// anything seen from outside that moves while the app gets on with its work: the description
// of its window, the stand-in's log, the processor time the app and its children used, the
// processes it started (the web engine's).
class ProgressWait final {
public:
    // A fingerprint of one sign: any change counts as progress.
    using Sign = std::function<QByteArray()>;

    ProgressWait(int stallMs, int capMs, QList<Sign> signs);

    // Whether to go on waiting: reads every sign, and is false once the wait stalled or is
    // past its cap.
    bool goesOn();
    [[nodiscard]] qint64 elapsedMs() const { return m_started.elapsed(); }
    // Why the wait ended, for a failure message ("nothing moved for 10000 ms, 31245 ms after
    // the start").
    [[nodiscard]] QString why() const;

private:
    int m_stallMs;
    int m_capMs;
    QList<Sign> m_signs;
    QList<QByteArray> m_last;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceProgress;
};

// The signs of a running process seen from outside: the processor time it used, in steps of
// `cpuStepMs` (an idle app's timers stay below one step), and how many processes are under it
// (a helper started, such as the web engine's).
ProgressWait::Sign processSign(qint64 pid, int cpuStepMs);
// The processor time, in steps of `cpuStepMs`, of this process's threads but the calling one,
// and of the processes under it, and how many there are: the signs of work a test's thread waits
// for, such as the web engine's (its threads in the test process, its helper processes), while
// the test's own polling does not count.
ProgressWait::Sign helpersSign(int cpuStepMs);
// The size and last change of a file (a log, a description the app rewrites).
ProgressWait::Sign fileSign(const QString& path);
