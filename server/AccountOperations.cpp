#include "server/AccountOperations.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <mutex>

namespace {

struct Account {
    qint64 uid = 0;
    QString user;
    QString passwordDigest; // lower-case hexadecimal MD5, as the app sends it
    QString nickname;
    QJsonObject profile;    // phone, email, truename, address, postcode, face_url
};

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

StandInResponse jsonAnswer(const QJsonObject& object)
{
    return StandInResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

StandInResponse refusal(int code, const char* message)
{
    return jsonAnswer({{QStringLiteral("code"), code}, {QStringLiteral("error"), QString::fromUtf8(message)}});
}

// Accounts and sessions, shared by the server's worker threads.
class AccountBook {
public:
    explicit AccountBook(const StandInServer& server)
        : m_server(server)
    {
        Account sample;
        sample.uid = AccountOperations::kSampleUid;
        sample.user = QString::fromLatin1(AccountOperations::kSampleUser);
        sample.passwordDigest = md5(QStringLiteral("123456"));
        sample.nickname = QStringLiteral("张伟");
        sample.profile = {{QStringLiteral("phone"), QStringLiteral("13800138000")},
                          {QStringLiteral("email"), QStringLiteral("zhangwei@example.com")},
                          {QStringLiteral("truename"), QStringLiteral("张伟")},
                          {QStringLiteral("address"), QStringLiteral("北京市朝阳区建国路88号")},
                          {QStringLiteral("postcode"), QStringLiteral("100022")}};
        m_accounts.insert(sample.user, sample);
    }

    StandInResponse login(const StandInRequest& request)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_accounts.constFind(request.queryValue(QStringLiteral("user")));
        if (it == m_accounts.constEnd() || it->passwordDigest != request.queryValue(QStringLiteral("pwd")))
            return refusal(1, "用户名或密码错误");
        return jsonAnswer(loginAnswer(*it));
    }

    StandInResponse registration(const StandInRequest& request)
    {
        const QString user = request.queryValue(QStringLiteral("user"));
        const QString digest = request.queryValue(QStringLiteral("pwd"));
        if (user.trimmed().isEmpty() || digest.size() != 32)
            return refusal(3, "用户名或密码不能为空");
        std::lock_guard lock(m_mutex);
        if (m_accounts.contains(user))
            return refusal(2, "该用户名已被注册");
        Account account;
        account.uid = m_nextUid++;
        account.user = user;
        account.passwordDigest = digest;
        account.nickname = user;
        m_accounts.insert(user, account);
        return jsonAnswer(loginAnswer(account));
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
            Account account;
            account.uid = m_nextUid++;
            account.user = key;
            account.nickname = request.queryValue(QStringLiteral("nickname"));
            account.profile.insert(QStringLiteral("face_url"), request.queryValue(QStringLiteral("face")));
            it = m_accounts.insert(key, account);
        }
        return jsonAnswer(loginAnswer(*it));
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
        for (const char* field : {"phone", "email", "truename", "address", "postcode"}) {
            const QString name = QString::fromLatin1(field);
            if (request.fields.contains(name))
                account.profile.insert(name, request.fields.value(name));
        }
        if (request.fields.contains(QStringLiteral("nickname")))
            account.nickname = request.fields.value(QStringLiteral("nickname"));
        return jsonAnswer({{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QStringLiteral("保存成功")}});
    }

private:
    QString avatar(const Account& account) const
    {
        return m_server.baseUrl() + QStringLiteral("/static/avatar/%1.png").arg(account.uid);
    }

    QJsonObject loginAnswer(const Account& account)
    {
        const QString session = QUuid::createUuid().toString(QUuid::Id128);
        m_sessions.insert(session, account.user);
        QStringList& latest = m_sessionsOf[account.user];
        latest.append(session);
        while (latest.size() > AccountOperations::kSessionsPerAccount)
            m_sessions.remove(latest.takeFirst());
        return {{QStringLiteral("code"), 0},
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
        const auto user = m_sessions.constFind(session);
        if (user == m_sessions.constEnd())
            return nullptr;
        const auto it = m_accounts.constFind(*user);
        return it == m_accounts.constEnd() ? nullptr : &*it;
    }

    std::mutex m_mutex;
    const StandInServer& m_server;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_sessions; // session id -> account key
    QHash<QString, QStringList> m_sessionsOf; // account key -> its sessions, oldest first
    qint64 m_nextUid = 2048;
};

} // namespace

void AccountOperations::install(StandInServer& server)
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
}
