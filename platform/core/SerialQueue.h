#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A serial background queue: tasks run one at a time, in the order they were added.
// On the real clock each queue has its own worker thread; on the virtual clock the tasks run
// on the main thread through the scheduler, so tests stay deterministic.
// Destroying a queue lets the tasks already added finish first.
class SerialQueue final {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    [[nodiscard]] QString label() const { return m_label; }
    // True while called from one of this queue's tasks.
    [[nodiscard]] bool isCurrent() const;

private:
    struct Worker;

    QString m_label;
    std::shared_ptr<Worker> m_worker; // null on the virtual clock
    std::shared_ptr<int> m_depth;     // tasks of this queue running now (virtual clock)
};
