/*
 * Runs HTTPSessionManager against local servers. One is a Qt server that sends a fixed answer. The
 * other is a raw-socket server on its own thread that streams a body with no end. Each test hands
 * GET a success callback and a failure callback that fill a Result, then runs the event loop with
 * waitUntil until `done` is set. The cases cover size bounds on raw and gzip-inflated bodies,
 * which thread reads the answer and which delivers it, URLs that cannot be sent, refused
 * connections, and a body with no length that must stop at the configured bound.
 */
#include "platform/core/Configuration.h"
#include "platform/core/RealClock.h"
#include "platform/net/Gzip.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/HTTPSessionManager.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Filled by the callbacks below. The tests wait on `done`; `succeeded` and `error` tell which
// callback ran.
struct Result {
    bool done = false;
    bool succeeded = false;
    std::optional<HTTPError> error;
};

// The callback captures `r` by reference, so the Result must outlive the request.
HTTPSessionManager::Success succeed(Result& r)
{
    return [&r](HTTPDataTask&, const QJsonValue&) {
        r.done = true;
        r.succeeded = true;
    };
}

HTTPSessionManager::Failure fail(Result& r)
{
    return [&r](HTTPDataTask*, const HTTPError& e) {
        r.done = true;
        r.error = e;
    };
}

// Answers every request with the given bytes, then closes the connection.
class CannedServer final {
public:
    explicit CannedServer(QByteArray answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // Waits for the blank line that ends the request headers; a partial read
                    // returns and waits for more data.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    // Closing after the answer is what ends a body that carries no Content-Length.
                    socket->disconnectFromHost();
                });
                // Each socket deletes itself once it has disconnected.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one and url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_request;
};

// Builds a 200 answer. Content-Length is sent only when `promised` is non-negative, and it need
// not match the body. For example, answerWith("0123456789", {}, 1000) promises 1000 bytes but
// sends 10.
QByteArray answerWith(const QByteArray& body, const QByteArray& extraHeaders = {}, qsizetype promised = -1)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (promised >= 0)
        head += "Content-Length: " + QByteArray::number(promised) + "\r\n";
    return head + extraHeaders + "\r\n" + body;
}

} // namespace

using HTTPSessionManagerTest = corvex::test::AppTest;

struct BodyCase {
    const char* name;
    QByteArray answer;
    bool succeeds;
};

void PrintTo(const BodyCase& row, std::ostream* os)
{
    *os << row.name;
}

class HTTPBodyTest : public corvex::test::AppTest, public ::testing::WithParamInterface<BodyCase> {};

// Bounded answers and bodies cut short end as transport failures, never as a success.
TEST_P(HTTPBodyTest, EndsAsATransportFailureUnlessWholeAndBounded)
{
    // The bounds are 64 KiB on the wire and 1 MiB once inflated, and the rows are sized around
    // them. 100 KiB raw is past the first bound. 512 KiB of zeros inflates within the second; 8
    // MiB does not.
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxAnswerBytes), 64.0 * 1024);
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxInflatedBytes), 1024.0 * 1024);
    CannedServer server(GetParam().answer);
    auto manager = HTTPSessionManager::create();
    Result r;
    ASSERT_NE(manager->GET(server.url(), succeed(r), fail(r)), nullptr);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }, 10000));
    EXPECT_EQ(r.succeeded, GetParam().succeeds);
    // Every failing row must fail as Transport, not as some other kind.
    if (!GetParam().succeeds) {
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->kind, HTTPError::Kind::Transport);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HTTPBodyTest,
    ::testing::Values(BodyCase{"WholeBody", answerWith("0123456789", {}, 10), true},
                      BodyCase{"CutShort", answerWith("0123456789", {}, 1000), false},
                      BodyCase{"PromisedPastTheBound", answerWith(QByteArray(100 * 1024, 'a'), {}, 100 * 1024), false},
                      BodyCase{"UnpromisedPastTheBound", answerWith(QByteArray(100 * 1024, 'a')), false},
                      BodyCase{"InflatesWithinTheBound", answerWith(Gzip::compress(QByteArray(512 * 1024, 0)), "Content-Encoding: gzip\r\n"), true},
                      BodyCase{"InflatesPastTheBound", answerWith(Gzip::compress(QByteArray(8 * 1024 * 1024, 0)), "Content-Encoding: GZIP\r\n"), false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Remembers the thread it read the answer on.
class ThreadRecordingSerializer final : public HTTPResponseSerializer {
public:
    // Records the calling thread on each call, then hands the answer to the base serializer
    // unchanged.
    QJsonValue responseObject(const HTTPURLResponse& response, const QByteArray& data,
                              std::optional<HTTPError>* error) const override
    {
        readOn = QThread::currentThread();
        return HTTPResponseSerializer::responseObject(response, data, error);
    }
    // Atomic because the reading thread writes it and the test thread reads it.
    mutable std::atomic<QThread*> readOn = nullptr;
};

} // namespace

TEST(HTTPSessionManagerRealClock, ALargeAnswerIsReadOffTheMainThreadAndDeliveredOnIt)
{
    corvex::test::processEvents();
    corvex::Scoped<RealClock> realClock;
    // A large compressed body, so reading and inflating it is real work that the test can place on
    // a thread.
    CannedServer server(answerWith(Gzip::compress(QByteArray(2 * 1024 * 1024, 'x')), "Content-Encoding: gzip\r\n"));
    auto serializer = std::make_shared<ThreadRecordingSerializer>();
    auto manager = HTTPSessionManager::create();
    manager->setResponseSerializer(serializer);
    Result r;
    QThread* deliveredOn = nullptr;
    manager->GET(server.url(), [&](HTTPDataTask&, const QJsonValue&) {
        deliveredOn = QThread::currentThread();
        r.done = r.succeeded = true;
    }, fail(r));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }, 10000));
    EXPECT_TRUE(r.succeeded);
    // The serializer ran on some thread other than the application's main thread.
    EXPECT_NE(serializer->readOn.load(), QCoreApplication::instance()->thread());
    // The success callback still ran on the main thread.
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST_F(HTTPSessionManagerTest, AUrlThatCannotBeSentFailsLaterWithoutATask)
{
    auto manager = HTTPSessionManager::create();
    // Three URLs that cannot be sent: one with a space in the path, one with a non-HTTP scheme,
    // and an empty string.
    for (const QString& url : {QStringLiteral("http://127.0.0.1:1/a b"), QStringLiteral("ftp://127.0.0.1/x"), QString()}) {
        Result r;
        // GET returns no task for these. The failure callback is not called inside GET but on a
        // later turn of the event loop, which the next line checks.
        EXPECT_EQ(manager->GET(url, succeed(r), fail(r)), nullptr);
        EXPECT_FALSE(r.done);
        ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }, 1000)) << qPrintable(url);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->kind, HTTPError::Kind::InvalidRequest);
    }
}

TEST_F(HTTPSessionManagerTest, NoServerIsATransportFailure)
{
    // A port that was free a moment ago.
    QTcpServer probe;
    // Listening and then closing frees the port again, so a connection to it is expected to be
    // refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    auto manager = HTTPSessionManager::create();
    Result r;
    const auto task = manager->GET(QStringLiteral("http://127.0.0.1:%1/x").arg(port), succeed(r), fail(r));
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }));
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->kind, HTTPError::Kind::Transport);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Completed);
    // Cancelling a task that has already completed leaves its state Completed, even after more
    // events are processed.
    task->cancel(); // after the end: nothing
    corvex::test::processEvents(10);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Completed);
}

namespace {

// Answers with a body of no stated length that goes on for as long as the client reads it, from
// a thread of its own (as a server in another process would), counting what the client took.
class EndlessBodyServer final {
public:
    // Each send offers up to 256 KiB.
    static constexpr qint64 kChunk = 256 * 1024;
    static constexpr qint64 kMost = 1024LL * 1024 * 1024; // far past any bound, not endless
    // A client that takes nothing for this long has stopped reading.
    static constexpr int kStalledMs = 100;

    // Binds to port 0 on loopback and reads the chosen port back with getsockname. On any failure
    // m_port stays 0 and no thread starts.
    EndlessBodyServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The thread serves a single connection, then marks the server ended.
        m_thread = std::thread([this] { serveOne(); });
    }
    // Sets m_go to free a thread waiting to send, and sets m_ended to free any waiter. It then
    // shuts the listening socket so that a blocked accept4 returns before the join.
    ~EndlessBodyServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_go = true;
            m_ended = true;
        }
        m_changed.notify_all();
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(m_port); }
    [[nodiscard]] bool asked() const { return m_asked; }
    // Starts the body and blocks the calling thread until the client stopped taking it or took
    // `bytes` of it.
    void streamWhileBlocked(qint64 bytes)
    {
        // Sets m_go under the lock so stream() sends its head, then waits. The calling thread
        // blocks here, so its event loop does not run meanwhile.
        std::unique_lock lock(m_mutex);
        m_go = true;
        m_changed.notify_all();
        // Returns once the client stalls, the connection ends, or `bytes` have been sent.
        m_changed.wait(lock, [&] { return m_stalled || m_ended || m_sent >= bytes; });
    }
    // The bytes the client's side took, once the connection ended.
    [[nodiscard]] qint64 sentWhenEnded()
    {
        std::unique_lock lock(m_mutex);
        // Waits for serveOne to finish, so the count is final.
        m_changed.wait(lock, [&] { return m_ended; });
        return m_sent;
    }

private:
    void serveOne()
    {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            stream(connection);
            ::close(connection);
        }
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    void stream(int connection)
    {
        QByteArray request;
        char buffer[4096];
        // Reads until the request headers are complete; a connection that closes or fails before
        // that ends without anything sent.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, n);
        }
        m_asked = true;
        {
            std::unique_lock lock(m_mutex);
            // Holds the answer back until streamWhileBlocked or the destructor sets m_go.
            m_changed.wait(lock, [&] { return m_go; });
        }
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        if (::send(connection, head.constData(), size_t(head.size()), MSG_NOSIGNAL) <= 0)
            return;
        const QByteArray chunk(kChunk, 'z');
        while (m_sent < kMost) {
            pollfd writable{connection, POLLOUT, 0};
            // A zero from poll means the socket stayed unwritable for kStalledMs, so the client
            // has stopped reading. m_stalled wakes the waiter, and the loop keeps trying in case
            // reading resumes.
            if (::poll(&writable, 1, kStalledMs) == 0) {
                std::lock_guard lock(m_mutex);
                m_stalled = true;
                m_changed.notify_all();
                continue;
            }
            // MSG_DONTWAIT makes a send return with as much as fits. MSG_NOSIGNAL turns a closed
            // peer into an error instead of a SIGPIPE.
            const ssize_t n = ::send(connection, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            // EAGAIN means retry; any other error, or 0, means the client closed, which ends the
            // stream.
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0)
                return;
            std::lock_guard lock(m_mutex);
            // Counts the bytes the kernel accepted, which includes bytes still sitting in socket
            // buffers that the client has not read.
            m_sent += n;
            m_changed.notify_all();
        }
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_asked = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // m_go, m_stalled, m_ended and m_sent are guarded by m_mutex and signalled through m_changed.
    bool m_go = false;
    bool m_stalled = false;
    bool m_ended = false;
    qint64 m_sent = 0;
};

} // namespace

// A body without a length stops at the bound as it is crossed, even while the window is busy and
// hears of nothing: the access manager's own thread reads ahead only as far as the bound (the
// system's socket buffers lie between), not on and on until the main thread looks.
TEST_F(HTTPSessionManagerTest, ABodyWithoutALengthStopsAtTheBound)
{
    constexpr qint64 kBound = 1024 * 1024;
    // Allows for the bound plus 48 MiB of socket buffering. With the 1 MiB bound, more than 49 MiB
    // taken means the client went on reading past the bound.
    constexpr qint64 kSocketBuffers = 48 * 1024 * 1024;
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxAnswerBytes), double(kBound));
    EndlessBodyServer server;
    auto manager = HTTPSessionManager::create();
    Result r;
    ASSERT_NE(manager->GET(server.url(), succeed(r), fail(r)), nullptr);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return server.asked(); }, 10000));
    // Blocks the main thread while the body flows, so the bound can only be kept by reading that
    // happens off the main thread.
    server.streamWhileBlocked(kBound + kSocketBuffers);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }, 60000));
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->kind, HTTPError::Kind::Transport);
    EXPECT_LT(server.sentWhenEnded(), kBound + kSocketBuffers);
}
