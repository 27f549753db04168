/*
 * Runs cpp-httplib's server, but hands each accepted connection to a RequestHeadGate instead of
 * serving it on the listening loop's worker. Once the gate has read a request whole, it calls back
 * with the socket and the bytes it read, and the callback queues serve on the server's own thread
 * pool. serve wraps those bytes in a stream that never reads from the client, lets httplib answer
 * one request, then shuts the socket down and closes it. The constructor first fits the gate's
 * places under the descriptor limit, raising that limit where it may. finish stops the gate and
 * then the pool, and does so only once.
 */
#include "server/HeadGatedServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The backlog that widenAcceptQueue passes to listen; the kernel may cap it lower.
constexpr int kAcceptQueue = 1024;
// The gate's places however low the limit on descriptors.
constexpr std::size_t kFewestPlaces = 16;

// Converts a seconds-plus-microseconds timeout to poll's milliseconds and drops any part below a
// millisecond: 5 s and 1500 µs give 5001.
int milliseconds(time_t seconds, time_t microseconds)
{
    return int(seconds * 1000 + microseconds / 1000);
}

// Gives the numeric host and the port in host byte order for IPv4 or IPv6. If the lookup fails or
// the family is another, the out-parameters keep their old values.
void addressOf(const sockaddr_storage& address, socklen_t length, std::string& ip, int& port)
{
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
        ip = host;
    if (address.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    else if (address.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
}

// A connection whose request the gate has read whole: reading gives what was read, then the end
// of the stream, so that answering it never waits for the client.
class ReceivedSocketStream final : public httplib::Stream {
public:
    ReceivedSocketStream(int socket, std::string received, int writeTimeoutMs)
        : m_socket(socket)
        , m_buffer(std::move(received))
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return true; }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }

    // Copies up to size bytes from where the last read stopped. Once the buffer is spent it
    // returns 0, which the reader takes as the end of the stream.
    ssize_t read(char* ptr, size_t size) override
    {
        const std::size_t count = std::min(size, m_buffer.size() - m_offset);
        std::memcpy(ptr, m_buffer.data() + m_offset, count);
        m_offset += count;
        return ssize_t(count);
    }

    // Waits up to the write timeout for room to send, then sends once and retries only on
    // interruption. A short count is returned for the caller to continue.
    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n = -1;
        do {
            // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE, so the failure comes back as
            // -1.
            n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, length, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            addressOf(address, length, ip, port);
    }

    socket_t socket() const override { return m_socket; }

private:
    // A hang-up or error counts as ready, so the send that follows reports the failure instead of
    // waiting out the timeout.
    bool waitFor(short events, int timeoutMs) const
    {
        pollfd polled{m_socket, events, 0};
        int n = -1;
        do {
            n = ::poll(&polled, 1, timeoutMs);
        } while (n < 0 && errno == EINTR);
        return n > 0 && (polled.revents & (events | POLLHUP | POLLERR)) != 0;
    }

    int m_socket;
    std::string m_buffer;
    std::size_t m_offset = 0;
    int m_writeTimeoutMs;
};

// Connections beyond the limit on descriptors could not be accepted at all: a new client would
// wait unanswered in the listening queue, and the gate could not make room for it.
std::size_t placesWithinDescriptorLimit(std::size_t wanted, std::size_t workers)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return wanted;
    // Example: 1000 places and 8 workers need 1264 descriptors. With a soft limit of 1024 and a
    // hard limit of 4096, the soft limit is raised to 1264 and all 1000 places are kept.
    const rlim_t needed = rlim_t(wanted + HeadGatedServer::kReservedDescriptors + workers);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return wanted;
    const rlim_t reserved = rlim_t(HeadGatedServer::kReservedDescriptors + workers);
    // Example: if the limit stays at 1024 with 8 workers, the gate gets 1024 - 264 = 760 places.
    // At a limit of 200, which does not exceed 264 + 16, the floor of 16 applies.
    return limit.rlim_cur > reserved + kFewestPlaces ? std::size_t(limit.rlim_cur - reserved) : kFewestPlaces;
}

} // namespace

HeadGatedServer::HeadGatedServer(const RequestHeadGate::Limits& limits, std::size_t workers)
    : m_workers(std::make_unique<httplib::ThreadPool>(workers))
{
    RequestHeadGate::Limits fitting = limits;
    fitting.places = placesWithinDescriptorLimit(limits.places, workers);
    m_gate = std::make_unique<RequestHeadGate>(fitting, [this](int socket, std::string received) {
        // The callback only queues the work, so the gate does not wait for the answer. Both
        // lambdas capture this.
        m_workers->enqueue([this, socket, received = std::move(received)]() mutable { serve(socket, std::move(received)); });
    });
}

HeadGatedServer::~HeadGatedServer()
{
    finish();
}

void HeadGatedServer::finish()
{
    // Makes a second call, such as the destructor's after an explicit finish, do nothing.
    if (m_finished)
        return;
    m_finished = true;
    m_gate->stop();
    // This runs after the gate has stopped; httplib's pool shutdown lets the queued requests run
    // before joining its threads.
    m_workers->shutdown();
}

void HeadGatedServer::widenAcceptQueue()
{
    // Listening again on a listening socket only changes the length of its queue.
    ::listen(svr_sock_, kAcceptQueue);
}

bool HeadGatedServer::process_and_close_socket(socket_t sock)
{
    // The listening loop's worker only passes the connection on: its head is read at the gate.
    m_gate->adopt(sock);
    // The gate now holds the socket, so this worker does not close it.
    return true;
}

void HeadGatedServer::serve(socket_t sock, std::string received)
{
    ReceivedSocketStream stream(sock, std::move(received), milliseconds(write_timeout_sec_, write_timeout_usec_));
    bool closed = false;
    // close_connection is forced to true so httplib answers this one request and looks for no
    // other.
    process_request(stream, true, closed, nullptr);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}
