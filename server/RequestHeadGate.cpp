#include "server/RequestHeadGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr std::size_t kReadChunk = 16384;
// Without a wake-up pipe (none could be made) the gate looks for new connections this often.
constexpr int kPollWithoutWakeUpMs = 50;
// How long a refused connection is read from and its bytes dropped, and how much at most at a
// time, before it is closed.
constexpr auto kLinger = std::chrono::milliseconds(1000);
constexpr std::size_t kLingerReadBytes = 256 * 1024;
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

void closeSocket(int socket)
{
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void sendNow(int socket, const std::string& bytes)
{
    ::send(socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Refuses a connection that gets no place: the answer, then the client's bytes already here are
// dropped before the close, since closing over unread bytes resets the connection and the client
// may lose the answer to the reset.
void refuseBusy(int socket)
{
    sendNow(socket, kBusy);
    ::shutdown(socket, SHUT_WR);
    char chunk[kReadChunk];
    for (std::size_t dropped = 0; dropped < kLingerReadBytes;) {
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            break;
        dropped += std::size_t(n);
    }
    ::close(socket);
}

// The client's address, as text; empty when it cannot be told.
std::string peerAddress(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    return text;
}

} // namespace

RequestHeadGate::RequestHeadGate(const Limits& limits, Ready ready)
    : m_limits([&] {
        Limits checked = limits;
        checked.idleTime = std::max(limits.idleTime, limits.headTime);
        checked.places = std::max<std::size_t>(limits.places, 1);
        checked.perAddress = std::max<std::size_t>(limits.perAddress, 1);
        return checked;
    }())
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

void RequestHeadGate::run()
{
    std::vector<int> adopted;
    std::vector<pollfd> polled;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            adopted.swap(m_adopted);
        }
        auto now = Clock::now();
        for (const int socket : adopted)
            take(socket, now);
        adopted.clear();
        forgetClosed();

        polled.assign(1, pollfd{m_wakeRead, POLLIN, 0});
        auto nearest = Clock::time_point::max();
        for (const Connection& c : m_connections) {
            polled.push_back(pollfd{c.socket, POLLIN, 0});
            nearest = std::min(nearest, c.deadline);
        }
        int timeoutMs = -1;
        if (!m_connections.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nearest - now);
            timeoutMs = int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 3600 * 1000));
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
        now = Clock::now();
        for (std::size_t i = 0; i < m_connections.size(); ++i) {
            Connection& c = m_connections[i];
            if (polled[i + 1].revents != 0)
                readFrom(c, now);
            if (c.socket >= 0 && now >= c.deadline)
                expire(c, now);
        }
        forgetClosed();
    }
    for (Connection& c : m_connections) {
        if (c.socket >= 0)
            close(c);
    }
    m_connections.clear();
    m_held = 0;
    m_underWay = 0;
    std::lock_guard lock(m_mutex);
    for (const int socket : m_adopted)
        closeSocket(socket);
    m_adopted.clear();
}

void RequestHeadGate::forgetClosed()
{
    std::erase_if(m_connections, [](const Connection& c) { return c.socket < 0; });
    m_held = m_connections.size();
    m_underWay = std::size_t(std::count_if(m_connections.begin(), m_connections.end(), [](const Connection& c) {
        return c.phase == Phase::Head || c.phase == Phase::Body;
    }));
}

void RequestHeadGate::take(int socket, Clock::time_point now)
{
    Connection c{socket, peerAddress(socket), Phase::Idle, {}, RequestFraming(kHeadLimitBytes, m_limits.bodyBytes),
                 now + m_limits.idleTime, 0};
    const bool inShare = roomInShare(c.address);
    const auto held = std::size_t(std::count_if(m_connections.begin(), m_connections.end(), [](const Connection& c) { return c.socket >= 0; }));
    if (held >= m_limits.places && !closeOldest(Phase::Closing, nullptr) && !closeOldest(Phase::Idle, nullptr)) {
        // Every place holds a request under way.
        refuseBusy(socket);
        return;
    }
    if (!inShare) {
        // The client's own requests under way keep their places; its newest connection is
        // refused, and lingers like any refusal so that the answer is not lost to a reset.
        c.phase = Phase::Head;
        m_connections.push_back(std::move(c));
        answer(m_connections.back(), "503 Service Unavailable", now);
        return;
    }
    c.inShare = true;
    ++m_idleByAddress[c.address];
    ++m_heldByAddress[c.address];
    m_connections.push_back(std::move(c));
}

bool RequestHeadGate::roomInShare(const std::string& address)
{
    const auto it = m_heldByAddress.find(address);
    if (it == m_heldByAddress.end() || it->second < m_limits.perAddress)
        return true;
    return closeOldest(Phase::Idle, &address);
}

void RequestHeadGate::readFrom(Connection& c, Clock::time_point now)
{
    char chunk[kReadChunk];
    std::size_t dropped = 0;
    for (;;) {
        const ssize_t n = ::recv(c.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            if (c.phase == Phase::Closing) {
                dropped += std::size_t(n);
                if (dropped >= kLingerReadBytes)
                    return;
                continue;
            }
            if (c.phase == Phase::Idle) {
                // The head's own limit counts from its first byte.
                leaveIdle(c);
                c.phase = Phase::Head;
                c.deadline = std::min(c.deadline, now + m_limits.headTime);
            }
            c.received.append(chunk, std::size_t(n));
            moveOn(c, c.framing.advance(c.received), now);
            if (c.socket < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The client went away before its request was complete, or after a refusal.
        close(c);
        return;
    }
}

void RequestHeadGate::moveOn(Connection& c, RequestFraming::State state, Clock::time_point now)
{
    switch (state) {
    case RequestFraming::State::Incomplete:
        if (c.phase == Phase::Head && c.framing.headComplete()) {
            // The body's own limit counts from the head's end.
            c.phase = Phase::Body;
            c.deadline = now + m_limits.bodyTime;
            if (c.framing.expectsContinue())
                sendNow(c.socket, kContinue);
        }
        if (c.phase == Phase::Body) {
            const std::size_t body = c.framing.announcedLength().value_or(c.received.size() - c.framing.headEnd());
            if (!claim(c, body))
                answer(c, "503 Service Unavailable", now);
        }
        return;
    case RequestFraming::State::Complete:
        c.received.resize(c.framing.end());
        m_buffered -= c.claimed;
        c.claimed = 0;
        release(c);
        m_ready(c.socket, std::move(c.received));
        c.socket = -1;
        return;
    case RequestFraming::State::HeadTooLarge:
        answer(c, "431 Request Header Fields Too Large", now);
        return;
    case RequestFraming::State::BodyTooLarge:
        answer(c, "413 Payload Too Large", now);
        return;
    case RequestFraming::State::Malformed:
        answer(c, "400 Bad Request", now);
        return;
    }
}

void RequestHeadGate::expire(Connection& c, Clock::time_point now)
{
    // A client that keeps sending a little is cut too: the limits are for the whole head and the
    // whole body. A connection that sent nothing at all is closed without a word: an answer there
    // would be read as the answer to the next request the client sends on it.
    if (c.phase == Phase::Head || c.phase == Phase::Body)
        answer(c, "408 Request Timeout", now);
    else
        close(c);
}

void RequestHeadGate::answer(Connection& c, const char* status, Clock::time_point now)
{
    sendNow(c.socket, std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    ::shutdown(c.socket, SHUT_WR);
    leaveIdle(c);
    // A refused connection only lingers: it gives way to any other, so it leaves its share.
    release(c);
    m_buffered -= c.claimed;
    c.claimed = 0;
    std::string().swap(c.received);
    c.phase = Phase::Closing;
    c.deadline = now + kLinger;
}

bool RequestHeadGate::claim(Connection& c, std::size_t bytes)
{
    if (bytes <= c.claimed)
        return true;
    if (m_buffered - c.claimed + bytes > kBufferBudgetBytes)
        return false;
    m_buffered += bytes - c.claimed;
    c.claimed = bytes;
    return true;
}

void RequestHeadGate::close(Connection& c)
{
    leaveIdle(c);
    release(c);
    m_buffered -= c.claimed;
    c.claimed = 0;
    closeSocket(c.socket);
    c.socket = -1;
}

void RequestHeadGate::leaveIdle(Connection& c)
{
    if (c.phase != Phase::Idle)
        return;
    c.phase = Phase::Head;
    if (const auto it = m_idleByAddress.find(c.address); it != m_idleByAddress.end() && --it->second == 0)
        m_idleByAddress.erase(it);
}

void RequestHeadGate::release(Connection& c)
{
    if (!c.inShare)
        return;
    c.inShare = false;
    if (const auto it = m_heldByAddress.find(c.address); it != m_heldByAddress.end() && --it->second == 0)
        m_heldByAddress.erase(it);
}

bool RequestHeadGate::closeOldest(Phase phase, const std::string* address)
{
    for (Connection& c : m_connections) {
        if (c.socket >= 0 && c.phase == phase && (!address || c.address == *address)) {
            close(c);
            return true;
        }
    }
    return false;
}
