#include "server/AccountOperations.h"

#include "platform/core/Scheduler.h"
#include "platform/core/WholeFile.h"
#include "server/AccountJournal.h"
#include "server/LoginThrottle.h"
#include "server/RegistrationThrottle.h"
#include "server/ServerLog.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

constexpr auto kStateFile = "accounts.json";
// New accounts and sessions are appended here and folded into the account file now and then.
constexpr auto kJournalFile = "accounts.journal";
// The journal is folded in once it is larger than the account file, or than this.
constexpr qint64 kJournalFoldBytes = 64 * 1024;
// A damaged account file is kept beside the new one under this suffix and the time it was found.
constexpr auto kDamagedSuffix = ".damaged-";
constexpr auto kDamagedStampFormat = "yyyyMMdd-HHmmss";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Rounds of the key derivation for passwords set from now on. Keys kept by earlier versions
// (without their rounds) took kLegacyKeyRounds, and are derived anew at their next login.
constexpr int kKeyRounds = 600000;
constexpr int kLegacyKeyRounds = 10000;
// For tests only: fewer rounds, so that the many logins of a test run stay quick.
constexpr auto kKeyRoundsVariable = "CORVEX_SERVER_KEY_ROUNDS";
// Answered when the state folder cannot take a change (a full disk): nothing was made or changed.
constexpr int kNotKeptCode = 5;
constexpr auto kNotKeptMessage = "服务器暂时无法保存，请稍后再试";

// Whether an answer may go out when its change could not be written: an account or a profile
// the next start would not know is refused; a new session of a known account is kept in memory.
enum class Keeping { Required, InMemory };

struct Account {
    qint64 uid = 0;
    QString user;
    // The password as the app sends it (a digest) is kept only as a salted key derived from it.
    QByteArray salt;
    QByteArray passwordKey;
    int keyRounds = kKeyRounds;
    QString nickname;
    QJsonObject profile;    // phone, email, truename, address, postcode, face_url
};

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

int configuredKeyRounds()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue(kKeyRoundsVariable, &ok);
    return ok && rounds > 0 ? rounds : kKeyRounds;
}

QByteArray newSalt()
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

// Slow on purpose; never called with the book's lock held, so that other accounts' operations
// do not wait behind it.
QByteArray derivedKey(const QString& digest, const QByteArray& salt, int rounds)
{
    const QByteArray password = digest.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), rounds, EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

bool keysMatch(const QByteArray& derived, const QByteArray& kept)
{
    return kept.size() == kKeyBytes && derived.size() == kKeyBytes
           && CRYPTO_memcmp(derived.constData(), kept.constData(), size_t(kKeyBytes)) == 0;
}

// Sessions are looked up by a digest of their id, so the ids themselves are never kept.
QString sessionKey(const QString& session)
{
    return QString::fromLatin1(QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha256).toHex());
}

StandInResponse jsonAnswer(const QJsonObject& object)
{
    return StandInResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

StandInResponse refusal(int code, const char* message)
{
    return jsonAnswer({{QStringLiteral("code"), code}, {QStringLiteral("error"), QString::fromUtf8(message)}});
}

// Accounts and sessions, shared by the server's worker threads; kept in the server's state
// folder when it has one.
class AccountBook {
public:
    explicit AccountBook(const StandInServer& server)
        : m_server(server)
        , m_file(server.stateDir().isEmpty() ? QString() : QDir(server.stateDir()).filePath(QString::fromLatin1(kStateFile)))
        , m_journal(server.stateDir().isEmpty() ? QString() : QDir(server.stateDir()).filePath(QString::fromLatin1(kJournalFile)))
    {
        Account sample;
        sample.uid = AccountOperations::kSampleUid;
        sample.user = QString::fromLatin1(AccountOperations::kSampleUser);
        sample.salt = newSalt();
        sample.keyRounds = m_keyRounds;
        QElapsedTimer derivation;
        derivation.start();
        sample.passwordKey = derivedKey(md5(QStringLiteral("123456")), sample.salt, m_keyRounds);
        m_keyNanoseconds = derivation.nsecsElapsed();
        sample.nickname = QStringLiteral("张伟");
        sample.profile = {{QStringLiteral("phone"), QStringLiteral("13800138000")},
                          {QStringLiteral("email"), QStringLiteral("zhangwei@example.com")},
                          {QStringLiteral("truename"), QStringLiteral("张伟")},
                          {QStringLiteral("address"), QStringLiteral("北京市朝阳区建国路88号")},
                          {QStringLiteral("postcode"), QStringLiteral("100022")}};
        m_accounts.insert(sample.user, sample);
        load();
        replayJournal();
    }

    // Every attempt costs one key derivation, whether the name is known or not, so the time of
    // the answer does not tell which names have accounts; failures slow further attempts.
    StandInResponse login(const StandInRequest& request)
    {
        const QString user = request.queryValue(QStringLiteral("user"));
        const QString digest = request.queryValue(QStringLiteral("pwd"));
        QByteArray salt = m_unknownSalt;
        QByteArray kept;
        int rounds = m_keyRounds;
        bool unknownPastBudget = false;
        {
            std::lock_guard lock(m_mutex);
            // Counted from here on, before the slow part: tries sent at once are judged in turn.
            const LoginThrottle::Admission admission = m_throttle.admit(user, request.remoteAddress, Scheduler::instance().now());
            if (admission == LoginThrottle::Admission::Refused)
                return refusal(4, "登录尝试过于频繁，请稍后再试");
            if (const auto it = m_accounts.constFind(user); it != m_accounts.constEnd()) {
                salt = it->salt;
                kept = it->passwordKey;
                rounds = it->keyRounds;
            } else if (admission == LoginThrottle::Admission::JudgedWhenKnown) {
                unknownPastBudget = true;
            }
        }
        if (unknownPastBudget) {
            // Past the budget no key is derived for a name without an account; the answer still
            // takes a key's time, so it tells nothing of which names are known.
            std::this_thread::sleep_for(std::chrono::nanoseconds(m_keyNanoseconds.load()));
            std::lock_guard lock(m_mutex);
            m_throttle.failed(user, request.remoteAddress, Scheduler::instance().now());
            return refusal(1, "用户名或密码错误");
        }
        QElapsedTimer derivation;
        derivation.start();
        const bool matches = keysMatch(derivedKey(digest, salt, rounds), kept) && !digest.isEmpty();
        m_keyNanoseconds = derivation.nsecsElapsed();
        // A key of fewer rounds than today's is derived anew while the password is at hand. It is
        // done whether the password matched or not, so such an account's refusal takes no less
        // time than an unknown name's.
        QByteArray newerSalt;
        QByteArray newerKey;
        if (rounds < m_keyRounds) {
            newerSalt = newSalt();
            newerKey = derivedKey(digest, newerSalt, m_keyRounds);
        }
        std::lock_guard lock(m_mutex);
        const auto it = m_accounts.find(user);
        if (!matches || it == m_accounts.end()) {
            m_throttle.failed(user, request.remoteAddress, Scheduler::instance().now());
            return refusal(1, "用户名或密码错误");
        }
        m_throttle.succeeded(user, request.remoteAddress);
        m_registrations.vouch(request.remoteAddress, Scheduler::instance().now());
        if (!newerKey.isEmpty() && it->passwordKey == kept) {
            it->salt = newerSalt;
            it->passwordKey = newerKey;
            it->keyRounds = m_keyRounds;
        }
        return jsonAnswer(loginAnswer(*it, Keeping::InMemory).value_or(QJsonObject()));
    }

    StandInResponse registration(const StandInRequest& request)
    {
        const QString user = request.queryValue(QStringLiteral("user"));
        const QString digest = request.queryValue(QStringLiteral("pwd"));
        if (user.trimmed().isEmpty() || digest.size() != 32)
            return refusal(3, "用户名或密码不能为空");
        {
            std::lock_guard lock(m_mutex);
            // Counted before the slow key derivation, as a login is, and before the name is
            // looked up: "taken" tells which names have accounts, so names are tested no faster
            // than accounts are made.
            if (!m_registrations.admit(request.remoteAddress, Scheduler::instance().now()))
                return refusal(4, "注册过于频繁，请稍后再试");
            if (m_accounts.contains(user))
                return refusal(2, "该用户名已被注册");
        }
        Account account;
        account.user = user;
        account.salt = newSalt();
        account.keyRounds = m_keyRounds;
        account.passwordKey = derivedKey(digest, account.salt, m_keyRounds);
        account.nickname = user;
        std::lock_guard lock(m_mutex);
        // Asked for twice at once: the first to get here has it.
        if (m_accounts.contains(user))
            return refusal(2, "该用户名已被注册");
        account.uid = m_nextUid++;
        m_accounts.insert(user, account);
        const std::optional<QJsonObject> answer = loginAnswer(account, Keeping::Required);
        if (!answer) {
            m_accounts.remove(user);
            return refusal(kNotKeptCode, kNotKeptMessage);
        }
        return jsonAnswer(*answer);
    }

    StandInResponse binding(const StandInRequest& request)
    {
        const QString socialUid = request.queryValue(QStringLiteral("user"));
        if (socialUid.isEmpty() || request.queryValue(QStringLiteral("token")).isEmpty())
            return StandInResponse::json(QStringLiteral("\"授权失败，请重试\"").toUtf8());
        std::lock_guard lock(m_mutex);
        const QString key = QStringLiteral("social:") + request.queryValue(QStringLiteral("type")) + QLatin1Char(':') + socialUid;
        auto it = m_accounts.find(key);
        if (it == m_accounts.end()) {
            // Any token is taken here (there is no linked service to ask), so making accounts
            // this way is bounded as registrations are.
            if (!m_registrations.admit(request.remoteAddress, Scheduler::instance().now()))
                return StandInResponse::json(QStringLiteral("\"授权过于频繁，请稍后再试\"").toUtf8());
            Account account;
            account.uid = m_nextUid++;
            account.user = key;
            account.nickname = request.queryValue(QStringLiteral("nickname"));
            account.profile.insert(QStringLiteral("face_url"), request.queryValue(QStringLiteral("face")));
            it = m_accounts.insert(key, account);
            const std::optional<QJsonObject> answer = loginAnswer(*it, Keeping::Required);
            if (!answer) {
                m_accounts.erase(it);
                return StandInResponse::json(QStringLiteral("\"%1\"").arg(QString::fromUtf8(kNotKeptMessage)).toUtf8());
            }
            return jsonAnswer(*answer);
        }
        return jsonAnswer(loginAnswer(*it, Keeping::InMemory).value_or(QJsonObject()));
    }

    StandInResponse userInfo(const StandInRequest& request)
    {
        std::lock_guard lock(m_mutex);
        const Account* account = bySession(request.queryValue(QStringLiteral("uid")));
        if (!account)
            return jsonAnswer({{QStringLiteral("error"), QStringLiteral("未登录或登录已过期")}});
        QJsonObject answer = account->profile;
        answer.insert(QStringLiteral("nickname"), account->nickname);
        if (!answer.contains(QStringLiteral("face_url")))
            answer.insert(QStringLiteral("face_url"), avatar(*account));
        return jsonAnswer(answer);
    }

    StandInResponse updateUserInfo(const StandInRequest& request)
    {
        std::lock_guard lock(m_mutex);
        const Account* found = bySession(request.queryValue(QStringLiteral("uid")));
        if (!found)
            return jsonAnswer({{QStringLiteral("error"), QStringLiteral("未登录或登录已过期")}});
        Account& account = m_accounts[found->user];
        const Account before = account;
        for (const char* field : {"phone", "email", "truename", "address", "postcode"}) {
            const QString name = QString::fromLatin1(field);
            if (request.fields.contains(name))
                account.profile.insert(name, request.fields.value(name));
        }
        if (request.fields.contains(QStringLiteral("nickname")))
            account.nickname = request.fields.value(QStringLiteral("nickname"));
        if (!record(account)) {
            account = before;
            return refusal(kNotKeptCode, kNotKeptMessage);
        }
        return jsonAnswer({{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QStringLiteral("保存成功")}});
    }

    std::optional<AccountOperations::Author> authorOf(const QString& session)
    {
        std::lock_guard lock(m_mutex);
        const Account* account = bySession(session);
        if (!account)
            return std::nullopt;
        const QString face = account->profile.value(QLatin1String("face_url")).toString();
        return AccountOperations::Author{account->uid, account->nickname, face.isEmpty() ? avatar(*account) : face};
    }

private:
    QString avatar(const Account& account) const
    {
        return m_server.baseUrl() + QStringLiteral("/static/avatar/%1.png").arg(account.uid);
    }

    // A new session for the account, recorded with it; none when the keeping is required and
    // the record could not be written (the session is taken back then).
    std::optional<QJsonObject> loginAnswer(const Account& account, Keeping keeping)
    {
        const QString session = QUuid::createUuid().toString(QUuid::Id128);
        m_sessions.insert(sessionKey(session), account.user);
        QStringList& latest = m_sessionsOf[account.user];
        const QStringList before = latest;
        latest.append(sessionKey(session));
        while (latest.size() > AccountOperations::kSessionsPerAccount)
            m_sessions.remove(latest.takeFirst());
        if (!record(account) && keeping == Keeping::Required) {
            m_sessions.remove(sessionKey(session));
            if (before.isEmpty())
                m_sessionsOf.remove(account.user);
            else
                latest = before;
            return std::nullopt;
        }
        return QJsonObject{{QStringLiteral("code"), 0},
                {QStringLiteral("uid"), account.uid},
                {QStringLiteral("user_name"), account.user},
                {QStringLiteral("nickname"), account.nickname},
                {QStringLiteral("user_ico"), avatar(account)},
                {QStringLiteral("cookie_auth"), session},
                {QStringLiteral("liveUser"), 0},
                {QStringLiteral("roleId"), 1}};
    }

    const Account* bySession(const QString& session) const
    {
        const auto user = m_sessions.constFind(sessionKey(session));
        if (user == m_sessions.constEnd())
            return nullptr;
        const auto it = m_accounts.constFind(*user);
        return it == m_accounts.constEnd() ? nullptr : &*it;
    }

    // What a restart must find again: the accounts (with their derived keys, not the
    // passwords), their latest sessions (by digest) and the next number to hand out.
    void load()
    {
        if (m_file.isEmpty() || !QFileInfo::exists(m_file))
            return;
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly)) {
            setAside(file.errorString());
            return;
        }
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (!document.isObject()) {
            setAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not an object"));
            return;
        }
        const QJsonObject root = document.object();
        // Entries of the wrong types are kept aside with the file, as a damaged file is: those
        // that can be read are kept, and the next write would drop the others.
        int unreadable = 0;
        const QJsonValue list = root.value(QLatin1String("accounts"));
        if (!list.isArray())
            ++unreadable;
        for (const QJsonValue& value : list.toArray()) {
            if (!take(value))
                ++unreadable;
        }
        const QJsonValue nextUid = root.value(QLatin1String("nextUid"));
        if (nextUid.isUndefined() || isWhole(nextUid))
            m_nextUid = std::max(m_nextUid, nextUid.toInteger());
        else
            ++unreadable;
        for (const Account& account : std::as_const(m_accounts))
            m_nextUid = std::max(m_nextUid, account.uid + 1);
        if (unreadable > 0)
            setAside(QStringLiteral("%1 entries of the wrong type").arg(unreadable));
    }

    // Keeps an account entry as written by entryOf(), replacing one of the same name; false when
    // it cannot be read.
    bool take(const QJsonValue& value)
    {
        std::optional<Account> account = accountFrom(value);
        if (!account)
            return false;
        if (const auto it = m_sessionsOf.constFind(account->user); it != m_sessionsOf.constEnd()) {
            for (const QString& session : *it)
                m_sessions.remove(session);
        }
        m_accounts.insert(account->user, *account);
        QStringList& sessions = m_sessionsOf[account->user];
        sessions.clear();
        for (const QJsonValue& session : value.toObject().value(QLatin1String("sessions")).toArray()) {
            sessions.append(session.toString());
            m_sessions.insert(session.toString(), account->user);
        }
        m_nextUid = std::max(m_nextUid, account->uid + 1);
        return true;
    }

    // What was appended since the account file was last written whole; then written whole once,
    // so that each start begins with an empty journal.
    void replayJournal()
    {
        const AccountJournal::Replay replay = m_journal.read();
        int unreadable = replay.unreadable;
        for (const QJsonObject& entry : replay.entries) {
            if (!take(entry))
                ++unreadable;
        }
        if (replay.cutShort)
            qCWarning(lcServer).noquote() << "The account journal" << m_journal.path() << "ends in a line cut short: it is dropped.";
        if (unreadable > 0) {
            keepAside(m_journal.path(), QStringLiteral("%1 lines that cannot be read").arg(unreadable));
            save();
            return;
        }
        if (!replay.entries.isEmpty() || replay.cutShort)
            save();
    }

    static bool isWhole(const QJsonValue& value)
    {
        return value.isDouble() && value.toDouble() == double(value.toInteger());
    }

    static bool isStringOrAbsent(const QJsonObject& object, const char* key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isUndefined() || value.isString();
    }

    // An entry as this server writes it, or nothing when any of its fields has another type.
    static std::optional<Account> accountFrom(const QJsonValue& value)
    {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject saved = value.toObject();
        const QJsonValue uid = saved.value(QLatin1String("uid"));
        const QJsonValue user = saved.value(QLatin1String("user"));
        const QJsonValue rounds = saved.value(QLatin1String("rounds"));
        const QJsonValue profile = saved.value(QLatin1String("profile"));
        const QJsonValue sessions = saved.value(QLatin1String("sessions"));
        if (!isWhole(uid) || !user.isString() || user.toString().isEmpty() || !isStringOrAbsent(saved, "salt")
            || !isStringOrAbsent(saved, "key") || !isStringOrAbsent(saved, "nickname")
            || !(rounds.isUndefined() || (isWhole(rounds) && rounds.toInteger() > 0))
            || !(profile.isUndefined() || profile.isObject()) || !(sessions.isUndefined() || sessions.isArray()))
            return std::nullopt;
        for (const QJsonValue& session : sessions.toArray()) {
            if (!session.isString())
                return std::nullopt;
        }
        Account account;
        account.uid = uid.toInteger();
        account.user = user.toString();
        account.salt = QByteArray::fromBase64(saved.value(QLatin1String("salt")).toString().toLatin1());
        account.passwordKey = QByteArray::fromBase64(saved.value(QLatin1String("key")).toString().toLatin1());
        account.keyRounds = rounds.toInt(kLegacyKeyRounds);
        account.nickname = saved.value(QLatin1String("nickname")).toString();
        account.profile = profile.toObject();
        return account;
    }

    // An account file that cannot be read, whole or in part, is never written over: its accounts
    // may still be recovered by hand. It is moved aside and a new one is started with what could
    // be read; when even the move fails, nothing is written at all for this run.
    void setAside(const QString& reason)
    {
        if (keepAside(m_file, reason))
            save();
    }

    // Moves a file that cannot be read aside; when even that fails, nothing is written at all
    // for this run.
    bool keepAside(const QString& path, const QString& reason)
    {
        const QString stamp = Scheduler::instance().currentDateTime().toString(QString::fromLatin1(kDamagedStampFormat));
        QString aside = path + QString::fromLatin1(kDamagedSuffix) + stamp;
        for (int n = 1; QFileInfo::exists(aside); ++n)
            aside = path + QString::fromLatin1(kDamagedSuffix) + stamp + QLatin1Char('-') + QString::number(n);
        if (QFile::rename(path, aside)) {
            qCWarning(lcServer).noquote() << "The account file" << path << "cannot be read (" + reason + "): moved to" << aside
                                          << "and a new one is started with the accounts that could be read.";
            return true;
        }
        m_saving = false;
        qCWarning(lcServer).noquote() << "The account file" << path << "cannot be read (" + reason + ") nor moved aside:"
                                      << "accounts are kept in memory only for this run.";
        return false;
    }

    QJsonObject entryOf(const Account& account) const
    {
        return QJsonObject{{QStringLiteral("uid"), account.uid},
                           {QStringLiteral("user"), account.user},
                           {QStringLiteral("salt"), QString::fromLatin1(account.salt.toBase64())},
                           {QStringLiteral("key"), QString::fromLatin1(account.passwordKey.toBase64())},
                           {QStringLiteral("rounds"), account.keyRounds},
                           {QStringLiteral("nickname"), account.nickname},
                           {QStringLiteral("profile"), account.profile},
                           {QStringLiteral("sessions"), QJsonArray::fromStringList(m_sessionsOf.value(account.user))}};
    }

    // One account's change, appended to the journal; the account file is written whole only
    // once the journal has grown past it, so a new account does not rewrite all the others each
    // time. Where the journal cannot be written, the file is written whole. False when the change
    // is in neither (a full disk): the caller takes it back and refuses. Without a state folder,
    // or with a damaged file that could not be moved aside, nothing is written and that is no
    // failure of this change.
    bool record(const Account& account)
    {
        if (m_file.isEmpty() || !m_saving)
            return true;
        if (!m_journal.append(entryOf(account))) {
            qCWarning(lcServer).noquote() << "The account journal" << m_journal.path() << "cannot be written: the account file is written whole.";
            return save();
        }
        // Once in the journal the change is kept, whether this fold succeeds or not.
        if (m_journal.size() > std::max(kJournalFoldBytes, QFileInfo(m_file).size()))
            save();
        return true;
    }

    // The account file written whole; the journal is emptied only once the file holds it all, so
    // a failed write (a full disk) leaves both the old file and the journal as they were.
    bool save() const
    {
        if (m_file.isEmpty() || !m_saving)
            return true;
        QJsonArray accounts;
        for (const Account& account : m_accounts)
            accounts.append(entryOf(account));
        const QByteArray bytes =
            QJsonDocument(QJsonObject{{QStringLiteral("accounts"), accounts}, {QStringLiteral("nextUid"), m_nextUid}}).toJson();
        if (const WholeFile::Result result = WholeFile::write(m_file, bytes); !result.written()) {
            qCWarning(lcServer).noquote() << "The account file" << m_file << "cannot be written:" << result.error;
            return false;
        }
        // Everything the journal held is in the file now; kept, it would be replayed again
        // harmlessly, since each line replaces its account whole.
        m_journal.remove();
        return true;
    }

    std::mutex m_mutex;
    const StandInServer& m_server;
    const int m_keyRounds = configuredKeyRounds();
    // What an unknown name's attempt derives its key with, so it takes as long as a known one's.
    const QByteArray m_unknownSalt = newSalt();
    LoginThrottle m_throttle;
    RegistrationThrottle m_registrations;
    // How long the latest key derivation took: an unknown name's refusal past the budget waits as long.
    std::atomic<qint64> m_keyNanoseconds{0};
    const QString m_file;
    const AccountJournal m_journal;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_sessions; // digest of a session id -> account key
    QHash<QString, QStringList> m_sessionsOf; // account key -> its sessions' digests, oldest first
    qint64 m_nextUid = 2048;
    // Off when a damaged account file could not be moved aside, so it is never written over.
    bool m_saving = true;
};

} // namespace

AccountOperations::AuthorLookup AccountOperations::install(StandInServer& server)
{
    auto book = std::make_shared<AccountBook>(server);
    server.setOperation(QStringLiteral("login"), [book](const StandInRequest& r) { return book->login(r); });
    server.setOperation(QStringLiteral("register"), [book](const StandInRequest& r) { return book->registration(r); });
    server.setOperation(QStringLiteral("binding"), [book](const StandInRequest& r) { return book->binding(r); });
    server.setOperation(QStringLiteral("user_info"), [book](const StandInRequest& r) { return book->userInfo(r); });
    server.setOperation(QStringLiteral("update_userinfo"), [book](const StandInRequest& r) { return book->updateUserInfo(r); });
    server.setOperation(QStringLiteral("reg_agr"), [](const StandInRequest&) {
        return jsonAnswer({{QStringLiteral("content"),
                            QStringLiteral("<h3>用户服务协议</h3><p>欢迎使用本应用。注册即表示您同意遵守本协议的全部条款。</p>"
                                           "<p>一、用户应妥善保管账号和密码。</p><p>二、用户发表的评论应遵守相关法律法规。</p>")}});
    });
    server.setOperation(QStringLiteral("auth"), [](const StandInRequest& r) {
        if (r.queryValue(QStringLiteral("authappid")) == QLatin1String(kKnownPartner))
            return jsonAnswer({{QStringLiteral("status"), 1}, {QStringLiteral("appid"), QString::fromLatin1(kPartnerAppId)}});
        return jsonAnswer({{QStringLiteral("status"), 0}});
    });
    server.setOperation(QStringLiteral("count_capa"), [](const StandInRequest&) {
        return jsonAnswer({{QStringLiteral("status"), 1}});
    });
    return [book](const QString& session) { return book->authorOf(session); };
}
