#include <gtest/gtest.h>

#include <QTcpServer>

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

} // namespace

using HTTPSessionManagerTest = corvex::test::AppTest;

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
