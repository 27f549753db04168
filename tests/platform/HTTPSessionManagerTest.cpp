#include <gtest/gtest.h>

#include <atomic>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "platform/core/Configuration.h"
#include "platform/core/RealClock.h"
#include "platform/net/Gzip.h"
#include "platform/net/HTTPResponseSerializer.h"
#include "platform/net/HTTPSessionManager.h"
#include "tests/support/TestSupport.h"

namespace {

struct Result {
    bool done = false;
    bool succeeded = false;
    std::optional<HTTPError> error;
};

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
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_request;
};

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
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxAnswerBytes), 64.0 * 1024);
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxInflatedBytes), 1024.0 * 1024);
    CannedServer server(GetParam().answer);
    auto manager = HTTPSessionManager::create();
    Result r;
    ASSERT_NE(manager->GET(server.url(), succeed(r), fail(r)), nullptr);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return r.done; }, 10000));
    EXPECT_EQ(r.succeeded, GetParam().succeeds);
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
    QJsonValue responseObject(const HTTPURLResponse& response, const QByteArray& data,
                              std::optional<HTTPError>* error) const override
    {
        readOn = QThread::currentThread();
        return HTTPResponseSerializer::responseObject(response, data, error);
    }
    mutable std::atomic<QThread*> readOn = nullptr;
};

} // namespace

TEST(HTTPSessionManagerRealClock, ALargeAnswerIsReadOffTheMainThreadAndDeliveredOnIt)
{
    corvex::test::processEvents();
    corvex::Scoped<RealClock> realClock;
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
    EXPECT_NE(serializer->readOn.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST_F(HTTPSessionManagerTest, AUrlThatCannotBeSentFailsLaterWithoutATask)
{
    auto manager = HTTPSessionManager::create();
    for (const QString& url : {QStringLiteral("http://127.0.0.1:1/a b"), QStringLiteral("ftp://127.0.0.1/x"), QString()}) {
        Result r;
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
    task->cancel(); // after the end: nothing
    corvex::test::processEvents(10);
    EXPECT_EQ(task->state(), HTTPDataTask::State::Completed);
}
