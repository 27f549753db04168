#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

class Clock;
class QTimer;
class VirtualClock;

// Runs work on the main thread: as soon as possible, after a delay, or repeatedly, and lets it
// be cancelled. Every delay of the app goes through here, on the clock installed in Clock's
// seam, so a test that installs a virtual clock can move time exactly (advance) instead of
// sleeping. When the installed clock changes, the tasks pending on the earlier one are dropped,
// so a test starts clean and leaves nothing behind.
//
// Tasks run on the main thread, in order of due time, then in order of scheduling. Scheduling
// and cancelling are safe from any thread.
class Scheduler final {
public:
    using Task = std::function<void()>;
    using TaskId = quint64;

    [[nodiscard]] static Scheduler& instance();

    [[nodiscard]] bool isVirtual() const;

    [[nodiscard]] const Clock& clock() const;
    [[nodiscard]] double now() const;
    [[nodiscard]] qint64 currentMSecsSinceEpoch() const;
    [[nodiscard]] QDateTime currentDateTime() const;
    // Virtual clock only: where wall time starts (ms since the epoch).
    void setVirtualWallStart(qint64 msecsSinceEpoch);

    TaskId runOnMain(Task task);
    TaskId after(double seconds, Task task);
    TaskId every(double intervalSeconds, Task task);
    // True when the task was still pending (a running repeating task stops after this run).
    bool cancel(TaskId id);
    [[nodiscard]] bool isScheduled(TaskId id) const;

    [[nodiscard]] static bool isMainThread();

    // Runs every task due by now; returns how many ran. The event loop calls this by itself.
    int runDueTasks();
    // Virtual clock only: moves time forward, running each task at its own due time.
    void advance(double seconds);
    void advanceTo(double time);
    [[nodiscard]] int pendingCount() const;
    [[nodiscard]] std::optional<double> nextDueTime() const;

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

private:
    Scheduler();
    ~Scheduler();

    struct Entry {
        TaskId id = 0;
        Task task;
        double interval = 0.0;
    };
    using Key = std::pair<double, quint64>;

    // With m_mutex held: takes up the installed clock, dropping the tasks of an earlier one.
    void followClock() const;
    TaskId schedule(double due, double interval, Task task);
    bool runOne(double limit, bool moveClock);
    void wakeMain();
    void rearmTimer();

    mutable std::recursive_mutex m_mutex;
    mutable std::shared_ptr<Clock> m_clock;
    mutable VirtualClock* m_virtual = nullptr;
    mutable std::map<Key, Entry> m_queue;
    mutable std::unordered_map<TaskId, std::optional<Key>> m_index; // nullopt: running now
    TaskId m_nextId = 1;
    quint64 m_nextSeq = 1;
    bool m_wakePosted = false;
    QTimer* m_timer = nullptr;
};
