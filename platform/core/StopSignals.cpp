/*
 * Turns SIGINT and SIGTERM into an event-loop call through a self-pipe: the handler writes one
 * byte, a QSocketNotifier on the read end wakes the loop, and drain empties the pipe and calls
 * onStop.
 */
#include "platform/core/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

// Written by the signal handler, so a plain, lock-free value.
volatile std::sig_atomic_t g_writeEnd = -1;

void onSignal(int)
{
    // Read once into a local; -1 means no instance is active.
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
}

} // namespace

StopSignals::StopSignals(std::function<void()> onStop, QObject* parent)
    : QObject(parent)
    , m_onStop(std::move(onStop))
{
    // O_NONBLOCK keeps the handler's write from blocking on a full pipe and lets drain's loop stop
    // at an empty one.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    // Set before the handlers are installed, so a signal arriving at once finds a write end.
    g_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals()
{
    for (const int signal : kStopSignals)
        std::signal(signal, SIG_DFL);
    // Cleared before the pipe closes, so a late signal writes nothing.
    g_writeEnd = -1;
    delete m_notifier;
    for (const int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void StopSignals::drain()
{
    char bytes[16];
    // Signals that arrive before the loop runs collapse into a single onStop call.
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (m_onStop)
        m_onStop();
}
