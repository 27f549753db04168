/*
 * Keeps pending tasks in a map ordered by (due time, sequence number), so begin() is always the
 * next task and equal due times run in scheduling order, with an index from each id to its key, or
 * to nullopt while it runs. Every entry point takes the recursive mutex and calls followClock()
 * first, so a clock swapped into Clock's seam empties the queue before anything reads it. runOne()
 * removes one due task under the lock, runs it with the lock released, then requeues a repeating
 * one. On a real clock a queued wake and a single-shot timer drive runDueTasks(); on a virtual
 * clock advanceTo() runs the tasks itself.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/VirtualClock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A repeating task never runs more often than this, so a zero interval cannot spin.
constexpr double kMinimumInterval = 0.001;
// The longest single wait of the real timer, well inside its int milliseconds: a task further
// off is reached in several waits, each finding nothing due yet and waiting again.
constexpr double kLongestTimerWait = 24 * 60 * 60.0;

} // namespace

Scheduler& Scheduler::instance()
{
    static Scheduler* scheduler = new Scheduler(); // lives as long as the process
    return *scheduler;
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::followClock() const
{
    auto clock = Clock::seam().get();
    // Same instance as before: the queue stays valid.
    if (clock == m_clock)
        return;
    m_clock = std::move(clock);
    // Null when the installed clock is not a VirtualClock.
    m_virtual = dynamic_cast<VirtualClock*>(m_clock.get());
    // Due times on another clock mean nothing on this one. The old tasks die after the swap, so
    // one whose captures cancel or schedule on destruction finds a consistent queue.
    auto oldQueue = std::exchange(m_queue, {});
    auto oldIndex = std::exchange(m_index, {});
}

bool Scheduler::isVirtual() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    return m_virtual != nullptr;
}

const Clock& Scheduler::clock() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    return *m_clock;
}

double Scheduler::now() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    return m_clock->now();
}

qint64 Scheduler::currentMSecsSinceEpoch() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    return m_clock->currentMSecsSinceEpoch();
}

QDateTime Scheduler::currentDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(currentMSecsSinceEpoch());
}

void Scheduler::setVirtualWallStart(qint64 msecsSinceEpoch)
{
    std::lock_guard lock(m_mutex);
    followClock();
    Q_ASSERT(m_virtual);
    if (m_virtual)
        m_virtual->setStartMSecsSinceEpoch(msecsSinceEpoch);
}

Scheduler::TaskId Scheduler::runOnMain(Task task)
{
    // Due at once, but it still runs from the posted wake, never inside this call.
    return schedule(now(), 0.0, std::move(task));
}

Scheduler::TaskId Scheduler::after(double seconds, Task task)
{
    // A negative delay is clamped to 0, so it cannot jump ahead of tasks already due.
    return schedule(now() + std::max(0.0, seconds), 0.0, std::move(task));
}

Scheduler::TaskId Scheduler::every(double intervalSeconds, Task task)
{
    // every(0, task), for example, repeats every 0.001 seconds.
    const double interval = std::max(kMinimumInterval, intervalSeconds);
    return schedule(now() + interval, interval, std::move(task));
}

Scheduler::TaskId Scheduler::schedule(double due, double interval, Task task)
{
    TaskId id = 0;
    {
        std::lock_guard lock(m_mutex);
        followClock();
        id = m_nextId++;
        // The sequence number keeps equal due times in scheduling order.
        const Key key{due, m_nextSeq++};
        m_queue.emplace(key, Entry{id, std::move(task), interval});
        m_index.emplace(id, key);
    }
    // Posted after the lock is released.
    wakeMain();
    return id;
}

bool Scheduler::cancel(TaskId id)
{
    std::lock_guard lock(m_mutex);
    followClock();
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return false;
    // nullopt means the task is running now: erasing its index entry keeps runOne() from
    // requeueing it, and the answer is false.
    const bool pending = it->second.has_value();
    if (pending)
        m_queue.erase(*it->second);
    m_index.erase(it);
    return pending;
}

bool Scheduler::isScheduled(TaskId id) const
{
    std::lock_guard lock(m_mutex);
    followClock();
    const auto it = m_index.find(id);
    return it != m_index.end() && it->second.has_value();
}

bool Scheduler::isMainThread()
{
    const auto* app = QCoreApplication::instance();
    // Without an application object every caller counts as the main thread.
    return app ? QThread::currentThread() == app->thread() : true;
}

bool Scheduler::runOne(double limit, bool moveClock)
{
    Entry entry;
    double due = 0.0;
    {
        std::lock_guard lock(m_mutex);
        followClock();
        if (m_queue.empty())
            return false;
        auto first = m_queue.begin();
        due = first->first.first;
        if (due > limit)
            return false;
        entry = std::move(first->second);
        m_queue.erase(first);
        // Marks the task as running so a cancel() during the run can stop a repeating one.
        m_index[entry.id] = std::nullopt;
        // Time on a virtual clock jumps to the task's due time, so the task sees its own time as
        // now; it never moves backwards.
        if (moveClock && m_virtual && due > m_virtual->now())
            m_virtual->setNow(due);
    }
    entry.task();
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_index.find(entry.id);
        // The entry is gone when the task was cancelled while running, or when a clock swap
        // cleared the index; then it is dropped.
        if (it != m_index.end() && !it->second.has_value()) {
            if (entry.interval > 0.0) {
                // Repeat on the task's own grid; a late real-clock run catches up without bursts.
                double next = due + entry.interval;
                // Interval 1, due 10, run finishing at 12.5: next would be 11, already past, so it
                // becomes 13.5.
                if (!m_virtual && next < m_clock->now())
                    next = m_clock->now() + entry.interval;
                const Key key{next, m_nextSeq++};
                it->second = key;
                m_queue.emplace(key, std::move(entry));
            } else {
                m_index.erase(it);
            }
        }
    }
    return true;
}

int Scheduler::runDueTasks()
{
    int count = 0;
    // now() is read again before each task, so tasks that come due during the batch also run.
    while (runOne(now(), false))
        ++count;
    // A virtual clock has no timer; tests move it with advance().
    if (!isVirtual())
        rearmTimer();
    return count;
}

void Scheduler::advance(double seconds)
{
    advanceTo(now() + std::max(0.0, seconds));
}

void Scheduler::advanceTo(double time)
{
    Q_ASSERT(isVirtual());
    if (!isVirtual())
        return;
    // Tasks scheduled by a running task before the target time run in this same call.
    while (runOne(time, true)) {
    }
    std::lock_guard lock(m_mutex);
    followClock();
    // The clock ends at the target even when no task was due there.
    if (m_virtual && time > m_virtual->now())
        m_virtual->setNow(time);
}

int Scheduler::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    return int(m_queue.size());
}

std::optional<double> Scheduler::nextDueTime() const
{
    std::lock_guard lock(m_mutex);
    followClock();
    if (m_queue.empty())
        return std::nullopt;
    return m_queue.begin()->first.first;
}

void Scheduler::wakeMain()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    {
        std::lock_guard lock(m_mutex);
        // At most one wake waits in the event queue; the flag is cleared before the batch, so
        // tasks scheduled during it post a new one.
        if (m_wakePosted)
            return;
        m_wakePosted = true;
    }
    // Queued to the application object's thread, so tasks scheduled from another thread still run
    // on the main thread.
    QMetaObject::invokeMethod(
        app,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                m_wakePosted = false;
            }
            runDueTasks();
        },
        Qt::QueuedConnection);
}

void Scheduler::rearmTimer()
{
    // The timer is made and started only on the main thread.
    if (!isMainThread())
        return;
    if (!m_timer) {
        m_timer = new QTimer();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] { runDueTasks(); });
    }
    const auto next = nextDueTime();
    if (!next) {
        m_timer->stop();
        return;
    }
    // A wait past 24.8 days would not fit the timer's int milliseconds.
    const double wait = std::clamp(*next - now(), 0.0, kLongestTimerWait);
    // Rounding up keeps the timer from firing before the due time: a wait of 0.0004 s becomes 1
    // ms.
    m_timer->start(int(std::ceil(wait * 1000.0)));
}
