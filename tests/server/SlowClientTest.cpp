#include "server/HeadGatedServer.h"
#include "server/StandInServer.h"
#include "tests/server/RawClient.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QUrl>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <ostream>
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

namespace {

constexpr auto kWholeRequest = "GET /dov2012/l4.php?m=live&c=no_such_op HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

QByteArray postHead(const QByteArray& framing)
{
    return QByteArray("POST /dov2012/l4.php?m=live&c=no_such_op HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n")
           + framing + "\r\n";
}

// Sends a whole request on a new connection and waits for its answer.
QByteArray answerTo(quint16 port, const char* from = nullptr)
{
    RawClient client(port, from);
    if (!client.connected() || !client.send(kWholeRequest))
        return "not sent";
    waitUntil([&] { return !client.stillOpen(); }, 20000);
    return client.received();
}

} // namespace

// Many bodies that come a byte at a time, each byte well within any read timeout, take no
// worker: a whole request sent after them is answered while they are all still arriving.
TEST_F(SlowClientTest, SlowBodiesDoNotDelayAWholeRequest)
{
    server.stop();
    server.setBodyTimeLimit(60000);
    ASSERT_TRUE(server.start());
    constexpr int kSlow = 64; // more than the server has workers
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(slow.back()->send(postHead("Content-Length: 100000\r\n") + "a"));
    }
    // Their heads are in before the whole request comes.
    letPass(300);
    RawClient whole(server.port());
    ASSERT_TRUE(whole.send(kWholeRequest));
    QElapsedTimer sinceByte;
    sinceByte.start();
    const bool answered = waitUntil(
        [&] {
            if (sinceByte.elapsed() >= 1000) {
                sinceByte.restart();
                for (const auto& client : slow)
                    client->send("a");
            }
            return !whole.stillOpen();
        },
        20000);
    EXPECT_TRUE(answered) << "the whole request was not answered";
    EXPECT_TRUE(whole.received().startsWith("HTTP/1.1 404")) << whole.received().toStdString();
    for (int i = 0; i < kSlow; ++i)
        EXPECT_TRUE(slow[i]->stillOpen()) << "slow body " << i << " was cut before the whole request was answered";
}

struct SlowBody {
    const char* name;
    const char* framing;
};

std::ostream& operator<<(std::ostream& out, const SlowBody& row)
{
    return out << row.name;
}

class SlowBodyTest : public SlowClientTest, public ::testing::WithParamInterface<SlowBody> {};

// A body sent a byte at a time, each byte well within any read timeout, is cut when the body as
// a whole takes too long, announced by its length or sent in chunks alike.
TEST_P(SlowBodyTest, IsCutAtItsLimit)
{
    server.stop();
    server.setBodyTimeLimit(400);
    ASSERT_TRUE(server.start());
    RawClient slow(server.port());
    ASSERT_TRUE(slow.connected());
    ASSERT_TRUE(slow.send(postHead(GetParam().framing)));
    QElapsedTimer sinceByte;
    sinceByte.start();
    int bytes = 0;
    const bool cut = waitUntil(
        [&] {
            if (!slow.stillOpen())
                return true;
            if (sinceByte.elapsed() >= 50) {
                sinceByte.restart();
                ++bytes;
                // A chunk of one byte at a time, or one byte of the announced length.
                if (!slow.send(QByteArray(GetParam().framing).contains("chunked") ? QByteArray("1\r\na\r\n") : QByteArray("a")))
                    return true;
            }
            return false;
        },
        15000);
    EXPECT_TRUE(cut) << "still reading after " << bytes << " bytes";
    EXPECT_TRUE(slow.received().startsWith("HTTP/1.1 408")) << slow.received().toStdString();
    EXPECT_TRUE(answerTo(server.port()).startsWith("HTTP/1.1 404"));
}

INSTANTIATE_TEST_SUITE_P(Framings, SlowBodyTest,
                         ::testing::Values(SlowBody{"Length", "Content-Length: 100000\r\n"},
                                           SlowBody{"Chunks", "Transfer-Encoding: chunked\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    QByteArray head; // sent whole at once, and then never another byte
    const char* status;
};

std::ostream& operator<<(std::ostream& out, const Refused& row)
{
    return out << row.name;
}

class RefusedAtTheGateTest : public SlowClientTest, public ::testing::WithParamInterface<Refused> {};

// Requests that cannot be answered are refused as soon as that shows, at the gate: no worker
// waits on them, and the client is not left waiting.
TEST_P(RefusedAtTheGateTest, IsAnsweredAtOnce)
{
    RawClient client(server.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(GetParam().head));
    EXPECT_TRUE(waitUntil([&] { return !client.received().isEmpty() || !client.stillOpen(); }, 20000));
    EXPECT_TRUE(client.received().startsWith(QByteArray("HTTP/1.1 ") + GetParam().status)) << client.received().toStdString();
    EXPECT_TRUE(answerTo(server.port()).startsWith("HTTP/1.1 404"));
}

// Header lines of 1 KiB, never ending the head, more of them than its limit holds.
QByteArray overLongHead()
{
    QByteArray head = kHalfHead;
    for (int i = 0; head.size() <= 70 * 1024; ++i)
        head += "X-Fill-" + QByteArray::number(i) + ": " + QByteArray(1000, 'a') + "\r\n";
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedAtTheGateTest,
    ::testing::Values(Refused{"AHeadOverItsLimit", overLongHead(), "431"},
                      Refused{"ABodyOverItsLimit", postHead("Content-Length: 999999999999\r\n"), "413"},
                      Refused{"ALengthThatIsNoNumber", postHead("Content-Length: 12a\r\n"), "400"},
                      Refused{"TwoLengths", postHead("Content-Length: 10\r\nContent-Length: 12\r\n"), "400"},
                      Refused{"ALengthBesideChunks", postHead("Content-Length: 10\r\nTransfer-Encoding: chunked\r\n"), "400"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full gate, every place held by an idle connection: a new client is still answered, and the
// connection that gives way is the oldest idle one, closed without an answer.
TEST_F(SlowClientTest, AFullGateClosesTheOldestIdleConnectionForANewRequest)
{
    constexpr int kPlaces = 8;
    server.stop();
    server.setConnectionPlaces(kPlaces);
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < kPlaces; ++i) {
        const QByteArray from = "127.0.0." + QByteArray::number(i + 2);
        idle.push_back(std::make_unique<RawClient>(server.port(), from.constData()));
        ASSERT_TRUE(idle.back()->connected());
        ASSERT_TRUE(waitUntil([&] { return server.connectionsHeld() == i + 1; }, 20000)) << server.connectionsHeld();
    }
    EXPECT_TRUE(answerTo(server.port()).startsWith("HTTP/1.1 404"));
    EXPECT_FALSE(idle.front()->stillOpen()) << "the oldest idle connection was kept";
    EXPECT_TRUE(idle.front()->received().isEmpty()) << idle.front()->received().toStdString();
    for (int i = 1; i < kPlaces; ++i)
        EXPECT_TRUE(idle[i]->stillOpen()) << "idle connection " << i << " was closed";
}

// One client address's idle connections are bounded: beyond its share, its own oldest give way,
// so that it cannot take the places of others.
TEST_F(SlowClientTest, OneAddressCannotTakeEveryPlace)
{
    constexpr int kPlaces = 16;
    constexpr int kShare = 4;
    server.stop();
    server.setConnectionPlaces(kPlaces, kShare);
    ASSERT_TRUE(server.start());
    std::vector<std::unique_ptr<RawClient>> greedy;
    for (int i = 0; i < kPlaces; ++i) {
        greedy.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.2"));
        ASSERT_TRUE(greedy.back()->connected());
        // Taken in turn, so that which is the oldest is known.
        ASSERT_TRUE(waitUntil([&] { return server.connectionsHeld() == std::min(i + 1, kShare) && (i < kShare || !greedy[i - kShare]->stillOpen()); },
                              20000))
            << "connection " << i << ": " << server.connectionsHeld() << " held";
    }
    for (int i = 0; i < kPlaces; ++i)
        EXPECT_EQ(greedy[i]->stillOpen(), i >= kPlaces - kShare) << "connection " << i;
    std::vector<std::unique_ptr<RawClient>> others;
    for (int i = 0; i < kPlaces - kShare; ++i) {
        const QByteArray from = "127.0.1." + QByteArray::number(i + 1);
        others.push_back(std::make_unique<RawClient>(server.port(), from.constData()));
    }
    ASSERT_TRUE(waitUntil([&] { return server.connectionsHeld() == kPlaces; }, 20000)) << server.connectionsHeld();
    EXPECT_TRUE(answerTo(server.port(), "127.0.0.3").startsWith("HTTP/1.1 404"));
    for (const auto& other : others)
        EXPECT_TRUE(other->stillOpen());
}

// Requests under way count in an address's share too: one client holding many whole heads whose
// bodies never come is refused beyond its share, and another client is still answered.
TEST_F(SlowClientTest, OneAddressHoldingHalfSentRequestsCannotTakeEveryPlace)
{
    constexpr int kPlaces = 16;
    constexpr int kShare = 4;
    server.stop();
    server.setConnectionPlaces(kPlaces, kShare);
    ASSERT_TRUE(server.start());
    const QByteArray withoutBody = "POST /dov2012/l4.php?m=live HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n";
    std::vector<std::unique_ptr<RawClient>> greedy;
    for (int i = 0; i < kPlaces + 4; ++i) {
        greedy.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.2"));
        ASSERT_TRUE(greedy.back()->connected());
        ASSERT_TRUE(greedy.back()->send(withoutBody));
        // The share's requests are under way before the others come, so that which are kept is
        // known.
        if (i < kShare)
            ASSERT_TRUE(waitUntil([&] { return server.requestsUnderWay() == i + 1; }, 20000)) << server.requestsUnderWay();
    }
    // The share is held; every one beyond it was answered 503 and closed.
    ASSERT_TRUE(waitUntil([&] {
        int refused = 0;
        for (const auto& client : greedy)
            refused += client->stillOpen() ? 0 : 1;
        return refused == kPlaces + 4 - kShare;
    }, 20000)) << server.connectionsHeld() << " held";
    int kept = 0;
    for (const auto& client : greedy) {
        if (client->stillOpen())
            ++kept;
        else
            EXPECT_TRUE(client->received().startsWith("HTTP/1.1 503")) << client->received().toStdString();
    }
    EXPECT_EQ(kept, kShare);
    EXPECT_TRUE(answerTo(server.port(), "127.0.0.3").startsWith("HTTP/1.1 404"));
}

// The process may open a descriptor for every place of the gate: its limit is raised as far as
// its hard limit lets it, and the gate is no larger than what fits under it.
TEST_F(SlowClientTest, TheDescriptorLimitMakesRoomForEveryPlace)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });
    server.stop();
    rlimit low = before;
    low.rlim_cur = std::min<rlim_t>(before.rlim_max, 300);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    ASSERT_TRUE(server.start());
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
    const rlim_t wanted = rlim_t(StandInServer::kDefaultConnectionPlaces) + HeadGatedServer::kReservedDescriptors;
    EXPECT_GE(after.rlim_cur, std::min(after.rlim_max, wanted));
    EXPECT_LE(rlim_t(server.connectionPlaces()) + HeadGatedServer::kReservedDescriptors, after.rlim_cur);
    EXPECT_GT(server.connectionPlaces(), 0);
    server.stop();
}
