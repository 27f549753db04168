/*
 * Runs queued tasks one at a time in order, either on a worker thread of the queue's own or, when
 * the scheduler is virtual, on the main thread through Scheduler::runOnMain. The Worker is shared
 * between the queue and its thread, so it lives on after the queue if the thread is detached.
 */
#include "platform/core/SerialQueue.h"

#include "platform/core/Scheduler.h"

struct SerialQueue::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::thread thread;

    void run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                // The predicate absorbs spurious wakeups; once stopping is set, the loop still
                // takes tasks until the deque is empty, so tasks added before destruction run.
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty())
                    return; // stopping and drained
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // Runs outside the lock, so a task may call async on its own queue without
            // deadlocking.
            task();
        }
    }
};

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_depth(std::make_shared<int>(0))
{
    if (!Scheduler::instance().isVirtual()) {
        m_worker = std::make_shared<Worker>();
        // The lambda holds its own reference to the worker, keeping it alive for as long as the
        // thread runs.
        m_worker->thread = std::thread([worker = m_worker] { worker->run(); });
    }
}

SerialQueue::~SerialQueue()
{
    if (!m_worker)
        return;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->stopping = true;
    }
    m_worker->wake.notify_all();
    // A thread cannot join itself (std::thread::join throws), so when the queue dies inside its
    // own task the thread is detached and drains on the shared worker.
    if (m_worker->thread.get_id() == std::this_thread::get_id())
        m_worker->thread.detach(); // the last owner went away inside one of our own tasks
    else
        m_worker->thread.join();
}

void SerialQueue::async(std::function<void()> task)
{
    if (!m_worker) {
        // The shared depth counter lets isCurrent answer for the main thread, and it stays valid
        // for a task that outlives the queue.
        Scheduler::instance().runOnMain([depth = m_depth, task = std::move(task)] {
            ++*depth;
            task();
            --*depth;
        });
        return;
    }
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->tasks.push_back(std::move(task));
    }
    m_worker->wake.notify_one();
}

bool SerialQueue::isCurrent() const
{
    if (!m_worker)
        return *m_depth > 0;
    return m_worker->thread.get_id() == std::this_thread::get_id();
}
