#include "server/AccountOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
};

std::ostream& operator<<(std::ostream& out, const DamagedFile& row)
{
    return out << row.name;
}

} // namespace

// A state folder whose account file is damaged: the file is set aside untouched, the server says
// where it went, and a new account file holds what is registered from then on.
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

    const QJsonArray kept = QJsonDocument::fromJson(readAll(accounts)).object().value("accounts").toArray();
    ASSERT_EQ(kept.size(), 2); // the sample account and the new one
    QStringList users;
    for (const QJsonValue& account : kept)
        users << account.toObject().value("user").toString();
    EXPECT_TRUE(users.contains(QStringLiteral("lina")));
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedAccountFileTest,
                         ::testing::Values(DamagedFile{"Truncated", R"({"accounts":[{"uid":2048,"user":"wang)"},
                                           DamagedFile{"NotJson", QByteArray("\x00\x01garbage\xff", 11)},
                                           DamagedFile{"AList", R"([{"uid":2048,"user":"wangfang"}])"},
                                           DamagedFile{"Empty", QByteArray()}),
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

struct GuessedName {
    const char* name;
    const char* user;
    int codeOfTheRightPassword; // once the wait is over
};

std::ostream& operator<<(std::ostream& out, const GuessedName& row)
{
    return out << row.name;
}

class GuessedNameTest : public LoginTest, public ::testing::WithParamInterface<GuessedName> {};

// Guessing one name's password: after the free failures, even the right password is refused
// until the wait is over, and a name without an account is slowed just the same. Another name
// is not held up.
TEST_P(GuessedNameTest, RepeatedFailuresMakeTheNameWait)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const QString user = QString::fromLatin1(GetParam().user);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(loginCode(user, kWrongDigest), kRefused) << "attempt " << i + 1;
    const QJsonObject waiting = login(user, kDigestOf123456);
    EXPECT_EQ(waiting.value("code").toInt(-1), kTooManyAttempts);
    EXPECT_FALSE(waiting.value("error").toString().isEmpty());
    EXPECT_FALSE(waiting.contains("cookie_auth"));
    EXPECT_EQ(loginCode(QStringLiteral("someoneelse"), kWrongDigest), kRefused);

    corvex::test::advance(1.5);
    EXPECT_EQ(loginCode(user, kDigestOf123456), GetParam().codeOfTheRightPassword);
}

INSTANTIATE_TEST_SUITE_P(Names, GuessedNameTest,
                         ::testing::Values(GuessedName{"Known", AccountOperations::kSampleUser, 0},
                                           GuessedName{"Unknown", "nosuchuser", kRefused}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    constexpr int kLogins = 6;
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
    QJsonObject kept;
    for (const QJsonValue& value : QJsonDocument::fromJson(readAll(path)).object().value("accounts").toArray()) {
        if (value.toObject().value("user").toString() == QLatin1String("wangfang"))
            kept = value.toObject();
    }
    EXPECT_NE(kept.value("key").toString().toStdString(), key.toBase64().toStdString());
    EXPECT_EQ(kept.value("rounds").toInt(), 20000);
    EXPECT_EQ(loginCode(QStringLiteral("wangfang"), kDigestOf123456), 0);
}
