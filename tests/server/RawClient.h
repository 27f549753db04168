#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace corvex::test {

// A client of the stand-in on a plain socket, which sends exactly what it is told when it is
// told, from a loopback address of its choice (any of 127.0.0.0/8), so that a test can be
// several clients.
class RawClient {
public:
    explicit RawClient(quint16 port, const char* from = nullptr)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            if (::inet_pton(AF_INET, from, &local.sin_addr) != 1
                || ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
                return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    [[nodiscard]] bool connected() const { return m_connected; }
    bool send(const QByteArray& bytes) { return ::send(m_socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size(); }
    // Takes what arrived without waiting; false once the server closed or reset the connection.
    bool stillOpen()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                m_received.append(chunk, n);
                continue;
            }
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        }
    }
    [[nodiscard]] const QByteArray& received() const { return m_received; }
    // What came after the answer's head.
    [[nodiscard]] QByteArray body() const
    {
        const auto end = m_received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : m_received.mid(end + 4);
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    QByteArray m_received;
};

} // namespace corvex::test
