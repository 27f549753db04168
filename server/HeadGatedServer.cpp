#include "server/HeadGatedServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr int kAcceptQueue = 1024;

int milliseconds(time_t seconds, time_t microseconds)
{
    return int(seconds * 1000 + microseconds / 1000);
}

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

// A connection whose head the gate has already read: what was read comes first, then the
// socket, each read waiting at most the server's read timeout.
class ReceivedSocketStream final : public httplib::Stream {
public:
    ReceivedSocketStream(int socket, std::string received, int readTimeoutMs, int writeTimeoutMs)
        : m_socket(socket)
        , m_buffer(std::move(received))
        , m_readTimeoutMs(readTimeoutMs)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    bool is_readable() const override { return m_offset < m_buffer.size() || waitFor(POLLIN, m_readTimeoutMs); }
    bool is_writable() const override { return waitFor(POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_offset >= m_buffer.size()) {
            if (!waitFor(POLLIN, m_readTimeoutMs))
                return -1;
            m_buffer.resize(kReadChunk);
            ssize_t n = -1;
            do {
                n = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
            } while (n < 0 && errno == EINTR);
            m_offset = 0;
            m_buffer.resize(n > 0 ? std::size_t(n) : 0);
            if (n <= 0)
                return n;
        }
        const std::size_t count = std::min(size, m_buffer.size() - m_offset);
        std::memcpy(ptr, m_buffer.data() + m_offset, count);
        m_offset += count;
        return ssize_t(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n = -1;
        do {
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
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
};

} // namespace

HeadGatedServer::HeadGatedServer(std::chrono::milliseconds headTimeLimit, std::chrono::milliseconds idleTimeLimit,
                                 std::size_t workers)
    : m_workers(std::make_unique<httplib::ThreadPool>(workers))
{
    m_gate = std::make_unique<RequestHeadGate>(headTimeLimit, idleTimeLimit, [this](int socket, std::string received) {
        m_workers->enqueue([this, socket, received = std::move(received)]() mutable { serve(socket, std::move(received)); });
    });
}

HeadGatedServer::~HeadGatedServer()
{
    finish();
}

void HeadGatedServer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_gate->stop();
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
    return true;
}

void HeadGatedServer::serve(socket_t sock, std::string received)
{
    ReceivedSocketStream stream(sock, std::move(received), milliseconds(read_timeout_sec_, read_timeout_usec_),
                                milliseconds(write_timeout_sec_, write_timeout_usec_));
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}
