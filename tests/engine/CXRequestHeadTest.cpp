/*
 * Sends requests through CXRequestHelper to the fixture's test server and checks what goes over
 * the wire. It covers the user agent and cookie that CXRequestHead builds, the timestamp including
 * the server offset stored under SystemTimeKey, and the basic-auth credential offered after a 401
 * challenge. It also checks how CXJSONResponseSerializer turns status, content type, encoding and
 * body into either an answer or an HTTPError. Each test issues a request, waits with
 * finished(outcome), and then reads the server's recorded requests. The helpers pull the stamp and
 * check value out of recorded headers, and md5Prefix recomputes the value the client should have
 * sent.
 */
#include "engine/CXJSONResponseSerializer.h"
#include "engine/CXRequestHead.h"
#include "engine/CorvexUtils.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Gzip.h"
#include "platform/net/HTTPSessionManager.h"
#include "server/StandInCipher.h"
#include "tests/engine/CodeLibraryClientFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Takes the first five hex digits of the MD5 of the UTF-8 text; the user agent ends with this
// value, computed over "rq" plus the timestamp.
QString md5Prefix(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(5));
}

QString cookieTime(const StandInRequest& request)
{
    // Kept static so the pattern is compiled once. It captures the digits between ";time=" and the
    // next semicolon, or gives an empty string when the cookie has none.
    static const QRegularExpression time(QStringLiteral(";time=([0-9]+);"));
    return time.match(QString::fromUtf8(request.header("cookie"))).captured(1);
}

QString agentCheck(const StandInRequest& request)
{
    // Anchored at the end, so it matches only when the user agent's last field is exactly five
    // lowercase hex digits followed by the closing semicolon.
    static const QRegularExpression check(QStringLiteral(";([0-9a-f]{5});$"));
    return check.match(QString::fromUtf8(request.header("user-agent"))).captured(1);
}

} // namespace

using RequestHeadTest = CodeLibraryClientTest;

TEST_F(RequestHeadTest, UserAgentAndCookieHaveTheirFormatsAndTheServerAcceptsTheCheckValue)
{
    // Fixes the machine identifier so the model and hardware description written into both headers
    // are known values.
    AppInfo::instance().setMachineIdentifier(QStringLiteral("iPhone7,2"));
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    ASSERT_FALSE(outcome.error.has_value()) << qPrintable(outcome.error->localizedDescription);

    // The last recorded request is the retry that passed the challenge, so it carries the headers
    // the client finally sent.
    const StandInRequest request = server.requests().last();
    // The virtual clock has not moved and no offset is stored, so the stamp is exactly the wall
    // start in milliseconds.
    const QString stamp = QString::number(kWallStart);
    EXPECT_EQ(QString::fromUtf8(request.header("user-agent")),
              QStringLiteral("%1 CX;zh-Hans-CN;%2;%3;")
                  .arg(AppInfo::instance().model(), AppInfo::instance().shortVersion(), md5Prefix(QStringLiteral("rq") + stamp)));
    EXPECT_EQ(QString::fromUtf8(request.header("cookie")),
              QStringLiteral("imei=%1;model=%2;time=%3;app=%4;bapp_id=CorvexSDK;city=0;channel=CorvexSDK")
                  .arg(AppInfo::instance().identifierForVendor(), CorvexUtils::hardwareSimpleDescription(), stamp,
                       AppInfo::instance().displayName()));
}

struct OffsetCase {
    const char* name;
    // Seconds stored under SystemTimeKey; nullopt leaves the key unset.
    std::optional<float> offsetSeconds;
    // How far the stamp should be ahead of the clock, in milliseconds: 1.5 s gives 1500 and -2.25
    // s gives -2250, which puts the stamp behind.
    qint64 expectedAheadMs;
};

class TimeStampTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(TimeStampTest, IsTheClockPlusTheServerOffsetInBothHeaders)
{
    // Stored as a float; 1.5 and -2.25 are exact in binary, so the expected milliseconds need no
    // rounding.
    if (GetParam().offsetSeconds)
        UserDefaults::standardUserDefaults().setFloat(*GetParam().offsetSeconds, QStringLiteral("SystemTimeKey"));
    const QString expected = QString::number(kWallStart + GetParam().expectedAheadMs);
    // Read before any request: the same value must then show up as the cookie time and as the
    // input to the check value of the request sent next.
    EXPECT_EQ(CXRequestHead::timeStamp(), expected);

    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    EXPECT_FALSE(outcome.error.has_value());
    const StandInRequest request = server.requests().last();
    EXPECT_EQ(cookieTime(request), expected);
    EXPECT_EQ(agentCheck(request), md5Prefix(QStringLiteral("rq") + expected));
}

INSTANTIATE_TEST_SUITE_P(Offsets, TimeStampTest,
                         ::testing::Values(OffsetCase{"Absent", std::nullopt, 0}, OffsetCase{"OneAndAHalfSeconds", 1.5f, 1500},
                                           OffsetCase{"Behind", -2.25f, -2250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestHeadTest, TwoSessionsOneAfterTheOtherCarryTheirOwnStamps)
{
    Outcome first;
    Outcome second;
    CXRequestHelper client;
    client.requestDeviceType(recorder(first));
    ASSERT_TRUE(finished(first));
    // Moves the virtual clock on by 1.25 seconds, so the second call's stamp should be 1250 ms
    // later than the first.
    corvex::test::advance(1.25);
    client.requestDeviceType(recorder(second));
    ASSERT_TRUE(finished(second));
    EXPECT_FALSE(first.error.has_value());
    EXPECT_FALSE(second.error.has_value()); // each check value matched its own cookie

    // Only the first is challenged: the second comes with the credential the server accepted.
    const auto requests = server.requestsFor(QStringLiteral("be_rc_type"));
    // Three requests: the first call's unauthenticated try that draws the challenge, its retry
    // with the credential, and the second call, which sends the accepted credential up front.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].header("authorization").isEmpty());
    EXPECT_FALSE(requests[1].header("authorization").isEmpty());
    EXPECT_FALSE(requests[2].header("authorization").isEmpty());
    // The retry carries the first call's stamp, because it belongs to the same call.
    EXPECT_EQ(cookieTime(requests[1]), QString::number(kWallStart));
    EXPECT_EQ(cookieTime(requests[2]), QString::number(kWallStart + 1250));
    EXPECT_EQ(agentCheck(requests[2]), md5Prefix(QStringLiteral("rq") + QString::number(kWallStart + 1250)));
}

TEST_F(RequestHeadTest, CredentialIsOfferedOncePerChallengeSequence)
{
    // A server that challenges even the request with the credential.
    server.addCheck([](const StandInRequest&) -> std::optional<StandInResponse> {
        StandInResponse challenge;
        challenge.status = 401;
        challenge.contentType = "text/plain; charset=utf-8";
        challenge.body = "again";
        challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"corvex\"")));
        return challenge;
    });
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    ASSERT_TRUE(outcome.error.has_value());
    // The second 401 ends the call as an authentication error with its status, instead of starting
    // another retry.
    EXPECT_EQ(outcome.error->kind, HTTPError::Kind::Authentication);
    EXPECT_EQ(outcome.error->statusCode, 401);

    int withCredential = 0;
    for (const auto& request : server.requests())
        withCredential += request.header("authorization").isEmpty() ? 0 : 1;
    // Exactly one plain try and one retry reach the server, so a refused credential is not offered
    // a second time.
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(withCredential, 1);
}

TEST_F(RequestHeadTest, ACredentialRefusedAfterItWasAcceptedEndsTheRequest)
{
    Outcome accepted;
    CXRequestHelper client;
    client.requestDeviceType(recorder(accepted));
    ASSERT_TRUE(finished(accepted));
    ASSERT_FALSE(accepted.error.has_value());

    // The server changes its credential: the one the client holds is refused from now on.
    server.addCheck([](const StandInRequest&) -> std::optional<StandInResponse> {
        StandInResponse challenge;
        challenge.status = 401;
        challenge.contentType = "text/plain; charset=utf-8";
        challenge.body = "changed";
        challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"corvex\"")));
        return challenge;
    });
    // Clears the record so that only the second call's requests are counted.
    server.clearRequests();
    Outcome refused;
    client.requestDeviceType(recorder(refused));
    ASSERT_TRUE(finished(refused));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->kind, HTTPError::Kind::Authentication);
    // Runs the event loop a while longer, so a late retry or a second completion would still be
    // seen.
    corvex::test::processEvents(50);
    // The failure handler runs once even though the call was refused.
    EXPECT_EQ(refused.calls, 1);
    // The held credential is refused and the configured one is that same credential: it is not sent again.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(RequestHeadTest, AChangedCredentialReplacesTheOneTheServerAcceptedBefore)
{
    Outcome accepted;
    CXRequestHelper client;
    client.requestDeviceType(recorder(accepted));
    ASSERT_TRUE(finished(accepted));
    ASSERT_FALSE(accepted.error.has_value());

    // Server and app move to a new password together.
    Configuration::instance().set(QString::fromLatin1(Configuration::kHttpPassword), QStringLiteral("renewed"));
    server.clearRequests();
    Outcome renewed;
    client.requestDeviceType(recorder(renewed));
    ASSERT_TRUE(finished(renewed));
    EXPECT_FALSE(renewed.error.has_value());
    const auto requests = server.requests();
    // The first try, still holding the old credential, is challenged; the retry then carries the
    // new one.
    ASSERT_EQ(requests.size(), 2);
    // Drops the "Basic " prefix (six characters), decodes the base64, and takes the text after the
    // colon, which is the password.
    EXPECT_EQ(QByteArray::fromBase64(requests[1].header("authorization").mid(6)).split(':').value(1), QByteArray("renewed"));
}

TEST_F(RequestHeadTest, ARequestWithoutTheHeadIsRefusedByTheLibrary)
{
    // A plain session with the same serializer and a credential handler but no request head, so
    // the refusal can only come from the missing head.
    auto bare = HTTPSessionManager::create();
    bare->setResponseSerializer(CXJSONResponseSerializer::serializer());
    bare->setAuthenticationChallengeHandler([](int, QString* user, QString* password) {
        *user = QStringLiteral("pelvor");
        *password = QStringLiteral("5809685");
        return HTTPSessionManager::ChallengeDisposition::UseCredential;
    });
    std::optional<HTTPError> error;
    bool done = false;
    bare->GET(server.baseUrl() + QStringLiteral("/dov2012/l4.php?m=live&c=be_rc_type"), [&](HTTPDataTask&, const QJsonValue&) { done = true; },
              [&](HTTPDataTask*, const HTTPError& e) {
                  error = e;
                  done = true;
              });
    ASSERT_TRUE(corvex::test::waitUntil([&] { return done; }));
    ASSERT_TRUE(error.has_value());
    // 403 rather than 401: the credential is available, yet the server refuses a request that
    // lacks the head.
    EXPECT_EQ(error->statusCode, 403);
}

// What the server's answer looks like, for reading it through the serializer.
struct AnswerCase {
    const char* name;
    int status;
    QByteArray contentType;
    QByteArray body;
    bool gzipMarked;
    // Expected: an error of this kind, or success with this JSON (empty: no answer).
    std::optional<HTTPError::Kind> failure;
    // JSON to compare the answer with; when it is empty, the answer must stay undefined.
    QByteArray expectedJson;
};

class SerializerAnswerTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SerializerAnswerTest, ReadsTheAnswerAsTheServersClientsExpect)
{
    const AnswerCase row = GetParam();
    server.setOperation(QStringLiteral("be_rc_type"), [row](const StandInRequest&) {
        StandInResponse response;
        response.status = row.status;
        response.contentType = row.contentType;
        // A gzip-marked row compresses the body and adds Content-Encoding, so the transport
        // inflates it before the serializer reads it.
        response.body = row.gzipMarked ? Gzip::compress(row.body) : row.body;
        if (row.gzipMarked)
            response.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        return response;
    });
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    if (row.failure) {
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->kind, *row.failure);
        // A failed call carries no answer, so the answer stays undefined.
        EXPECT_TRUE(outcome.answer.isUndefined());
        return;
    }
    ASSERT_FALSE(outcome.error.has_value()) << qPrintable(outcome.error->localizedDescription);
    if (row.expectedJson.isEmpty()) {
        EXPECT_TRUE(outcome.answer.isUndefined());
    } else {
        const QJsonDocument expected = QJsonDocument::fromJson(row.expectedJson);
        // The expected text is parsed too, so key order and spacing do not matter; both arrays and
        // objects may be at the top level.
        EXPECT_EQ(outcome.answer, expected.isArray() ? QJsonValue(expected.array()) : QJsonValue(expected.object()));
    }
}

const QByteArray kJson = "application/json; charset=utf-8";
// The test server compresses "text/..." answers on its own (marking them gzip); types are
// case-insensitive, and written this way it leaves them alone.
const QByteArray kHtml = "Text/Html; charset=utf-8";
const QByteArray kPlain = "Text/Plain; charset=utf-8";

// 400 is read as an answer whatever its type, while 404 and 500 fail as BadStatus. Blank, empty or
// non-UTF-8 bodies and an undecipherable gzip body give no answer. Nulls are removed from objects
// but kept inside arrays. Several text and application types are accepted, while image/png and
// text/plain fail unless the body is empty.
INSTANTIATE_TEST_SUITE_P(
    Answers, SerializerAnswerTest,
    ::testing::Values(
        AnswerCase{"BadRequestWithJsonIsAnAnswer", 400, kJson, R"({"code":1,"error":"x"})", false, std::nullopt, R"({"code":1,"error":"x"})"},
        AnswerCase{"BadRequestIsNotValidated", 400, kPlain, R"({"code":2})", false, std::nullopt, R"({"code":2})"},
        AnswerCase{"ServerErrorFails", 500, kJson, R"({"code":500})", false, HTTPError::Kind::BadStatus, {}},
        AnswerCase{"NotFoundFails", 404, kJson, "", false, HTTPError::Kind::BadStatus, {}},
        AnswerCase{"OneBlankIsNoAnswer", 200, kJson, " ", false, std::nullopt, {}},
        AnswerCase{"LineEndsAreNoAnswer", 200, kJson, "\r\n\n\r\n", false, std::nullopt, {}},
        AnswerCase{"EmptyBodyIsNoAnswer", 200, kJson, "", false, std::nullopt, {}},
        AnswerCase{"NullsAreStripped", 200, kJson, R"({"a":null,"b":[null,{"c":null,"d":1}]})", false, std::nullopt,
                   R"({"b":[null,{"d":1}]})"},
        AnswerCase{"TopLevelArray", 200, kJson, R"([{"x":null},2])", false, std::nullopt, R"([{},2])"},
        AnswerCase{"HtmlTypeIsAccepted", 200, kHtml, R"({"ok":1})", false, std::nullopt, R"({"ok":1})"},
        AnswerCase{"TextJsonTypeIsAccepted", 200, "Text/Json", R"({"ok":2})", false, std::nullopt, R"({"ok":2})"},
        AnswerCase{"JavascriptTypeIsAccepted", 200, "Text/Javascript", R"({"ok":3})", false, std::nullopt, R"({"ok":3})"},
        AnswerCase{"ApplicationTextTypeIsAccepted", 200, "application/text", R"({"ok":4})", false, std::nullopt, R"({"ok":4})"},
        AnswerCase{"OtherTypeFails", 200, "image/png", R"({"ok":1})", false, HTTPError::Kind::BadContentType, {}},
        AnswerCase{"PlainTextTypeFails", 200, kPlain, R"({"ok":1})", false, HTTPError::Kind::BadContentType, {}},
        AnswerCase{"OtherTypeWithEmptyBodyIsNoAnswer", 200, "image/png", "", false, std::nullopt, {}},
        AnswerCase{"NotUtf8IsNoAnswer", 200, kJson, "\xff\xfe{}", false, std::nullopt, {}},
        AnswerCase{"BrokenJsonFails", 200, kJson, "{\"a\":", false, HTTPError::Kind::Parse, {}},
        AnswerCase{"UndecipherableIsNoAnswer", 200, kJson, "seventeen bytes!!", true, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestHeadTest, EncipheredAnswerIsDeciphered)
{
    // This switch makes the server encipher its answer for this one operation.
    StandInSwitches encipher;
    encipher.encipher = true;
    server.setSwitches(QStringLiteral("be_rc_type"), encipher);
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    ASSERT_FALSE(outcome.error.has_value());
    // The c query parameter is the operation the server saw.
    EXPECT_EQ(server.requests().last().c, QStringLiteral("be_rc_type"));
    // Once deciphered, the result equals the catalog's device types that the server sent.
    EXPECT_EQ(outcome.answer[QStringLiteral("result")].toArray(), catalog->deviceTypes());
}

class EncodingCaseTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<const char*> {};

// The coding's name is case-insensitive: the transport inflates and the serializer deciphers
// whatever the case the server wrote it in.
TEST_P(EncodingCaseTest, EncipheredAnswerIsDecipheredWhateverTheCaseOfItsCoding)
{
    const QByteArray coding = GetParam();
    const QByteArray json = R"({"code":0,"result":[{"tid":"1"}]})";
    server.setOperation(QStringLiteral("be_rc_type"), [coding, json](const StandInRequest&) {
        // The body is what StandInCipher::encipher makes of the JSON, labelled with the coding
        // under test, written in the case this row gives it.
        StandInResponse response = StandInResponse::json(StandInCipher::encipher(json));
        response.headers.append(qMakePair(QByteArray("Content-Encoding"), coding));
        return response;
    });
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    ASSERT_FALSE(outcome.error.has_value()) << qPrintable(outcome.error->localizedDescription);
    EXPECT_EQ(outcome.answer[QStringLiteral("result")].toArray(),
              QJsonDocument::fromJson(json).object().value(QStringLiteral("result")).toArray());
}

INSTANTIATE_TEST_SUITE_P(Codings, EncodingCaseTest, ::testing::Values("gzip", "GZIP", "Gzip"));

TEST(CXJSONResponseSerializerTest, NullsAreStrippedWhateverTheFlagAndTheReadingOptionsSay)
{
    // A JSON content type, so the serializer reads the body rather than refusing it.
    const HTTPURLResponse ok{QUrl(), 200, {{"Content-Type", "text/json"}}};
    // All four combinations of the flag and the reading options must give the same result with the
    // nulls removed.
    for (const bool flag : {false, true}) {
        for (const quint64 options : {quint64(0), quint64(1)}) {
            const auto made = CXJSONResponseSerializer::serializerWithReadingOptions(options);
            made->setRemovesKeysWithNullValues(flag);
            std::optional<HTTPError> error;
            // The nested null inside "b" is removed as well, leaving "b" as an empty object rather
            // than dropping it.
            EXPECT_EQ(made->responseObject(ok, R"({"a":null,"b":{"c":null}})", &error),
                      QJsonValue(QJsonObject{{QStringLiteral("b"), QJsonObject{}}}))
                << "flag " << flag << ", options " << options;
            EXPECT_FALSE(error.has_value());
        }
    }
}

namespace {

// Where the configured server sends the device-type request on: its own address (a moved
// operation), or another server of the same machine.
struct RedirectCase {
    const char* name;
    bool sameServer;
    const char* host; // of the other server: the same name, or another name of this machine
};

// Lets gtest show the row by its name in failure messages instead of its raw bytes.
void PrintTo(const RedirectCase& row, std::ostream* os)
{
    *os << row.name;
}

class RedirectTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<RedirectCase> {};

} // namespace

// The cookie, the user agent with its check value and the credential are the configured server's:
// a redirect is followed within that server only.
TEST_P(RedirectTest, IsFollowedOnlyWithinTheConfiguredServer)
{
    // The other server asks for a credential as the configured one does.
    StandInServer other;
    // The other server challenges requests without authorization just as the configured one does,
    // so a credential sent along with the redirect would get the request through.
    other.addCheck([](const StandInRequest& request) -> std::optional<StandInResponse> {
        if (!request.header("authorization").isEmpty())
            return std::nullopt;
        StandInResponse challenge;
        challenge.status = 401;
        challenge.contentType = "text/plain; charset=utf-8";
        challenge.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"corvex\"")));
        return challenge;
    });
    ASSERT_TRUE(other.start());
    other.setOperation(QStringLiteral("moved"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"result":[{"tid":1,"name":"电视"}]})");
    });
    server.setOperation(QStringLiteral("moved"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"result":[{"tid":1,"name":"电视"}]})");
    });
    // The same-server target uses the server's own base URL; otherwise it uses the other server's
    // port with the given host name.
    const QString target = GetParam().sameServer
        ? server.baseUrl() + QLatin1String(StandInServer::kEndpointPath) + QStringLiteral("?m=live&c=moved")
        : QStringLiteral("http://%1:%2%3?m=live&c=moved")
              .arg(QString::fromLatin1(GetParam().host))
              .arg(other.port())
              .arg(QLatin1String(StandInServer::kEndpointPath));
    // Answers the device-type request with a 302 to the target, so the client must either follow
    // it or end the call.
    server.setOperation(QStringLiteral("be_rc_type"), [target](const StandInRequest&) {
        StandInResponse response;
        response.status = 302;
        response.contentType = "text/plain; charset=utf-8";
        response.headers.append(qMakePair(QByteArray("Location"), target.toUtf8()));
        return response;
    });

    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceType(recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    other.stop();
    if (GetParam().sameServer) {
        ASSERT_FALSE(outcome.error.has_value()) << qPrintable(outcome.error->localizedDescription);
        ASSERT_FALSE(server.requestsFor(QStringLiteral("moved")).isEmpty());
        const StandInRequest moved = server.requestsFor(QStringLiteral("moved")).last();
        EXPECT_TRUE(moved.header("cookie").startsWith("imei="));
        // Within the same server, the redirected request keeps both the cookie and the credential.
        EXPECT_FALSE(moved.header("authorization").isEmpty());
    } else {
        ASSERT_TRUE(outcome.error.has_value());
        // A redirect to another server is not followed, and the call ends as a transport error.
        EXPECT_EQ(outcome.error->kind, HTTPError::Kind::Transport);
        // The other server records nothing, so no cookie, check value or credential reached it.
        EXPECT_TRUE(other.requests().isEmpty()) << "the other server heard " << other.requests().first().header("cookie").constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, RedirectTest,
                         ::testing::Values(RedirectCase{"SameServer", true, ""},
                                           RedirectCase{"OtherPortOfTheSameHost", false, "127.0.0.1"},
                                           RedirectCase{"OtherHostName", false, "localhost"}),
                         [](const auto& info) { return std::string(info.param.name); });
