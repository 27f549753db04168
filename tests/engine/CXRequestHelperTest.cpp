/*
 * Checks CXRequestHelper against a local test server that serves an IR code library. A table
 * drives each of the seven library calls and gives, per row, the exact raw query the server must
 * receive, the HTTP method and a check on the JSON answer. Every call hands its completion to the
 * fixture's recorder, whose Outcome counts calls and keeps the last answer or error, and
 * finished() waits for the first call. The remaining tests cover several other behaviours:
 * escaping of query values, code-set lists refused before any request, a 400 JSON body passed on
 * as an answer, unscrambling of codes, cancellation and its reach, the time-out, and completion on
 * the main thread.
 */
#include "engine/EncryptUtil.h"
#include "platform/net/HTTPSessionManager.h"
#include "tests/engine/CodeLibraryClientFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

namespace {

using Call = std::function<void(CXRequestHelper&, CXRequestHelper::Completion)>;
using ShapeCheck = std::function<void(const QJsonValue&)>;

// One row per library operation; name becomes the instantiated test's suffix through the name
// generator, so it must be unique and a valid identifier.
struct OperationCase {
    const char* name;
    Call call;
    // Compared byte for byte with the last request's query, so parameter order and
    // percent-escaping both count, as in the row whose brand appears as escaped UTF-8 bytes.
    QByteArray rawQuery; // as the server receives it
    const char* method;
    ShapeCheck check;
};

// Asserts that the answer's "result" array has at least atLeast elements and that each element,
// read as an object, holds every key; a non-object element reads as an empty object and so fails
// every key. ASSERT_GE returns from this helper only, so the caller's later checks still run.
void expectResultList(const QJsonValue& answer, const QStringList& keys, int atLeast)
{
    const QJsonArray result = answer[QStringLiteral("result")].toArray();
    ASSERT_GE(result.size(), atLeast);
    for (const auto& element : result) {
        for (const QString& key : keys)
            EXPECT_TRUE(element.toObject().contains(key)) << qPrintable(key);
    }
}

// A remote record must be an object with the eight fixed keys plus a non-empty rc_command object
// whose every entry has a non-empty src, a kn key and a numeric order.
void expectRemoteRecord(const QJsonValue& record)
{
    ASSERT_TRUE(record.isObject());
    for (const char* key : {"rid", "rmodel", "name", "be_rc_type", "be_rmodel", "v", "codeset", "shared_link"})
        EXPECT_TRUE(record.toObject().contains(QLatin1String(key))) << key;
    const QJsonObject keys = record[QStringLiteral("rc_command")].toObject();
    ASSERT_FALSE(keys.isEmpty());
    // Iterating a QJsonObject yields its values; the command keys themselves are not checked.
    for (const auto& entry : keys) {
        EXPECT_FALSE(entry[QStringLiteral("src")].toString().isEmpty());
        EXPECT_TRUE(entry.toObject().contains(QStringLiteral("kn")));
        EXPECT_TRUE(entry[QStringLiteral("order")].isDouble());
    }
}

// Seven rows, matching the AllSeven instantiation below.
const OperationCase kOperations[] = {
    {"DeviceTypes", [](CXRequestHelper& h, auto done) { h.requestDeviceType(done); }, "m=live&c=be_rc_type", "GET",
     [](const QJsonValue& a) {
         expectResultList(a, {QStringLiteral("tid"), QStringLiteral("name")}, 15);
         // Tightens the helper's lower bound to exactly 15 device types.
         EXPECT_EQ(a[QStringLiteral("result")].toArray().size(), 15);
     }},
    {"Brands", [](CXRequestHelper& h, auto done) { h.requestDeviceTypeWithRcType(2, done); }, "m=live&c=fname_list&rc_type=2",
     "GET", [](const QJsonValue& a) { expectResultList(a, {QStringLiteral("bid"), QStringLiteral("name"), QStringLiteral("common")}, 3); }},
    {"Candidates", [](CXRequestHelper& h, auto done) { h.requestDeviceModelWithBrandID(12, 1, done); },
     "m=live&c=area_fname&bid=12&rc_type=1&v=1", "GET",
     [](const QJsonValue& a) {
         // expectResultList checks only the top-level keys; the loop then checks each candidate's
         // full record shape.
         expectResultList(a, {QStringLiteral("rid"), QStringLiteral("rmodel"), QStringLiteral("rc_command")}, 3);
         for (const auto& record : a[QStringLiteral("result")].toArray())
             expectRemoteRecord(record);
     }},
    {"RemoteDetails", [](CXRequestHelper& h, auto done) { h.requestDeviceModelWithRemoteID(QStringLiteral("51002"), done); },
     "m=live&c=remote_details&rid=51002", "GET",
     [](const QJsonValue& a) {
         expectRemoteRecord(a);
         EXPECT_EQ(a[QStringLiteral("codeset")].toInt(), 1002);
     }},
    {"ModulesWithChineseBrand",
     [](CXRequestHelper& h, auto done) { h.requestDeviceModWithAppId(QStringLiteral("5"), QStringLiteral("_rc@1@九州@51001"), done); },
     "m=live&c=app_page_mod&appid=5&enterid=_rc@1@%E4%B9%9D%E5%B7%9E@51001", "GET",
     [](const QJsonValue& a) {
         // The answer is keyed by the enterid as given, unescaped, while the row's rawQuery holds
         // its percent-escaped form.
         const QJsonArray modules = a[QStringLiteral("_rc@1@九州@51001")].toArray();
         ASSERT_EQ(modules.size(), 5);
         for (const char* key : {"mod_id", "mod_name", "mod_type", "mod_order", "mod_pic", "app_id", "enter_id"})
             EXPECT_TRUE(modules[0].toObject().contains(QLatin1String(key))) << key;
     }},
    {"Accessories", [](CXRequestHelper& h, auto done) { h.requestRemoteControlSystemList(QStringLiteral("5"), done); },
     "m=live&c=list_connects&appid=5", "GET",
     [](const QJsonValue& a) {
         EXPECT_TRUE(a[QStringLiteral("version")].isDouble());
         EXPECT_FALSE(a[QStringLiteral("shop_url")].toString().isEmpty());
         expectResultList(a, {QStringLiteral("id"), QStringLiteral("drive"), QStringLiteral("help")}, 2);
     }},
    {"CodeSets", [](CXRequestHelper& h, auto done) { h.requestDeviceWithCodesets(QStringLiteral("1001,1002"), done); },
     "m=live&c=code_details&cid=1001,1002&zip=0", "POST",
     [](const QJsonValue& a) {
         // The code-set answer is a top-level array with one record per requested id, in request
         // order.
         ASSERT_TRUE(a.isArray());
         ASSERT_EQ(a.toArray().size(), 2);
         EXPECT_EQ(a[0][QStringLiteral("codeset")].toInt(), 1001);
         EXPECT_EQ(a[1][QStringLiteral("codeset")].toInt(), 1002);
         expectRemoteRecord(a[1]);
     }},
};

} // namespace

// Parameterised over OperationCase while inheriting the fixture's server, catalog and recorder.
class CodeLibraryOperationTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(CodeLibraryOperationTest, SendsExactlyTheQueryAndHandsOverTheAnswer)
{
    const OperationCase& row = GetParam();
    Outcome outcome;
    CXRequestHelper client;
    row.call(client, recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    // The streamed message is evaluated only when the assertion fails, so error is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(outcome.error.has_value()) << qPrintable(outcome.error->localizedDescription);
    row.check(outcome.answer);

    // The first attempt is challenged; the one with the credential is answered.
    const auto requests = server.requests();
    // Exactly two requests also proves no further retry and no stray call.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().path, QStringLiteral("/dov2012/l4.php"));
    EXPECT_EQ(requests.last().rawQuery, row.rawQuery);
    EXPECT_EQ(requests.last().method, QString::fromLatin1(row.method));
    // Even the POST row carries its parameters in the query and sends an empty body.
    EXPECT_TRUE(requests.last().body.isEmpty());
    EXPECT_TRUE(requests.last().header("authorization").startsWith("Basic "));
    // The completion must run once, not once per attempt.
    EXPECT_EQ(outcome.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(AllSeven, CodeLibraryOperationTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeLibraryClientTest, AValueWithQueryDelimitersArrivesAsOneValue)
{
    Outcome outcome;
    CXRequestHelper client;
    // The rid holds '&' and "c=", so unless it is escaped the server would see a second c
    // parameter.
    client.requestDeviceModelWithRemoteID(QStringLiteral("x&c=init"), recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    const StandInRequest request = server.requests().last();
    EXPECT_EQ(request.c, QStringLiteral("remote_details"));
    EXPECT_EQ(request.queryValue(QStringLiteral("rid")), QStringLiteral("x&c=init"));
    // Three parameters, m, c and rid; an unescaped '&' would have split the value into more.
    EXPECT_EQ(request.query.size(), 3);
    // No such remote: the library's 404 reaches the completion as a failure.
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->statusCode, 404);
    // On failure the completion receives an undefined answer, not an empty object.
    EXPECT_TRUE(outcome.answer.isUndefined());
}

TEST_F(CodeLibraryClientTest, OtherDelimitersAndBlanksInAValueStayInsideIt)
{
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceModWithAppId(QStringLiteral("a+b =c?d#e%f"), QStringLiteral("_rc@2@创维@1"), recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    const StandInRequest request = server.requests().last();
    EXPECT_EQ(request.queryValue(QStringLiteral("appid")), QStringLiteral("a+b =c?d#e%f"));
    // The request query escapes a blank as %20, whereas cx_URLEncodedString_ch in the string tests
    // turns it into '+'.
    EXPECT_TRUE(request.rawQuery.startsWith("m=live&c=app_page_mod&appid=a%2Bb%20%3Dc%3Fd%23e%25f&enterid="));
    EXPECT_EQ(outcome.answer[QStringLiteral("_rc@2@创维@1")].toArray().size(), 1);
}

// name is the test suffix; ids is the code-set list passed as given.
struct BadCodesetCase {
    const char* name;
    const char* ids;
};

class BadCodesetTest : public CodeLibraryClientTest, public ::testing::WithParamInterface<BadCodesetCase> {};

// The refused lists below cover empty, trailing comma, letters, a blank after the comma and a '&'
// inside the list.
TEST_P(BadCodesetTest, IsRefusedWithoutARequest)
{
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceWithCodesets(QString::fromUtf8(GetParam().ids), recorder(outcome));
    // Zero calls straight after the call shows the refusal is reported later, not synchronously
    // from within requestDeviceWithCodesets.
    EXPECT_EQ(outcome.calls, 0); // never inside the call itself
    ASSERT_TRUE(finished(outcome));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->kind, HTTPError::Kind::InvalidRequest);
    EXPECT_FALSE(outcome.error->localizedDescription.isEmpty());
    // Not even the first unauthenticated attempt reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ids, BadCodesetTest,
                         ::testing::Values(BadCodesetCase{"Empty", ""}, BadCodesetCase{"TrailingComma", "1001,"},
                                           BadCodesetCase{"Letters", "1001,12a"}, BadCodesetCase{"Blank", "1001, 1002"},
                                           BadCodesetCase{"Injection", "1001&c=init"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeLibraryClientTest, UnknownCodeSetComesBackAsTheLibrarysRefusal)
{
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceWithCodesets(QStringLiteral("1001,99999"), recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    // Status 400 with a JSON body is an answer: the caller shows its "error" text.
    ASSERT_FALSE(outcome.error.has_value());
    EXPECT_TRUE(outcome.answer.isObject());
    // The library's error text names the unknown id, here 99999.
    EXPECT_TRUE(outcome.answer[QStringLiteral("error")].toString().contains(QStringLiteral("99999")));
    EXPECT_TRUE(outcome.answer.toObject().contains(QStringLiteral("code")));
}

// Entries whose src has no comma are taken as scrambled; each must decrypt, with the alphabet from
// Configuration, to a plain comma-separated code whose second field is one of the three carriers
// the pattern allows.
TEST_F(CodeLibraryClientTest, ScrambledCodesOfTheLibraryUnscrambleToPlainCodes)
{
    Outcome outcome;
    CXRequestHelper client;
    client.requestDeviceModelWithBrandID(1, 2, recorder(outcome));
    ASSERT_TRUE(finished(outcome));
    static const QRegularExpression plainCode(QStringLiteral("^1,(36000|38000|40000)(,[0-9]+)+$"));
    const QString alphabet = Configuration::instance().string(QString::fromLatin1(Configuration::kCodeAlphabet));
    int scrambled = 0;
    for (const auto& record : outcome.answer[QStringLiteral("result")].toArray()) {
        for (const auto& entry : record[QStringLiteral("rc_command")].toObject()) {
            const QString src = entry[QStringLiteral("src")].toString();
            // A src with a comma is already plain and is skipped.
            if (src.contains(QLatin1Char(',')))
                continue;
            ++scrambled;
            EXPECT_TRUE(plainCode.match(EncryptUtil::stringDecrypt(src, alphabet)).hasMatch()) << qPrintable(src);
        }
    }
    // Keeps the test from passing vacuously when the answer holds no scrambled entry.
    EXPECT_GT(scrambled, 0);
}

TEST_F(CodeLibraryClientTest, CancelWithNothingStartedDoesNothing)
{
    CXRequestHelper client;
    client.cancelRequest();
    // No task exists before any request, and cancelling does not create one.
    EXPECT_EQ(client.task(), nullptr);
    // Gives deferred work a chance to run, so a request started by the cancel would appear at the
    // server.
    corvex::test::processEvents(10);
    EXPECT_TRUE(server.requests().isEmpty());
}

// The client tracks one task: cancelRequest reaches only the most recent request, and the earlier
// one runs on until its time-out.
TEST_F(CodeLibraryClientTest, CancelReachesOnlyTheLaterRequestAndTheEarlierTimesOut)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QString(), hold);

    CXRequestHelper client;
    Outcome first;
    Outcome second;
    client.requestDeviceType(recorder(first));
    client.requestDeviceTypeWithRcType(2, recorder(second));
    // Waits until both requests are in flight, so the cancel meets a running request rather than
    // one not yet sent.
    ASSERT_TRUE(server.waitForRequests(2, 5000));
    client.cancelRequest();
    ASSERT_TRUE(finished(second));
    ASSERT_TRUE(second.error.has_value());
    EXPECT_EQ(second.error->kind, HTTPError::Kind::Cancelled);
    // The cancel left the earlier request untouched.
    EXPECT_EQ(first.calls, 0);

    // The earlier request runs into the time-out (15 s on the scheduler's clock).
    corvex::test::advance(14.9);
    // At 14.9 s, still just under the time-out, the earlier request must not have completed.
    corvex::test::processEvents(20);
    EXPECT_EQ(first.calls, 0);
    // 0.2 s more takes the clock to 15.1 s, past the time-out.
    corvex::test::advance(0.2);
    ASSERT_TRUE(finished(first));
    ASSERT_TRUE(first.error.has_value());
    EXPECT_EQ(first.error->kind, HTTPError::Kind::TimedOut);
    EXPECT_EQ(first.calls, 1);
    // The cancelled request's completion is not called a second time.
    EXPECT_EQ(second.calls, 1);
}

TEST_F(CodeLibraryClientTest, CompletionRunsOnTheMainThreadWhenStartedElsewhere)
{
    CXRequestHelper client;
    Outcome outcome;
    bool onMain = false;
    // The request is started on another thread that ends before any answer arrives, so the
    // completion has to be delivered to the main thread.
    std::thread caller([&] {
        client.requestDeviceType([&](const QJsonValue& answer, const std::optional<HTTPError>& error) {
            // Written inside the completion and read only after finished() has seen the call.
            onMain = Scheduler::isMainThread();
            recorder(outcome)(answer, error);
        });
    });
    caller.join();
    ASSERT_TRUE(finished(outcome));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_EQ(outcome.calls, 1);
}

// CXRequestHelper::requestHelper() hands out one shared client, so any caller's cancelRequest
// reaches the request of every other caller; a separately constructed client has its own task.
TEST_F(CodeLibraryClientTest, SharedClientIsCancelledThroughAnyOfItsCallersButNotByAnOwnClient)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QString(), hold);

    // One add-remote screen starts the question, another leaves and cancels through the shared client.
    Outcome shared;
    CXRequestHelper::requestHelper().requestDeviceType(recorder(shared));
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    CXRequestHelper own; // the QR import's client
    // Cancelling a client that started nothing must not reach the shared client's task.
    own.cancelRequest();
    corvex::test::processEvents(20);
    EXPECT_EQ(shared.calls, 0) << "a client of its own cancelled the shared client's request";
    CXRequestHelper::requestHelper().cancelRequest();
    ASSERT_TRUE(finished(shared));
    ASSERT_TRUE(shared.error.has_value());
    EXPECT_EQ(shared.error->kind, HTTPError::Kind::Cancelled);
}
