#include "server/StandInServer.h"
#include "tests/server/RawClient.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using corvex::test::RawClient;
using corvex::test::waitUntil;

namespace {

constexpr auto kHalfHead = "GET /dov2012/l4.php?m=live&c=no_such_op HTTP/1.1\r\nHost: 127.0.0.1\r\n";

} // namespace

class SlowClientTest : public corvex::test::StandInTest {
protected:
    void restartWithHeadLimit(int milliseconds, int idleMilliseconds = StandInServer::kDefaultIdleTimeLimitMs)
    {
        server.stop();
        server.setHeadTimeLimit(milliseconds);
        server.setIdleTimeLimit(idleMilliseconds);
        ASSERT_TRUE(server.start());
    }
    // Lets real time pass: the gate's limits run on the wall clock.
    static void letPass(int milliseconds)
    {
        QElapsedTimer passing;
        passing.start();
        waitUntil([&] { return passing.elapsed() > milliseconds; }, milliseconds + 20000);
    }
};

// Many connections that sent half a request and went quiet take no worker: a whole request
// sent after them is answered while they are all still waiting.
TEST_F(SlowClientTest, IdleHalfSentRequestsDoNotDelayAWholeOne)
{
    ASSERT_NO_FATAL_FAILURE(restartWithHeadLimit(60000));
    constexpr int kIdle = 64; // far more than the server has workers
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(idle.back()->connected());
        ASSERT_TRUE(idle.back()->send(kHalfHead));
    }
    RawClient whole(server.port());
    ASSERT_TRUE(whole.connected());
    ASSERT_TRUE(whole.send(QByteArray(kHalfHead) + "Connection: close\r\n\r\n"));
    EXPECT_TRUE(waitUntil([&] { return !whole.stillOpen(); }, 20000)) << "the whole request was not answered";
    EXPECT_TRUE(whole.received().startsWith("HTTP/1.1 404")) << whole.received().toStdString();
    for (int i = 0; i < kIdle; ++i)
        EXPECT_TRUE(idle[i]->stillOpen()) << "idle connection " << i << " was cut before the whole request was answered";
}

// A client sending its head a line at a time, each line well within the read timeout, is still
// cut when the head as a whole takes too long.
TEST_F(SlowClientTest, AHeadSentLineByLineIsCutAtTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(restartWithHeadLimit(400));
    RawClient slow(server.port());
    ASSERT_TRUE(slow.connected());
    ASSERT_TRUE(slow.send(kHalfHead));
    QElapsedTimer sinceLine;
    sinceLine.start();
    int lines = 0;
    const bool cut = waitUntil(
        [&] {
            if (!slow.stillOpen())
                return true;
            if (sinceLine.elapsed() >= 50) {
                sinceLine.restart();
                // A send may fail only once the server closed the connection.
                if (!slow.send(QByteArray("X-Line: ") + QByteArray::number(++lines) + "\r\n"))
                    return true;
            }
            return false;
        },
        15000);
    EXPECT_TRUE(cut) << "still reading after " << lines << " lines";
    EXPECT_TRUE(slow.received().isEmpty() || slow.received().startsWith("HTTP/1.1 408")) << slow.received().toStdString();
    // The server answers others as before.
    RawClient next(server.port());
    ASSERT_TRUE(next.send(QByteArray(kHalfHead) + "Connection: close\r\n\r\n"));
    EXPECT_TRUE(waitUntil([&] { return !next.stillOpen(); }, 10000));
    EXPECT_TRUE(next.received().startsWith("HTTP/1.1 404")) << next.received().toStdString();
}

// A connection opened ahead of a request is kept past the head's limit: clients open them early
// and send on them later. Its head, once begun, has the head's limit.
TEST_F(SlowClientTest, AConnectionOpenedAheadIsAnsweredWhenItsRequestComesLater)
{
    ASSERT_NO_FATAL_FAILURE(restartWithHeadLimit(200, 60000));
    RawClient early(server.port());
    ASSERT_TRUE(early.connected());
    letPass(1000);
    ASSERT_TRUE(early.stillOpen()) << early.received().toStdString();
    ASSERT_TRUE(early.send(QByteArray(kHalfHead) + "Connection: close\r\n\r\n"));
    EXPECT_TRUE(waitUntil([&] { return !early.stillOpen(); }, 10000));
    EXPECT_TRUE(early.received().startsWith("HTTP/1.1 404")) << early.received().toStdString();
}

// An unused connection is dropped after the idle limit without an answer: a 408 there would be
// taken for the answer to whatever the client sends on it next.
TEST_F(SlowClientTest, AConnectionThatSentNothingIsClosedWithoutAnAnswer)
{
    ASSERT_NO_FATAL_FAILURE(restartWithHeadLimit(200, 400));
    RawClient unused(server.port());
    ASSERT_TRUE(unused.connected());
    EXPECT_TRUE(waitUntil([&] { return !unused.stillOpen(); }, 15000)) << "an unused connection is kept";
    EXPECT_TRUE(unused.received().isEmpty()) << unused.received().toStdString();
}

// The access manager keeps a connection it opened but did not need, idle, and reads nothing on
// it while no request is out. Once the stand-in dropped it, the next request must still be
// answered: on a connection that was closed without a word the manager sees the close and
// opens another one.
TEST_F(SlowClientTest, TheAccessManagersNextRequestIsAnsweredAfterItsIdleConnectionWasDropped)
{
    ASSERT_NO_FATAL_FAILURE(restartWithHeadLimit(200, 400));
    QNetworkAccessManager network;
    network.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    letPass(1500);

    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/dov2012/l4.php?m=live&c=no_such_op").arg(server.port())));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network.get(request);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 20000));
    EXPECT_NE(reply->error(), QNetworkReply::OperationCanceledError) << "the request was never answered";
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404)
        << qPrintable(reply->errorString());
    delete reply;
}
