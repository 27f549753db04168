#include "server/AccountOperations.h"
#include "server/StandInServer.h"
#include "server/LoginThrottle.h"
#include "server/RegistrationThrottle.h"
#include "tests/server/RawClient.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPasswordDigestor>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using corvex::test::waitUntil;

namespace {

constexpr auto kDigestOf123456 = "e10adc3949ba59abbe56e057f20f883e";

// Every message logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] QString all() const { return s_lines.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QJsonObject getJson(QNetworkAccessManager& nam, const StandInServer& server, const QString& query)
{
    QNetworkRequest request(QUrl(server.baseUrl() + StandInServer::kEndpointPath + QStringLiteral("?m=live&") + query));
    request.setTransferTimeout(20000);
    QNetworkReply* reply = nam.get(request);
    bool finished = false;
    QObject::connect(reply, &QNetworkReply::finished, [&] { finished = true; });
    waitUntil([&] { return finished; }, 30000);
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The accounts a state folder keeps, by name: the account file's entries, then the journal's
// lines appended since, each replacing its account whole, as a restart reads them.
QHash<QString, QJsonObject> keptAccounts(const QString& stateDir)
{
    QHash<QString, QJsonObject> kept;
    for (const QJsonValue& value : QJsonDocument::fromJson(readAll(QDir(stateDir).filePath(QStringLiteral("accounts.json")))).object().value("accounts").toArray())
        kept.insert(value.toObject().value("user").toString(), value.toObject());
    for (const QByteArray& line : readAll(QDir(stateDir).filePath(QStringLiteral("accounts.journal"))).split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty())
            kept.insert(entry.value("user").toString(), entry);
    }
    return kept;
}

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_previous;
};

constexpr auto kKeyRoundsVariable = "CORVEX_SERVER_KEY_ROUNDS";

struct DamagedFile {
    const char* name;
    QByteArray content;
    const char* readable = nullptr; // an account of the file that is still kept, if any
};

std::ostream& operator<<(std::ostream& out, const DamagedFile& row)
{
    return out << row.name;
}

} // namespace

// A state folder whose account file is damaged, or parses but holds entries of the wrong types:
// the file is set aside untouched, the server says where it went, and a new account file holds
// the accounts that could be read and what is registered from then on.
class DamagedAccountFileTest : public corvex::test::AppTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    QNetworkAccessManager nam;
};

TEST_P(DamagedAccountFileTest, IsMovedAsideAndANewOneIsStarted)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString accounts = QDir(state.path()).filePath(QStringLiteral("accounts.json"));
    {
        QFile file(accounts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    LogCapture log;
    StandInServer server;
    server.setStateDir(state.path());
    AccountOperations::install(server);
    ASSERT_TRUE(server.start());
    const QJsonObject registered = getJson(nam, server, QStringLiteral("c=register&user=lina&pwd=") + kDigestOf123456);
    EXPECT_EQ(registered.value("code").toInt(-1), 0);
    server.stop();

    const QStringList aside = QDir(state.path()).entryList({QStringLiteral("accounts.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the damaged file is not kept: " << QDir(state.path()).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(readAll(QDir(state.path()).filePath(aside.first())), GetParam().content);
    EXPECT_TRUE(log.all().contains(aside.first())) << log.all().toStdString();

    const QHash<QString, QJsonObject> kept = keptAccounts(state.path());
    const QStringList users = kept.keys();
    // The sample account, the new one and the one that could be read.
    EXPECT_EQ(kept.size(), GetParam().readable ? 3 : 2) << users.join(' ').toStdString();
    EXPECT_TRUE(users.contains(QStringLiteral("lina")));
    if (GetParam().readable)
        EXPECT_TRUE(users.contains(QString::fromLatin1(GetParam().readable))) << users.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedAccountFileTest,
                         ::testing::Values(DamagedFile{"Truncated", R"({"accounts":[{"uid":2048,"user":"wang)"},
                                           DamagedFile{"NotJson", QByteArray("\x00\x01garbage\xff", 11)},
                                           DamagedFile{"AList", R"([{"uid":2048,"user":"wangfang"}])"},
                                           DamagedFile{"Empty", QByteArray()},
                                           DamagedFile{"AnotherObject", R"({"users":[{"name":"wangfang"}]})"},
                                           DamagedFile{"AccountsNotAList", R"({"accounts":{"uid":2048,"user":"wangfang"},"nextUid":2049})"},
                                           DamagedFile{"AnEntryNotAnObject", R"({"accounts":["wangfang"],"nextUid":2049})"},
                                           DamagedFile{"UidAsText", R"({"accounts":[{"uid":"2048","user":"wangfang","salt":"","key":""}],"nextUid":2049})"},
                                           DamagedFile{"UserAsNumber", R"({"accounts":[{"uid":2048,"user":13800138000}],"nextUid":2049})"},
                                           DamagedFile{"SessionsNotAList", R"({"accounts":[{"uid":2048,"user":"wangfang","sessions":"abc"}],"nextUid":2049})"},
                                           DamagedFile{"NextUidAsText", R"({"accounts":[{"uid":2048,"user":"wangfang"}],"nextUid":"2049"})", "wangfang"},
                                           DamagedFile{"OneGoodEntryOneBad",
                                                       R"({"accounts":[{"uid":2100,"user":"wangfang","nickname":"W"},{"uid":2101,"user":["x"]}],"nextUid":2102})",
                                                       "wangfang"}),
                         [](const auto& info) { return std::string(info.param.name); });

class LoginTest : public corvex::test::AppTest {
protected:
    // The server is made in each test, after the test chose the strength of its keys.
    void startServer()
    {
        AccountOperations::install(server);
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        server.stop();
        AppTest::TearDown();
    }
    QJsonObject login(const QString& user, const QString& digest)
    {
        return getJson(nam, server, QStringLiteral("c=login&user=%1&pwd=%2").arg(user, digest));
    }
    int loginCode(const QString& user, const QString& digest) { return login(user, digest).value("code").toInt(-1); }

    StandInServer server;
    QNetworkAccessManager nam;
};

constexpr auto kWrongDigest = "00000000000000000000000000000000";
constexpr int kRefused = 1;
constexpr int kTooManyAttempts = 4;

// The processor time of this process (the in-process server's threads included): unlike the
// time on the wall, a busy machine does not add to it.
qint64 processNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A wrong password costs as much for a name without an account as for one with, so the time of
// the refusal does not tell which names are known. What a request costs besides (a profile
// asked for without a session) is taken off both.
TEST_F(LoginTest, AnUnknownNameIsRefusedInTheTimeOfAKnownOne)
{
    const ScopedEnvironment rounds(kKeyRoundsVariable, "100000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    constexpr int kSamples = 7;
    for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(getJson(nam, server, QStringLiteral("c=register&user=known%1&pwd=%2").arg(i).arg(kDigestOf123456)).value("code").toInt(-1), 0);
    }
    std::vector<qint64> unknown;
    std::vector<qint64> known;
    std::vector<qint64> plain;
    for (int i = 0; i < kSamples; ++i) {
        qint64 start = processNanoseconds();
        ASSERT_TRUE(getJson(nam, server, QStringLiteral("c=user_info&uid=nosession")).contains("error"));
        plain.push_back(processNanoseconds() - start);
        start = processNanoseconds();
        ASSERT_EQ(loginCode(QStringLiteral("nobody%1").arg(i), kWrongDigest), kRefused);
        unknown.push_back(processNanoseconds() - start);
        start = processNanoseconds();
        ASSERT_EQ(loginCode(QStringLiteral("known%1").arg(i), kWrongDigest), kRefused);
        known.push_back(processNanoseconds() - start);
    }
    const auto median = [](std::vector<qint64> samples) {
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    };
    const qint64 base = median(plain);
    const qint64 knownCost = std::max<qint64>(median(known) - base, 1);
    const qint64 unknownCost = std::max<qint64>(median(unknown) - base, 1);
    const double ratio = double(knownCost) / double(unknownCost);
    EXPECT_GT(ratio, 0.5) << "known " << knownCost << " ns, unknown " << unknownCost << " ns beyond a request's " << base;
    EXPECT_LT(ratio, 2.0) << "known " << knownCost << " ns, unknown " << unknownCost << " ns beyond a request's " << base;
}

struct Login {
    const char* from; // the client's address
    QString user;
    QString digest;
};

// One request of the account operations and the client's address it comes from.
struct Request {
    QByteArray from;
    QByteArray query; // after "m=live&"
};

// Sends the requests all at once, each on its own connection from its client's address: the
// codes of their answers, in order.
std::vector<int> codesAtOnce(const StandInServer& server, const std::vector<Request>& requests)
{
    std::vector<std::unique_ptr<corvex::test::RawClient>> clients;
    for (const Request& request : requests) {
        clients.push_back(std::make_unique<corvex::test::RawClient>(server.port(), request.from.constData()));
        EXPECT_TRUE(clients.back()->connected()) << "from " << request.from.constData();
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        clients[i]->send(QByteArray("GET ") + StandInServer::kEndpointPath + "?m=live&" + requests[i].query
                         + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
    EXPECT_TRUE(waitUntil([&] { return std::none_of(clients.begin(), clients.end(), [](const auto& c) { return c->stillOpen(); }); },
                          60000));
    std::vector<int> codes;
    for (const auto& client : clients)
        codes.push_back(QJsonDocument::fromJson(client->body()).object().value("code").toInt(-1));
    return codes;
}

std::vector<int> loginsAtOnce(const StandInServer& server, const std::vector<Login>& logins)
{
    std::vector<Request> requests;
    for (const Login& login : logins) {
        requests.push_back(Request{QByteArray(login.from),
                                   "c=login&user=" + QUrl::toPercentEncoding(login.user) + "&pwd=" + login.digest.toLatin1()});
    }
    return codesAtOnce(server, requests);
}

int registrationCodeFrom(const StandInServer& server, const char* from, const QString& user)
{
    return codesAtOnce(server, {Request{QByteArray(from), "c=register&user=" + QUrl::toPercentEncoding(user) + "&pwd=" + kDigestOf123456}})
        .front();
}

// A flood from ever new addresses, each request from an address of its own: 127.<net>.x.y.
std::vector<Request> floodFromNewAddresses(int net, int count, const std::function<QByteArray(int)>& query)
{
    std::vector<Request> flood;
    for (int i = 0; i < count; ++i) {
        flood.push_back(Request{"127." + QByteArray::number(net) + "." + QByteArray::number(1 + i / 200) + "."
                                    + QByteArray::number(1 + i % 200),
                                query(i)});
    }
    return flood;
}

int loginCodeFrom(const StandInServer& server, const char* from, const QString& user, const QString& digest)
{
    return loginsAtOnce(server, {Login{from, user, digest}}).front();
}

struct GuessedName {
    const char* name;
    const char* user;
    const char* guesser; // where the wrong passwords come from
    const char* owner;   // where the right one comes from
    int codeRightAway;   // of the right password after the guesses
    int codeAfterTheWait;
};

std::ostream& operator<<(std::ostream& out, const GuessedName& row)
{
    return out << row.name;
}

class GuessedNameTest : public LoginTest, public ::testing::WithParamInterface<GuessedName> {};

// Guessing one name's password: after the free failures, even the right password is refused
// from the guessing client until the wait is over, and a name without an account is slowed just
// the same. Another name is not held up, nor the name from another client: guessing from
// elsewhere cannot lock its owner out.
TEST_P(GuessedNameTest, RepeatedFailuresMakeTheNameWait)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const GuessedName& row = GetParam();
    const QString user = QString::fromLatin1(row.user);
    for (int i = 0; i < LoginThrottle::kFreeFailuresPerName; ++i)
        ASSERT_EQ(loginCodeFrom(server, row.guesser, user, kWrongDigest), kRefused) << "attempt " << i + 1;
    EXPECT_EQ(loginCodeFrom(server, row.owner, user, kDigestOf123456), row.codeRightAway);
    EXPECT_EQ(loginCodeFrom(server, row.guesser, QStringLiteral("someoneelse"), kWrongDigest), kRefused);

    corvex::test::advance(1.5);
    EXPECT_EQ(loginCodeFrom(server, row.owner, user, kDigestOf123456), row.codeAfterTheWait);
}

// The refusal while waiting says why and hands out no session.
TEST_F(LoginTest, AWaitingNameIsToldToTryLater)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (int i = 0; i < LoginThrottle::kFreeFailuresPerName; ++i)
        ASSERT_EQ(loginCode(AccountOperations::kSampleUser, kWrongDigest), kRefused) << "attempt " << i + 1;
    const QJsonObject waiting = login(AccountOperations::kSampleUser, kDigestOf123456);
    EXPECT_EQ(waiting.value("code").toInt(-1), kTooManyAttempts);
    EXPECT_FALSE(waiting.value("error").toString().isEmpty());
    EXPECT_FALSE(waiting.contains("cookie_auth"));
}

INSTANTIATE_TEST_SUITE_P(Names, GuessedNameTest,
                         ::testing::Values(GuessedName{"Known", AccountOperations::kSampleUser, "127.0.0.1", "127.0.0.1", kTooManyAttempts, 0},
                                           GuessedName{"Unknown", "nosuchuser", "127.0.0.1", "127.0.0.1", kTooManyAttempts, kRefused},
                                           GuessedName{"KnownGuessedFromElsewhere", AccountOperations::kSampleUser, "127.0.0.2",
                                                       "127.0.0.1", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GuessesAtOnce {
    const char* name;
    bool manyNames;
    bool manyClients;
    int judged; // how many are let through to their key and refused as wrong; the others wait
};

std::ostream& operator<<(std::ostream& out, const GuessesAtOnce& row)
{
    return out << row.name;
}

class GuessesAtOnceTest : public LoginTest, public ::testing::WithParamInterface<GuessesAtOnce> {};

// Wrong passwords sent all at once are judged as if sent in turn: each is counted before its key
// is derived, so no more get through than the free failures of a name from one client, of a
// client, or of a name from everywhere allow; from many clients, no more than the tries let
// through from all of them together. Then the right password goes through again once the waits are over.
TEST_P(GuessesAtOnceTest, AreAllJudgedByTheThrottle)
{
    // Keys slow enough that the guesses overlap in the server's workers.
    const ScopedEnvironment rounds(kKeyRoundsVariable, "100000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    constexpr int kGuesses = 40;
    std::vector<QByteArray> addresses;
    std::vector<Login> guesses;
    for (int i = 0; i < kGuesses; ++i) {
        addresses.push_back(GetParam().manyClients ? QByteArray("127.0.1.") + QByteArray::number(i + 1) : QByteArray("127.0.0.1"));
        guesses.push_back(Login{nullptr, GetParam().manyNames ? QStringLiteral("guess%1").arg(i) : QStringLiteral("zhangwei"),
                                kWrongDigest});
    }
    for (int i = 0; i < kGuesses; ++i)
        guesses[std::size_t(i)].from = addresses[std::size_t(i)].constData();
    const std::vector<int> codes = loginsAtOnce(server, guesses);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kRefused), GetParam().judged);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kTooManyAttempts), kGuesses - GetParam().judged);

    corvex::test::advance(double(LoginThrottle::kTryBurst) / LoginThrottle::kTriesPerSecond + 0.5);
    EXPECT_EQ(loginCode(AccountOperations::kSampleUser, kDigestOf123456), 0);
}

INSTANTIATE_TEST_SUITE_P(Guesses, GuessesAtOnceTest,
                         ::testing::Values(GuessesAtOnce{"OneNameOneClient", false, false, LoginThrottle::kFreeFailuresPerName},
                                           GuessesAtOnce{"ManyNamesOneClient", true, false, LoginThrottle::kFreeFailuresPerClient},
                                           GuessesAtOnce{"OneNameManyClients", false, true, LoginThrottle::kFreeFailuresPerNameEverywhere},
                                           // Past the budget's tries, each made-up name is one
                                           // nobody guessed: refused as wrong, without a key.
                                           GuessesAtOnce{"ManyNamesManyClients", true, true, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// One name guessed from ever new addresses, a guess every tenth of a second for ten seconds: past
// the name's free failures from everywhere, the fresh addresses share one try a second, and the
// owner, on a client that has not guessed wrong, still logs in.
TEST_F(LoginTest, ANameGuessedFromEverNewAddressesIsSlowedAndItsOwnerStillLogsIn)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    constexpr int kGuesses = 100;
    int judged = 0;
    for (int i = 0; i < kGuesses; ++i) {
        const QByteArray from = "127.0." + QByteArray::number(2 + i / 200) + "." + QByteArray::number(1 + i % 200);
        judged += loginCodeFrom(server, from.constData(), AccountOperations::kSampleUser, kWrongDigest) == kRefused ? 1 : 0;
        corvex::test::advance(0.1);
    }
    EXPECT_LE(judged, LoginThrottle::kFreeFailuresPerNameEverywhere + int(kGuesses * 0.1 / LoginThrottle::kCleanTryPause) + 1);
    corvex::test::advance(LoginThrottle::kCleanTryPause);
    EXPECT_EQ(loginCodeFrom(server, "127.0.0.1", AccountOperations::kSampleUser, kDigestOf123456), 0);
}

// A few clients spraying made-up names use up the budget of clients that failed before; the
// owner, whose client has not, still logs in at once.
TEST_F(LoginTest, ASprayOfMadeUpNamesLeavesTheOwnersBudget)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    int sprayed = 0;
    for (const char* from : {"127.0.2.1", "127.0.2.2", "127.0.2.3"}) {
        for (int i = 0; i < LoginThrottle::kFreeFailuresPerClient; ++i, ++sprayed)
            loginCodeFrom(server, from, QStringLiteral("madeup%1").arg(sprayed), kWrongDigest);
    }
    ASSERT_GT(sprayed, LoginThrottle::kTryBurst);
    EXPECT_EQ(loginCodeFrom(server, "127.0.3.1", QStringLiteral("madeupagain"), kWrongDigest), kRefused)
        << "a client that has not failed was refused for the others' spray";
    EXPECT_EQ(loginCodeFrom(server, "127.0.0.1", AccountOperations::kSampleUser, kDigestOf123456), 0);
}

// Made-up names sprayed at once from ever new addresses use up the budget of clients that have
// not failed. The owner's first right password, from a new address too, is still judged; a
// made-up name past the budget is refused as a wrong password is (not told to wait), so the
// answer does not tell which names have accounts; a name already guessed waits.
TEST_F(LoginTest, ASprayFromNewAddressesLeavesTheOwnersFirstRightPassword)
{
    const ScopedEnvironment rounds(kKeyRoundsVariable, "1000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    constexpr int kSpray = 60;
    const std::vector<int> spray = codesAtOnce(server, floodFromNewAddresses(10, kSpray, [](int i) {
        return "c=login&user=madeup" + QByteArray::number(i) + "&pwd=" + kWrongDigest;
    }));
    EXPECT_EQ(std::count(spray.begin(), spray.end(), kRefused), kSpray);
    EXPECT_EQ(loginCodeFrom(server, "127.0.11.1", AccountOperations::kSampleUser, kDigestOf123456), 0)
        << "the owner's first right password was refused for the spray";
    EXPECT_EQ(loginCodeFrom(server, "127.0.11.2", QStringLiteral("madeupagain"), kWrongDigest), kRefused);
    EXPECT_EQ(loginCodeFrom(server, "127.0.11.3", QStringLiteral("madeup0"), kWrongDigest), kTooManyAttempts);
}

// One client trying many names is slowed as a whole, also for a name it has not tried yet.
TEST_F(LoginTest, ManyFailuresFromOneClientMakeItWait)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(loginCode(QStringLiteral("guess%1").arg(i), kWrongDigest), kRefused) << "attempt " << i + 1;
    EXPECT_EQ(loginCode(AccountOperations::kSampleUser, kDigestOf123456), kTooManyAttempts);
    corvex::test::advance(1.5);
    EXPECT_EQ(loginCode(AccountOperations::kSampleUser, kDigestOf123456), 0);
}

// Logins deriving their keys keep no other account operation waiting, nor one another.
TEST_F(LoginTest, OtherOperationsAreAnsweredWhileKeysAreDerived)
{
    const ScopedEnvironment rounds(kKeyRoundsVariable, "1000000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    // As many as one client may have under way for one name at once.
    constexpr int kLogins = LoginThrottle::kFreeFailuresPerName;
    QList<QNetworkReply*> logins;
    for (int i = 0; i < kLogins; ++i) {
        logins.append(nam.get(QNetworkRequest(QUrl(server.baseUrl() + StandInServer::kEndpointPath
                                                   + QStringLiteral("?m=live&c=login&user=zhangwei&pwd=") + kDigestOf123456))));
    }
    ASSERT_TRUE(server.waitForRequests(kLogins, 10000));
    QNetworkReply* quick = nam.get(QNetworkRequest(QUrl(server.baseUrl() + StandInServer::kEndpointPath
                                                        + QStringLiteral("?m=live&c=user_info&uid=nosession"))));
    ASSERT_TRUE(waitUntil([&] { return quick->isFinished(); }, 30000));
    const bool allFinished = std::all_of(logins.begin(), logins.end(), [](QNetworkReply* login) { return login->isFinished(); });
    EXPECT_FALSE(allFinished) << "the profile waited for the logins' keys";
    EXPECT_TRUE(waitUntil([&] { return std::all_of(logins.begin(), logins.end(), [](QNetworkReply* login) { return login->isFinished(); }); },
                          60000));
    for (QNetworkReply* login : logins) {
        EXPECT_EQ(QJsonDocument::fromJson(login->readAll()).object().value("code").toInt(-1), 0);
        login->deleteLater();
    }
    quick->deleteLater();
}

// An account kept by an earlier version (its key of 10,000 rounds, the rounds not written) still
// logs in, and its key is then kept at today's strength.
TEST_F(LoginTest, AKeyOfAnEarlierVersionStillLogsInAndIsStrengthened)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QByteArray salt = "0123456789abcdef";
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, kDigestOf123456, salt, 10000, 32);
    const QJsonObject account{{"uid", 2100}, {"user", "wangfang"}, {"salt", QString::fromLatin1(salt.toBase64())},
                              {"key", QString::fromLatin1(key.toBase64())}, {"nickname", QStringLiteral("王芳")}};
    const QString path = QDir(state.path()).filePath(QStringLiteral("accounts.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"accounts", QJsonArray{account}}, {"nextUid", 2101}}).toJson());
    }
    const ScopedEnvironment rounds(kKeyRoundsVariable, "20000");
    server.setStateDir(state.path());
    ASSERT_NO_FATAL_FAILURE(startServer());
    EXPECT_EQ(loginCode(QStringLiteral("wangfang"), kWrongDigest), kRefused);
    EXPECT_EQ(loginCode(QStringLiteral("wangfang"), kDigestOf123456), 0);
    const QJsonObject kept = keptAccounts(state.path()).value(QStringLiteral("wangfang"));
    EXPECT_NE(kept.value("key").toString().toStdString(), key.toBase64().toStdString());
    EXPECT_EQ(kept.value("rounds").toInt(), 20000);
    EXPECT_EQ(loginCode(QStringLiteral("wangfang"), kDigestOf123456), 0);
}

// A flood of registrations, or of first bindings with made-up tokens, from one client is judged
// before any key is derived: no more accounts are made than the burst allows, the rest are told
// to wait, and a plain request is still answered while the flood is under way.
struct Flood {
    const char* name;
    const char* query; // %1: a number of the request
};

std::ostream& operator<<(std::ostream& out, const Flood& row)
{
    return out << row.name;
}

class AccountFloodTest : public LoginTest, public ::testing::WithParamInterface<Flood> {};

TEST_P(AccountFloodTest, MakesNoMoreAccountsThanTheBurst)
{
    const ScopedEnvironment rounds(kKeyRoundsVariable, "100000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    constexpr int kRequests = 40;
    std::vector<std::unique_ptr<corvex::test::RawClient>> clients;
    for (int i = 0; i < kRequests; ++i) {
        clients.push_back(std::make_unique<corvex::test::RawClient>(server.port(), "127.0.0.1"));
        ASSERT_TRUE(clients.back()->connected());
    }
    for (int i = 0; i < kRequests; ++i) {
        clients[std::size_t(i)]->send(QByteArray("GET ") + StandInServer::kEndpointPath + "?m=live&"
                                      + QString::fromLatin1(GetParam().query).arg(i).arg(kDigestOf123456).toLatin1()
                                      + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
    ASSERT_TRUE(waitUntil([&] { return std::none_of(clients.begin(), clients.end(), [](const auto& c) { return c->stillOpen(); }); }, 60000));
    int made = 0;
    for (const auto& client : clients) {
        const QJsonDocument answer = QJsonDocument::fromJson(client->body());
        made += answer.object().contains("cookie_auth") ? 1 : 0;
    }
    EXPECT_GT(made, 0);
    EXPECT_LE(made, RegistrationThrottle::kBurst);
    EXPECT_EQ(loginCode(AccountOperations::kSampleUser, kDigestOf123456), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AccountFloodTest,
                         ::testing::Values(Flood{"Registrations", "c=register&user=flood%1&pwd=%2"},
                                           Flood{"Bindings", "c=binding&type=2&user=social%1&token=anything&nickname=x%2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One client making accounts one after another is slowed once it has made its share, and may
// go on after the wait.
TEST_F(LoginTest, OneClientMakingManyAccountsWaits)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (int i = 0; i < RegistrationThrottle::kFreePerClient; ++i) {
        corvex::test::advance(1.0); // within the burst of all clients together
        ASSERT_EQ(getJson(nam, server, QStringLiteral("c=register&user=many%1&pwd=%2").arg(i).arg(kDigestOf123456)).value("code").toInt(-1), 0)
            << "account " << i + 1;
    }
    const QJsonObject refused = getJson(nam, server, QStringLiteral("c=register&user=onemore&pwd=") + kDigestOf123456);
    EXPECT_EQ(refused.value("code").toInt(-1), 4);
    EXPECT_FALSE(refused.value("error").toString().isEmpty());
    corvex::test::advance(RegistrationThrottle::kFirstWait + 0.5);
    EXPECT_EQ(getJson(nam, server, QStringLiteral("c=register&user=onemore&pwd=") + kDigestOf123456).value("code").toInt(-1), 0);
}

// A flood of registrations from ever new addresses spends the budget of new clients only: a
// client in good standing (its owner logged in from it, or it made an account before) still
// makes its account, while a new client waits for the flood's budget.
TEST_F(LoginTest, AFloodOfRegistrationsFromNewAddressesLeavesClientsInGoodStanding)
{
    const ScopedEnvironment rounds(kKeyRoundsVariable, "1000");
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_EQ(loginCodeFrom(server, "127.0.0.1", AccountOperations::kSampleUser, kDigestOf123456), 0);
    ASSERT_EQ(registrationCodeFrom(server, "127.0.0.2", QStringLiteral("before")), 0);
    const std::vector<int> flood = codesAtOnce(server, floodFromNewAddresses(8, 40, [](int i) {
        return "c=register&user=flood" + QByteArray::number(i) + "&pwd=" + kDigestOf123456;
    }));
    EXPECT_LE(std::count(flood.begin(), flood.end(), 0), RegistrationThrottle::kBurst);
    EXPECT_EQ(registrationCodeFrom(server, "127.0.0.1", QStringLiteral("ownerssecond")), 0) << "logged in from before the flood";
    EXPECT_EQ(registrationCodeFrom(server, "127.0.0.2", QStringLiteral("after")), 0) << "made an account before the flood";
    EXPECT_EQ(registrationCodeFrom(server, "127.0.9.1", QStringLiteral("newcomer")), kTooManyAttempts);
}

// "Taken" tells which names have accounts: names are tested no faster than accounts are made,
// from one client as from ever new addresses.
TEST_F(LoginTest, TakenNamesAreTestedNoFasterThanAccountsAreMade)
{
    constexpr int kTaken = 2;
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (int i = 0; i < RegistrationThrottle::kFreePerClient; ++i) {
        corvex::test::advance(1.0); // within the budget of all clients together
        ASSERT_EQ(registrationCodeFrom(server, "127.0.0.1", AccountOperations::kSampleUser), kTaken) << "test " << i + 1;
    }
    EXPECT_EQ(registrationCodeFrom(server, "127.0.0.1", AccountOperations::kSampleUser), kTooManyAttempts);

    const std::vector<int> tests = codesAtOnce(server, floodFromNewAddresses(12, 40, [](int) {
        return QByteArray("c=register&user=") + AccountOperations::kSampleUser + "&pwd=" + kDigestOf123456;
    }));
    EXPECT_LE(std::count(tests.begin(), tests.end(), kTaken), RegistrationThrottle::kBurst);
    EXPECT_EQ(std::count(tests.begin(), tests.end(), kTaken) + std::count(tests.begin(), tests.end(), kTooManyAttempts), 40);
}

// A new account or session is one line appended to the journal, not a rewrite of the account
// file with every other account in it; a restart reads both, and folds the journal in.
TEST_F(LoginTest, ANewAccountIsAppendedNotWrittenOverTheOthers)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    server.setStateDir(state.path());
    ASSERT_NO_FATAL_FAILURE(startServer());
    const QString file = QDir(state.path()).filePath(QStringLiteral("accounts.json"));
    ASSERT_EQ(getJson(nam, server, QStringLiteral("c=register&user=first&pwd=") + kDigestOf123456).value("code").toInt(-1), 0);
    const QByteArray before = readAll(file);
    for (const char* user : {"second", "third"})
        ASSERT_EQ(getJson(nam, server, QStringLiteral("c=register&user=%1&pwd=%2").arg(user, kDigestOf123456)).value("code").toInt(-1), 0);
    EXPECT_EQ(readAll(file), before) << "the account file was written again";
    const QByteArray journal = readAll(QDir(state.path()).filePath(QStringLiteral("accounts.journal")));
    EXPECT_TRUE(journal.contains("\"third\"")) << journal.toStdString();
    server.stop();

    StandInServer again;
    again.setStateDir(state.path());
    AccountOperations::install(again);
    ASSERT_TRUE(again.start());
    for (const char* user : {"first", "second", "third"})
        EXPECT_EQ(getJson(nam, again, QStringLiteral("c=login&user=%1&pwd=%2").arg(user, kDigestOf123456)).value("code").toInt(-1), 0) << user;
    EXPECT_TRUE(QJsonDocument::fromJson(readAll(file)).toJson().contains("\"third\"")) << "the journal was not folded in at the start";
    again.stop();
}

struct DamagedJournal {
    const char* name;
    QByteArray tail;  // appended after a good line
    bool keptAside;   // the journal is moved aside
};

std::ostream& operator<<(std::ostream& out, const DamagedJournal& row)
{
    return out << row.name;
}

class DamagedJournalTest : public LoginTest, public ::testing::WithParamInterface<DamagedJournal> {};

// A line cut short by a kill was never answered: it is dropped, and the lines before it are
// kept. A line that cannot be read in the middle moves the journal aside, as a damaged account
// file is; the lines that could be read are kept either way.
TEST_P(DamagedJournalTest, KeepsTheLinesThatCanBeRead)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString journalPath = QDir(state.path()).filePath(QStringLiteral("accounts.journal"));
    {
        server.setStateDir(state.path());
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_EQ(getJson(nam, server, QStringLiteral("c=register&user=kept&pwd=") + kDigestOf123456).value("code").toInt(-1), 0);
        server.stop();
    }
    const QByteArray journal = readAll(journalPath);
    ASSERT_TRUE(journal.endsWith('\n')) << journal.toStdString();
    {
        QFile file(journalPath);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(GetParam().tail);
    }
    LogCapture log;
    StandInServer again;
    again.setStateDir(state.path());
    AccountOperations::install(again);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(getJson(nam, again, QStringLiteral("c=login&user=kept&pwd=") + kDigestOf123456).value("code").toInt(-1), 0);
    EXPECT_EQ(getJson(nam, again, QStringLiteral("c=register&user=later&pwd=") + kDigestOf123456).value("code").toInt(-1), 0);
    again.stop();
    const QStringList aside = QDir(state.path()).entryList({QStringLiteral("accounts.journal.damaged-*")}, QDir::Files);
    EXPECT_EQ(aside.size(), GetParam().keptAside ? 1 : 0);
    if (GetParam().keptAside)
        EXPECT_TRUE(log.all().contains(aside.first())) << log.all().toStdString();
    EXPECT_TRUE(keptAccounts(state.path()).contains(QStringLiteral("later")));
    EXPECT_TRUE(keptAccounts(state.path()).contains(QStringLiteral("kept")));
}

INSTANTIATE_TEST_SUITE_P(Tails, DamagedJournalTest,
                         ::testing::Values(DamagedJournal{"ALineCutShort", R"({"uid":3000,"user":"cut","sal)", false},
                                           DamagedJournal{"ALineOfNoJson", "garbage\n{\"uid\":3001,\"user\":\"after\"}\n", true},
                                           DamagedJournal{"AnEntryOfWrongTypes", "{\"uid\":\"x\",\"user\":5}\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The state folder on a disk that fills up: registrations and a profile change the folder cannot
// take are refused (nothing a restart would not know is answered as made), the account file is
// left byte for byte, and after a restart every account made before is there.
TEST_F(LoginTest, AFullDiskRefusesWhatItCannotKeepAndLosesNothingKeptBefore)
{
    const QString folder = dataRoot() + QStringLiteral("/small-disk");
    const QStringList lines = corvex::test::SmallDisk::run(folder, [&folder](corvex::test::SmallDisk& disk) {
        QStringList seen;
        QNetworkAccessManager client;
        const auto startOn = [&folder] {
            auto server = std::make_unique<StandInServer>();
            server->setStateDir(folder);
            AccountOperations::install(*server);
            if (!server->start())
                server.reset();
            return server;
        };
        const auto answerOf = [&client](const StandInServer& at, const QString& query) {
            corvex::test::advance(1.0); // apart, as one client's registrations may be
            const QJsonObject answer = getJson(client, at, query);
            return QStringLiteral("%1 %2").arg(answer.value("code").toInt(-1)).arg(answer.value("error").toString()).trimmed();
        };
        const auto registration = [](const char* user) { return QStringLiteral("c=register&user=%1&pwd=%2").arg(user, kDigestOf123456); };
        const QString file = QDir(folder).filePath(QStringLiteral("accounts.json"));
        // Each start folds the journal into the account file: "before" and "journaled" reach it
        // by the two restarts.
        QString session;
        for (const char* user : {"before", "journaled"}) {
            const auto server = startOn();
            if (!server)
                return QStringList{QStringLiteral("no server")};
            corvex::test::advance(1.0);
            session = getJson(client, *server, registration(user)).value("cookie_auth").toString();
            server->stop();
        }
        const auto server = startOn();
        if (!server)
            return QStringList{QStringLiteral("no server")};
        const QByteArray kept = readAll(file);
        seen << QStringLiteral("kept %1").arg(kept.contains("\"journaled\""));
        disk.fill();
        for (const char* user : {"third", "fourth", "fifth"})
            seen << QStringLiteral("%1 %2").arg(user, answerOf(*server, registration(user)));
        seen << QStringLiteral("profile %1").arg(answerOf(*server, QStringLiteral("c=update_userinfo&uid=%1&nickname=renamed").arg(session)));
        // A linked account's first binding makes an account too; its refusal is the binding's own
        // form of answer, a quoted message.
        corvex::test::RawClient binding(server->port());
        binding.send(QByteArray("GET ") + StandInServer::kEndpointPath
                     + "?m=live&c=binding&type=2&user=social1&token=anything&nickname=x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        waitUntil([&binding] { return !binding.stillOpen(); }, 30000);
        seen << QStringLiteral("binding %1").arg(QString::fromUtf8(binding.body()));
        seen << QStringLiteral("file kept %1").arg(readAll(file) == kept);
        server->stop();
        disk.release();

        const auto again = startOn();
        if (!again)
            return seen << QStringLiteral("no server after the restart");
        for (const char* user : {"before", "journaled", "third"}) {
            const QString login = QStringLiteral("c=login&user=%1&pwd=%2").arg(user, kDigestOf123456);
            seen << QStringLiteral("login %1 %2").arg(user, answerOf(*again, login).section(QLatin1Char(' '), 0, 0));
        }
        seen << QStringLiteral("nickname %1").arg(getJson(client, *again, QStringLiteral("c=user_info&uid=") + session).value("nickname").toString());
        seen << QStringLiteral("third again %1").arg(answerOf(*again, registration("third")));
        again->stop();
        return seen;
    });
    const QString told = QStringLiteral("5 服务器暂时无法保存，请稍后再试");
    EXPECT_EQ(lines.join(u'|').toStdString(), (QStringList{QStringLiteral("kept 1"), QStringLiteral("third ") + told, QStringLiteral("fourth ") + told,
                                  QStringLiteral("fifth ") + told, QStringLiteral("profile ") + told,
                                  QStringLiteral("binding \"服务器暂时无法保存，请稍后再试\""), QStringLiteral("file kept 1"),
                                  QStringLiteral("login before 0"), QStringLiteral("login journaled 0"), QStringLiteral("login third 1"),
                                  QStringLiteral("nickname journaled"), QStringLiteral("third again 0")}).join(u'|').toStdString());
}
