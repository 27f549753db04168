#include "helpers/AppConfigure.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/SharedNetwork.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

using corvex::test::waitUntil;

namespace {

// The "imei" cookie's fields as the server received them.
QMap<QString, QString> cookieFields(const StandInRequest& request)
{
    // Splits the cookie after "imei=": the first part is the device id, stored as uuid, and each
    // later part is key=value, split at its first equals sign.
    QMap<QString, QString> fields;
    QString value = QString::fromUtf8(request.header("cookie"));
    EXPECT_TRUE(value.startsWith("imei=")) << value.toStdString();
    value = value.mid(5);
    const QStringList parts = value.split(';');
    fields.insert("uuid", parts.value(0));
    for (const QString& part : parts.mid(1))
        fields.insert(part.section('=', 0, 0), part.section('=', 1));
    return fields;
}

} // namespace

class RequestHelperTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        // The cookie's app field carries this display name.
        AppInfo::instance().setDisplayName(QString::fromUtf8("遥控精灵"));
    }
    void TearDown() override
    {
        server.stop();
        AppTest::TearDown();
    }

    // Logs a user with this session id in, as a login answer would.
    static void logIn(const QString& sessionId)
    {
        // Only authId is set; a review sends it as uid.
        UserModel user;
        user.authId = sessionId;
        SessionManager::sharedSession().setUser(user);
    }

    // Runs one operation and waits for its completion.
    RequestAnswer run(const std::function<void(RequestHelper::AnswerOrErrorCompletion)>& operation)
    {
        RequestAnswer received;
        bool called = false;
        operation([&](const RequestAnswer& a) {
            received = a;
            called = true;
        });
        // If waitUntil gives up, the test fails and a default answer is returned.
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return received;
    }

    RequestAnswer providers(const QString& city)
    {
        return run([&](auto done) { RequestHelper::shareRequestHelper().requestProviderList(city, done); });
    }

    // The requests that came with the credential (each is first challenged once without it).
    QList<StandInRequest> received(const QString& c) const
    {
        QList<StandInRequest> withCredential;
        for (const auto& r : server.requestsFor(c)) {
            if (!r.header("authorization").isEmpty())
                withCredential.append(r);
        }
        return withCredential;
    }

    corvex::Scoped<SessionManager> freshSession; // nobody logged in
    StandInServer server;
    // The shared helper, which is the same instance in every test.
    RequestHelper& helper = RequestHelper::shareRequestHelper();
};

TEST_F(RequestHelperTest, InitCarriesTheAppsQueryAndCookie)
{
    bool ok = false;
    RequestAnswer answer;
    bool called = false;
    helper.requestSystemInit([&](bool flag, const RequestAnswer& a) {
        ok = flag;
        answer = a;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(answer.isDictionary());
    EXPECT_TRUE(answer.dictionary().contains("sys_time"));

    const auto requests = received("init");
    ASSERT_EQ(requests.size(), 1);
    // The request goes to this path with m, c, appid and c_v in exactly this order.
    EXPECT_EQ(requests[0].path, QString("/dov2012/l4.php"));
    EXPECT_EQ(requests[0].rawQuery, "m=live&c=init&appid=" + AppConfigure::appid().toUtf8() + "&c_v=remote");
    // The cookie's time is the scheduler's clock in milliseconds, since this test stores no server
    // offset.
    const QString stamp = QString::number(Scheduler::instance().currentMSecsSinceEpoch());
    const QString expected = QString("%1;model=%2;time=%3;app=%4;bapp_id=%5;channel=%6")
                                 .arg(AppInfo::instance().identifierForVendor(), cookieFields(requests[0]).value("model"), stamp,
                                      QString::fromUtf8("遥控精灵"), AppConfigure::appid(), AppConfigure::distChannel());
    EXPECT_EQ(QString::fromUtf8(requests[0].header("cookie")), "imei=" + expected);
    // The model field is taken from the cookie itself and only checked to be present; no city
    // field is sent.
    EXPECT_FALSE(cookieFields(requests[0]).value("model").isEmpty());
    EXPECT_FALSE(cookieFields(requests[0]).contains("city"));
}

TEST_F(RequestHelperTest, EveryRequestHasItsOwnStampWithTheServerOffset)
{
    providers("a");
    Scheduler::instance().advance(2.0);
    // A stored offset of 1.5 seconds is added to later stamps: 2 s of clock plus 1.5 s of offset
    // makes the stamps 3500 ms apart.
    UserDefaults::standardUserDefaults().setFloat(1.5f, "SystemTimeKey");
    providers("b");
    const auto requests = received("provider_list");
    ASSERT_EQ(requests.size(), 2);
    const qint64 first = cookieFields(requests[0])["time"].toLongLong();
    const qint64 second = cookieFields(requests[1])["time"].toLongLong();
    EXPECT_EQ(second - first, 2000 + 1500);
    EXPECT_EQ(second, Scheduler::instance().currentMSecsSinceEpoch() + 1500);
    // The server accepted both heads: the check value belongs to each request's own stamp.
    EXPECT_NE(requests[0].header("user-agent"), requests[1].header("user-agent"));
}

TEST_F(RequestHelperTest, ASecondRequestIsNotChallengedAgain)
{
    // Only provider_list demands basic auth: the first request is challenged and resent with
    // credentials, and the second sends them at once, three requests in all.
    StandInSwitches authentication;
    authentication.requireBasicAuth = true;
    server.setSwitches("provider_list", authentication);
    EXPECT_TRUE(providers(QString::fromUtf8("杭州")).isArray());
    EXPECT_TRUE(providers(QString::fromUtf8("杭州")).isArray());

    const auto requests = server.requestsFor("provider_list");
    int challenged = 0;
    for (const auto& r : requests)
        challenged += r.header("authorization").isEmpty() ? 1 : 0;
    EXPECT_EQ(challenged, 1);
    EXPECT_EQ(received("provider_list").size(), 2);
    EXPECT_EQ(requests.size(), 3);
}

TEST_F(RequestHelperTest, AFreshNetworkIsChallengedAgainAndTheOneBeforeComesBackWithItsCredential)
{
    // What the base fixture holds, so that no test inherits an accepted credential.
    providers("a");
    {
        // While this scope lasts a fresh shared network is in use, so b is challenged again; after
        // it, the earlier network sends c with its credential at once.
        const corvex::Scoped<SharedNetwork> fresh;
        providers("b");
    }
    providers("c");
    const auto requests = server.requestsFor("provider_list");
    // Five requests: a challenged and resent, b challenged and resent, and c sent once with its
    // credential.
    ASSERT_EQ(requests.size(), 5);
    EXPECT_TRUE(requests[2].header("authorization").isEmpty());
    EXPECT_EQ(requests[2].queryValue("area_name"), QString("b"));
    EXPECT_FALSE(requests[4].header("authorization").isEmpty());
    EXPECT_EQ(requests[4].queryValue("area_name"), QString("c"));
}

TEST_F(RequestHelperTest, ARequestTimesOutAfterTheConfiguredTimeOnTheClock)
{
    // A 4-second timeout measured on the test clock: 3.9 seconds leave the request waiting, and
    // 0.2 more pass the limit.
    Configuration::instance().set(Configuration::kRequestTimeoutSeconds, 4.0);
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches("provider_list", hold);
    RequestAnswer answer;
    bool called = false;
    helper.requestProviderList("x", [&](const RequestAnswer& a) {
        answer = a;
        called = true;
    });
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
    corvex::test::advance(3.9);
    // Lets queued events run, so a premature timeout would already have called back.
    corvex::test::processEvents(20);
    EXPECT_FALSE(called);
    corvex::test::advance(0.2);
    ASSERT_TRUE(waitUntil([&] { return called; }));
    ASSERT_TRUE(answer.isFailure());
    ASSERT_TRUE(answer.error().has_value());
    EXPECT_EQ(answer.error()->kind, HTTPError::Kind::TimedOut);
}

TEST_F(RequestHelperTest, ValuesArriveAsOneEscapedValueEach)
{
    const RequestAnswer hangzhou = providers(QString::fromUtf8("杭州"));
    EXPECT_TRUE(hangzhou.isArray());
    EXPECT_EQ(hangzhou.array().size(), 2);
    providers("a&c=x");
    const auto requests = received("provider_list");
    ASSERT_EQ(requests.size(), 2);
    // The third parameter, after m and c, is area_name; each of the two Chinese characters is
    // three UTF-8 bytes, hence six percent escapes.
    const QByteArray chinese = requests[0].rawQuery.split('&')[2];
    EXPECT_EQ(chinese, "area_name=%E6%9D%AD%E5%B7%9E");
    EXPECT_EQ(chinese.count('%'), 6);
    // The & and = in the value are escaped, so it arrives whole and the query keeps its five
    // parameters.
    EXPECT_EQ(requests[1].queryValue("area_name"), QString("a&c=x"));
    EXPECT_EQ(requests[1].query.size(), 5);
}

// A row: switches for provider_list and the answer kind the completion must receive.
struct OutcomeCase {
    const char* name;
    StandInSwitches switches;
    RequestAnswer::Kind kind;
    // Rows show by name in test listings.
    friend void PrintTo(const OutcomeCase& row, std::ostream* os) { *os << row.name; }
};

class RequestHelperOutcomeTest : public RequestHelperTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RequestHelperOutcomeTest, ServerOutcomeReachesTheAnswerOrErrorCompletion)
{
    server.setSwitches("provider_list", GetParam().switches);
    EXPECT_EQ(providers(QString::fromUtf8("杭州")).kind(), GetParam().kind);
}

// A 400 with a JSON body still gives the array, a 500 gives a failure, and a blank body gives
// Nothing rather than a failure.
INSTANTIATE_TEST_SUITE_P(Outcomes, RequestHelperOutcomeTest,
                         ::testing::Values(OutcomeCase{"Ok", {}, RequestAnswer::Kind::Array},
                                           OutcomeCase{"BadRequestWithJson", StandInSwitches{400}, RequestAnswer::Kind::Array},
                                           OutcomeCase{"ServerError", StandInSwitches{500}, RequestAnswer::Kind::Failure},
                                           OutcomeCase{"BlankBody", StandInSwitches{0, false, false, true}, RequestAnswer::Kind::Nothing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestHelperTest, UnreachableServerGivesTheFailureNotNothing)
{
    // The address is kept and set again after the server stops, so the request goes to a port
    // nobody listens on.
    const QString base = server.baseUrl();
    server.stop();
    Configuration::instance().set(Configuration::kServerBaseUrl, base);
    const RequestAnswer answer = providers("x");
    EXPECT_TRUE(answer.isFailure());
    // The failure carries text, unlike the Nothing that a blank body gives.
    EXPECT_FALSE(answer.text().isEmpty());
}

TEST_F(RequestHelperTest, ReviewWithPictureIsAMultipartPost)
{
    // A session id with a blank, an & and an = shows how the uid is escaped in the URL.
    logIn(QStringLiteral("u 1&c=x"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const RequestAnswer answer = run([&](auto done) { helper.requestSendReviewToServerWithImage(picture, QString::fromUtf8("好看"), 42, done); });
    EXPECT_TRUE(answer.isDictionary());
    EXPECT_EQ(answer.dictionary().value("code").toInt(), 0);

    const auto requests = received("send_comment");
    ASSERT_EQ(requests.size(), 1);
    const StandInRequest& r = requests[0];
    EXPECT_EQ(r.method, QString("POST"));
    // Only uid is in the URL; m, c, type, content and pid travel as form fields.
    EXPECT_EQ(r.rawQuery, "uid=u%201%26c%3Dx");
    EXPECT_EQ(r.fields.value("m"), QString("live"));
    EXPECT_EQ(r.fields.value("c"), QString("send_comment"));
    EXPECT_EQ(r.fields.value("type"), QString("1"));
    EXPECT_EQ(r.fields.value("content"), QString::fromUtf8("好看"));
    EXPECT_EQ(r.fields.value("pid"), QString("42"));
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_EQ(r.files[0].name, QString("pic.jpg"));
    EXPECT_EQ(r.files[0].filename, QString("pic.jpg"));
    EXPECT_EQ(r.files[0].contentType, QString("image/jpeg"));
    // The picture is sent as JPEG, so its data starts with the JPEG start-of-image marker.
    EXPECT_TRUE(r.files[0].content.startsWith("\xff\xd8"));
}

TEST_F(RequestHelperTest, ReviewWithoutPictureHasNoFilePart)
{
    logIn(QStringLiteral("u1"));
    run([&](auto done) { helper.requestSendReviewToServerWithImage(QImage(), "ok", 1, done); });
    const auto requests = received("send_comment");
    ASSERT_EQ(requests.size(), 1);
    // Exactly five form fields and no file part.
    EXPECT_EQ(requests[0].fields.size(), 5);
    EXPECT_TRUE(requests[0].files.isEmpty());
}

TEST_F(RequestHelperTest, ReviewWithoutSessionSendsNothingAndFails)
{
    bool calledInside = false;
    // inside is true only until the call returns, so calledInside shows whether the completion ran
    // during the call itself.
    bool inside = true;
    RequestAnswer answer;
    bool called = false;
    helper.requestSendReviewToServerWithImage(QImage(), "ok", 1, [&](const RequestAnswer& a) {
        calledInside = inside;
        answer = a;
        called = true;
    });
    inside = false;
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_FALSE(calledInside);
    EXPECT_TRUE(answer.isFailure());
    // Without a session, nothing reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RequestHelperTest, CompletionRunsOnTheMainThreadWhenStartedElsewhere)
{
    bool called = false;
    bool onMain = false;
    // The request starts on another thread that ends before the answer arrives; the completion
    // must still run on the main thread.
    std::thread caller([&] {
        helper.requestProviderList(QString::fromUtf8("上海"), [&](const RequestAnswer& answer) {
            onMain = Scheduler::isMainThread();
            called = answer.isArray();
        });
    });
    caller.join();
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_TRUE(onMain);
}

TEST_F(RequestHelperTest, MissingCompletionStillSends)
{
    // An empty completion: the request is still sent, and processing events afterwards lets its
    // answer arrive with nothing to call.
    helper.requestProviderList("x", {});
    EXPECT_TRUE(server.waitForRequests(1, 5000));
    corvex::test::processEvents(50);
}

// One row: whether the outcome fails, the flag expected, and the answer kind each adapter passes
// on.
struct KindCase {
    const char* name;
    bool failure;
    bool expectedFlag;
    RequestAnswer::Kind flagKind;        // what the flag completion receives
    RequestAnswer::Kind flagAndTextKind; // what the flag-and-text completion receives
    RequestAnswer::Kind answerOrTextKind;
    // Rows show by name in test listings.
    friend void PrintTo(const KindCase& row, std::ostream* os) { *os << row.name; }
};

class CompletionKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(CompletionKindTest, AdaptersTranslateTheOutcome)
{
    const KindCase& row = GetParam();
    // Either a transport failure with the text "offline" or a dictionary answer.
    const RequestAnswer outcome = row.failure ? RequestAnswer::failure(HTTPError::make(HTTPError::Kind::Transport, "offline")) : RequestAnswer::answer(QJsonObject{{"a", 1}});
    bool flag = !row.expectedFlag;
    RequestAnswer got;
    // flag passes a failure on unchanged, while flagAndText and answerOrText turn it into Text
    // carrying the error's text.
    RequestHelper::flag([&](bool f, const RequestAnswer& a) { flag = f, got = a; })(outcome);
    EXPECT_EQ(flag, row.expectedFlag);
    EXPECT_EQ(got.kind(), row.flagKind);
    flag = !row.expectedFlag;
    RequestHelper::flagAndText([&](bool f, const RequestAnswer& a) { flag = f, got = a; })(outcome);
    EXPECT_EQ(flag, row.expectedFlag);
    EXPECT_EQ(got.kind(), row.flagAndTextKind);
    if (row.failure) {
        EXPECT_EQ(got.text(), QString("offline"));
    }
    RequestHelper::answerOrText([&](const RequestAnswer& a) { got = a; })(outcome);
    EXPECT_EQ(got.kind(), row.answerOrTextKind);
    // Adapting an empty completion gives an empty completion.
    EXPECT_FALSE(RequestHelper::flag({}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompletionKindTest,
                         ::testing::Values(KindCase{"Success", false, true, RequestAnswer::Kind::Dictionary,
                                                    RequestAnswer::Kind::Dictionary, RequestAnswer::Kind::Dictionary},
                                           KindCase{"Failure", true, false, RequestAnswer::Kind::Failure, RequestAnswer::Kind::Text,
                                                    RequestAnswer::Kind::Text}),
                         [](const auto& info) { return std::string(info.param.name); });
