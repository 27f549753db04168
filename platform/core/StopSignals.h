#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a call of onStop on the thread that made it, through the event
// loop: the signal handler itself only writes one byte to a pipe (nothing else is safe there).
// One instance at a time; the default handlers come back when it goes.
class StopSignals final : public QObject {
public:
    explicit StopSignals(std::function<void()> onStop, QObject* parent = nullptr);
    ~StopSignals() override;

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe or the handlers could not be set up.
    [[nodiscard]] bool isActive() const { return m_notifier != nullptr; }

private:
    void drain();

    std::function<void()> m_onStop;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
