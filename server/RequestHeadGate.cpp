#include "server/RequestHeadGate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::size_t kReadChunk = 4096;
// Without a wake-up pipe (none could be made) the gate looks for new connections this often.
constexpr int kPollWithoutWakeUpMs = 50;
constexpr char kTimeoutAnswer[] = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

void closeSocket(int socket)
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

// A head ends with an empty line; some clients end their lines with a bare LF.
bool headEnds(const std::string& received, std::size_t from)
{
    const std::size_t start = from > 3 ? from - 3 : 0;
    return received.find("\n\r\n", start) != std::string::npos || received.find("\n\n", start) != std::string::npos;
}

} // namespace

RequestHeadGate::RequestHeadGate(std::chrono::milliseconds timeLimit, std::chrono::milliseconds idleLimit, Ready ready)
    : m_timeLimit(timeLimit)
    , m_idleLimit(std::max(idleLimit, timeLimit))
    , m_ready(std::move(ready))
{
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
    m_thread = std::thread([this] { run(); });
}

RequestHeadGate::~RequestHeadGate()
{
    stop();
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void RequestHeadGate::adopt(int socket)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_adopted.push_back(socket);
            socket = -1;
        }
    }
    if (socket >= 0)
        closeSocket(socket);
    else
        wake();
}

void RequestHeadGate::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

void RequestHeadGate::wake()
{
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(m_wakeWrite, &byte, 1);
}

void RequestHeadGate::refuse(int socket)
{
    ::send(socket, kTimeoutAnswer, sizeof kTimeoutAnswer - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    closeSocket(socket);
}

RequestHeadGate::Progress RequestHeadGate::readMore(Pending& pending)
{
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t n = ::recv(pending.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            const std::size_t before = pending.received.size();
            pending.received.append(chunk, std::size_t(n));
            if (headEnds(pending.received, before) || pending.received.size() >= kHeadLimitBytes)
                return Progress::Complete;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Progress::Waiting;
        // The client went away before its head was complete.
        closeSocket(pending.socket);
        return Progress::Closed;
    }
}

void RequestHeadGate::run()
{
    using Clock = std::chrono::steady_clock;
    std::vector<Pending> pending;
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            const auto deadline = Clock::now() + m_idleLimit;
            for (const int socket : m_adopted) {
                if (pending.size() >= kPendingLimit)
                    refuse(socket);
                else
                    pending.push_back(Pending{socket, {}, deadline});
            }
            m_adopted.clear();
        }
        polled.assign(1, pollfd{m_wakeRead, POLLIN, 0});
        auto nearest = Clock::time_point::max();
        for (const Pending& p : pending) {
            polled.push_back(pollfd{p.socket, POLLIN, 0});
            nearest = std::min(nearest, p.deadline);
        }
        int timeoutMs = -1;
        if (!pending.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - Clock::now());
            timeoutMs = int(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        if (m_wakeRead < 0)
            timeoutMs = timeoutMs < 0 ? kPollWithoutWakeUpMs : std::min(timeoutMs, kPollWithoutWakeUpMs);
        if (::poll(polled.data(), polled.size(), timeoutMs) < 0 && errno != EINTR)
            break;
        if (polled.front().revents != 0) {
            char drain[64];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        // Walked from the back, so that removing one leaves the others' places.
        const auto now = Clock::now();
        for (std::size_t i = pending.size(); i-- > 0;) {
            Pending& p = pending[i];
            Progress progress = Progress::Waiting;
            if (polled[i + 1].revents != 0) {
                const bool idle = p.received.empty();
                progress = readMore(p);
                // The head's own limit counts from its first byte.
                if (idle && progress == Progress::Waiting && !p.received.empty())
                    p.deadline = std::min(p.deadline, now + m_timeLimit);
            }
            if (progress == Progress::Complete) {
                m_ready(p.socket, std::move(p.received));
            } else if (progress == Progress::Waiting && now >= p.deadline) {
                // Also a client that keeps sending a little: the limit is for the whole head. A
                // connection that sent nothing at all is closed without a word: an answer there
                // would be read as the answer to the next request the client sends on it.
                if (p.received.empty())
                    closeSocket(p.socket);
                else
                    refuse(p.socket);
            } else if (progress == Progress::Waiting) {
                continue;
            }
            pending.erase(pending.begin() + std::ptrdiff_t(i));
        }
    }
    for (const Pending& p : pending)
        closeSocket(p.socket);
    std::lock_guard lock(m_mutex);
    for (const int socket : m_adopted)
        closeSocket(socket);
    m_adopted.clear();
}
