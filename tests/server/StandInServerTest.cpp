#include "platform/core/Configuration.h"
#include "platform/net/Gzip.h"
#include "server/StandInServer.h"
#include "server/StandInWebPages.h"
#include "tests/support/StandInTest.h"
#include "tests/support/TestSupport.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Values copied out of a finished reply; finished stays false, and status 0, when the wait gave up
// before the reply finished.
struct Reply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray contentEncoding;
    bool finished = false;
};

} // namespace

class StandInServerTest : public corvex::test::StandInTest {
protected:
    // withCredential answers only the first authentication challenge with the configured user and
    // password; any later challenge is left unanswered, so a refused credential is not sent again
    // and again.
    Reply get(const QString& query, int transferTimeoutMs = 5000, bool withCredential = false)
    {
        // The query is appended as given, so callers pass it already percent-encoded where needed.
        QNetworkRequest request(QUrl(server.baseUrl() + "/dov2012/l4.php?" + query));
        request.setTransferTimeout(transferTimeoutMs);
        // Ask for gzip ourselves, so the "Content-Encoding" header stays visible.
        request.setRawHeader("Accept-Encoding", "gzip");
        int challenges = 0;
        // Connected anew on each call and capturing locals by reference, so the disconnect after
        // the wait drops every authenticationRequired connection of the manager before those
        // locals go out of scope.
        QObject::connect(&nam, &QNetworkAccessManager::authenticationRequired, [&](QNetworkReply*, QAuthenticator* auth) {
            ++challenges;
            if (withCredential && challenges == 1) {
                auth->setUser(Configuration::instance().string(Configuration::kHttpUser));
                auth->setPassword(Configuration::instance().string(Configuration::kHttpPassword));
            }
        });
        QNetworkReply* reply = nam.get(request);
        Reply result;
        // The finished signal is delivered while waitUntil spins the event loop, so result is
        // filled before this call returns.
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            result.finished = true;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.error = reply->error();
            result.body = reply->readAll();
            result.contentEncoding = reply->rawHeader("Content-Encoding");
        });
        // The wait runs 5 seconds past the transfer timeout, so the manager's own timeout ends the
        // reply first: with 300 ms the wait allows 5300 ms and the reply finishes with
        // OperationCanceledError.
        corvex::test::waitUntil([&] { return result.finished; }, transferTimeoutMs + 5000);
        QObject::disconnect(&nam, &QNetworkAccessManager::authenticationRequired, nullptr, nullptr);
        // The returned Reply holds copies of the data; the reply object itself goes at the next
        // return to an event loop.
        reply->deleteLater();
        return result;
    }

    // Sends the body form-encoded, without asking for gzip and without answering any
    // authentication challenge.
    Reply post(const QString& query, const QByteArray& body)
    {
        QNetworkRequest request(QUrl(server.baseUrl() + "/dov2012/l4.php?" + query));
        request.setTransferTimeout(5000);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        QNetworkReply* reply = nam.post(request, body);
        Reply result;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            result.finished = true;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.error = reply->error();
            result.body = reply->readAll();
        });
        corvex::test::waitUntil([&] { return result.finished; }, 10000);
        reply->deleteLater();
        return result;
    }

    // One manager serves every request of a test, so requests may share its connections.
    QNetworkAccessManager nam;
};

// Both feedback pages send their form to the stand-in, which thanks for it; no other help page
// takes a form.
TEST_F(StandInServerTest, AFeedbackFormIsSentAndThankedFor)
{
    // A null body means a GET for the form; any other body, even an empty one, is posted.
    const auto send = [&](const QString& path, const QByteArray& body) {
        QNetworkRequest request(QUrl(server.baseUrl() + path));
        request.setTransferTimeout(5000);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        QNetworkReply* reply = body.isNull() ? nam.get(request) : nam.post(request, body);
        Reply result;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            result.finished = true;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
        });
        corvex::test::waitUntil([&] { return result.finished; }, 10000);
        reply->deleteLater();
        return result;
    };
    const QString feedback = QString::fromLatin1(StandInWebPages::kFeedbackPath);
    const Reply form = send(feedback + QStringLiteral("?uid=U1"), QByteArray());
    EXPECT_EQ(form.status, 200);
    EXPECT_TRUE(form.body.contains("method='post'"));
    // Posting the form's fields to the feedback path itself must be thanked for.
    const Reply sent = send(feedback, "content=%E9%81%A5%E6%8E%A7&contact=138");
    EXPECT_EQ(sent.status, 200);
    EXPECT_TRUE(QString::fromUtf8(sent.body).contains(QStringLiteral("感谢您的反馈")));
    // A help page that takes no form answers a post with 404.
    EXPECT_EQ(send(QStringLiteral("/help/all/ios/1002/10200.html"), "x=1").status, 404);
}

TEST_F(StandInServerTest, HistoryKeepsTheLatestRequestsButCountsThemAll)
{
    // With a limit of 3 and five requests, the history keeps appid 2, 3 and 4 while requestCount
    // still says 5.
    server.setHistoryLimit(3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(get(QStringLiteral("m=live&c=init&appid=%1").arg(i)).status, 200);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.first().queryValue("appid"), QString("2"));
    EXPECT_EQ(requests.last().queryValue("appid"), QString("4"));
    EXPECT_EQ(server.requestCount(), 5);
    // A wait of 0 succeeds because the count has already reached 5.
    EXPECT_TRUE(server.waitForRequests(5, 0));
    // Clearing resets the count as well as the history.
    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(StandInServerTest, TheRequestLogNamesPathOperationAndStatusButNoQuery)
{
    server.stop();
    std::mutex mutex;
    QStringList lines;
    // The mutex guards the list because it is read here while the log callback may add to it from
    // elsewhere.
    server.setRequestLog([&](const QString& line) {
        std::lock_guard lock(mutex);
        lines << line;
    });
    ASSERT_TRUE(server.start());
    EXPECT_EQ(get(QStringLiteral("m=live&c=init&appid=5&token=secret")).status, 200);
    EXPECT_EQ(get(QStringLiteral("m=live&c=no_such_op")).status, 404);
    ASSERT_TRUE(corvex::test::waitUntil([&] {
        std::lock_guard lock(mutex);
        return lines.size() >= 2;
    }));
    std::lock_guard lock(mutex);
    // The appid and token values never appear: only method, path, the c operation and the status.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("GET /dov2012/l4.php c=init 200"), QStringLiteral("GET /dov2012/l4.php c=no_such_op 404")}));
}

TEST_F(StandInServerTest, BodyBeyondTheLimitIsRefusedUnread)
{
    server.stop();
    // The limit is set while the server is stopped; the 2048-byte post then exceeds the 1024-byte
    // limit.
    server.setBodyLimit(1024);
    ASSERT_TRUE(server.start());
    const Reply big = post("m=live&c=init", QByteArray(2048, 'a'));
    EXPECT_EQ(big.status, 413);
    // A refused body leaves no recorded request; the small post after it is the only one.
    EXPECT_TRUE(server.requests().isEmpty());
    const Reply small = post("m=live&c=init", QByteArray("appid=5"));
    EXPECT_EQ(small.status, 200);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(StandInServerTest, AnswersASampleOperationAndRecordsTheRequest)
{
    const Reply r = get("m=live&c=init&appid=5&c_v=remote");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains("\"code\""));
    // requestsFor filters by the c value; the raw query is kept byte for byte and its values are
    // parsed too.
    const auto requests = server.requestsFor("init");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, QString("GET"));
    EXPECT_EQ(requests[0].rawQuery, QByteArray("m=live&c=init&appid=5&c_v=remote"));
    EXPECT_EQ(requests[0].queryValue("appid"), QString("5"));
    EXPECT_EQ(requests[0].m, QString("live"));
}

TEST_F(StandInServerTest, UnknownOperationIsA404)
{
    EXPECT_EQ(get("m=live&c=no_such_op").status, 404);
    // An operation name holding an encoded path step is unknown like any other.
    EXPECT_EQ(get("m=live&c=..%2Fsecret").status, 404);
}

struct StatusCase {
    const char* name;
    int status;
};

class StandInStatusTest : public StandInServerTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StandInStatusTest, StatusSwitchChangesTheAnswer)
{
    // Only the status changes: the body still carries its JSON code field.
    server.setSwitches("init", StandInSwitches{GetParam().status});
    const Reply r = get("m=live&c=init");
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_TRUE(r.body.contains("\"code\""));
}

INSTANTIATE_TEST_SUITE_P(Statuses, StandInStatusTest, ::testing::Values(StatusCase{"BadRequest", 400}, StatusCase{"ServerError", 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInServerTest, AuthenticationSwitchChallengesUntilTheCredentialComes)
{
    StandInSwitches auth;
    auth.requireBasicAuth = true;
    server.setSwitches("init", auth);
    // Without a credential the challenge goes unanswered and the reply keeps the 401.
    EXPECT_EQ(get("m=live&c=init").status, 401);
    const Reply ok = get("m=live&c=init", 5000, true);
    EXPECT_EQ(ok.status, 200);
    const auto requests = server.requestsFor("init");
    // At least two requests are recorded, because the challenged attempt counts too; the last one
    // carries the Basic credential.
    ASSERT_GE(requests.size(), 2);
    EXPECT_TRUE(requests.last().header("authorization").startsWith("Basic "));
}

TEST_F(StandInServerTest, EncipherSwitchSendsAesThenGzipMarkedAsGzip)
{
    StandInSwitches enc;
    enc.encipher = true;
    server.setSwitches("init", enc);
    const Reply r = get("m=live&c=init");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentEncoding, QByteArray("gzip"));
    // value_or turns a failed inflate into an empty array, which the assertion after it catches.
    const QByteArray cipher = Gzip::inflate(r.body).value_or(QByteArray());
    ASSERT_FALSE(cipher.isEmpty());
    // A whole number of 16-byte blocks, as an AES cipher gives, with no plain JSON left in it.
    EXPECT_EQ(cipher.size() % 16, 0);
    EXPECT_FALSE(cipher.contains("\"code\""));
}

TEST_F(StandInServerTest, BlankBodySwitch)
{
    StandInSwitches blank;
    blank.blankBody = true;
    // Switches set under an empty operation name also reach init.
    server.setSwitches(QString(), blank);
    const Reply r = get("m=live&c=init");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty());
}

TEST_F(StandInServerTest, NeverAnswerMakesTheClientTimeOut)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches("init", hold);
    // The 300 ms transfer timeout ends the reply, since the server never sends an answer.
    const Reply r = get("m=live&c=init", 300);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.error, QNetworkReply::OperationCanceledError);
}

TEST_F(StandInServerTest, RegisteredHandlerAndChecksComeFirst)
{
    server.setOperation("echo", [](const StandInRequest& req) {
        return StandInResponse::json(("{\"a\":\"" + req.queryValue("a") + "\"}").toUtf8());
    });
    // The percent-encoded value reaches the handler decoded and comes back in its JSON.
    EXPECT_EQ(get("m=vod&c=echo&a=%E4%B8%AD").body, QByteArray("{\"a\":\"中\"}"));
    // A check added after the handler still runs before it: a request whose user agent lacks the
    // marker is answered 403 and the handler is not reached.
    server.addCheck([](const StandInRequest& req) -> std::optional<StandInResponse> {
        if (req.header("user-agent").contains("CX;"))
            return std::nullopt;
        return StandInResponse::json(R"({"code":403})", 403);
    });
    EXPECT_EQ(get("m=vod&c=echo&a=1").status, 403);
}

TEST_F(StandInServerTest, ServesTheSetupHelpPagesAndNothingElseUnderTheirPath)
{
    // No transfer timeout is set, so only waitUntil's default limit bounds each page fetch.
    const auto page = [this](const QString& name) {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/help/all/ios/1002/") + name)));
        Reply result;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            result.finished = true;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
        });
        corvex::test::waitUntil([&] { return result.finished; });
        reply->deleteLater();
        return result;
    };
    // Every served page, feedback included, has a heading; a number next to them, such as 10714,
    // is not served.
    for (const char* name : {"10300", "10400", "10600", "10700", "10702", "10713", "feedback"}) {
        const Reply r = page(QString::fromLatin1(name) + QStringLiteral(".html"));
        EXPECT_EQ(r.status, 200) << name;
        EXPECT_TRUE(r.body.contains("<h2>")) << name;
    }
    EXPECT_TRUE(page(QStringLiteral("10702.html")).body.contains(QStringLiteral("空调").toUtf8()));
    EXPECT_EQ(page(QStringLiteral("10714.html")).status, 404);
    // An encoded path step inside the page name is refused rather than followed.
    EXPECT_EQ(page(QStringLiteral("..%2F..%2Fetc%2Fpasswd.html")).status, 404);
}

struct WebPageRow {
    const char* name;
    // Path and query as sent, already percent-encoded.
    const char* pathAndQuery;
    // UTF-8 text the page body must contain.
    const char* shows;
};

class StandInWebPageTest : public StandInServerTest, public ::testing::WithParamInterface<WebPageRow> {
protected:
    // Returns the body whatever the status, so a row about a missing page checks its text, not its
    // code.
    QByteArray fetch(const QString& pathAndQuery)
    {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server.baseUrl() + pathAndQuery)));
        bool finished = false;
        QByteArray body;
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            finished = true;
            body = reply->readAll();
        });
        corvex::test::waitUntil([&] { return finished; });
        reply->deleteLater();
        return body;
    }
};

TEST_P(StandInWebPageTest, ServesTheMakersPageInChinese)
{
    const QString page = QString::fromUtf8(fetch(QString::fromLatin1(GetParam().pathAndQuery)));
    EXPECT_TRUE(page.contains(QString::fromUtf8(GetParam().shows))) << page.toStdString();
}

// The rows with an encoded tag in uid expect it back escaped, so the uid is shown as text and not
// as markup.
INSTANTIATE_TEST_SUITE_P(
    Pages, StandInWebPageTest,
    ::testing::Values(WebPageRow{"Help", "/help/all/ios/1002/10100.html?uid=", "使用帮助"},
                      WebPageRow{"FeedbackNamesTheUserAsText", "/help/all/ios/1002/feedback.html?uid=%3Cb%3E7", "&lt;b&gt;7"},
                      WebPageRow{"Mall", "/mobile.php?mod=mall&code=mallindex&uid=S1", "岚拓控键"},
                      WebPageRow{"OtherMallQuery", "/mobile.php?mod=x", "页面不存在"},
                      WebPageRow{"QuizHoldsItsUidAsText", "/mobile.php?mod=interact&code=lgm&uid=%3Cb%3E9&l_id=3", "&lt;b&gt;9"},
                      WebPageRow{"QuizHoldsTheLoginCommand", "/mobile.php?mod=interact&code=lgm&uid=U", "corvex://login/"},
                      WebPageRow{"QuizElsewhere", "/web/quiz-elsewhere.html", "corvex://share/show?"},
                      WebPageRow{"Download", "/dcorvex", "咔哒魔盒"},
                      // The update offer's "更新" opens the app's page on the stand-in's store.
                      WebPageRow{"StorePageNamesTheOfferedVersion", "/us/app/id1086373391?ls=1&mt=8", "版本 3.10"}),
    [](const auto& info) { return std::string(info.param.name); });
