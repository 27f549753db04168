#pragma once

#include "platform/core/Seam.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// Stand-in for the QQ client library: QQ cannot run on a desktop, so it reports "not installed"
// unless a test switches it on and scripts the login and profile answers. A login while not
// installed ends "not logged in" (not cancelled). Answers arrive on the next turn of the event
// loop; the chat request answers its code at once.
class QQClient final : public std::enable_shared_from_this<QQClient> {
public:
    enum class LoginResult { LoggedIn, NotLoggedIn, NoNetwork };
    struct LoginOutcome {
        LoginResult result = LoginResult::NotLoggedIn;
        bool cancelled = false;
        QString openId;
        QString accessToken;
        QDateTime expirationDate;
    };
    struct UserInfoResponse {
        int retCode = 0;
        QVariantMap jsonResponse; // "nickname", "figureurl_qq_2", ...
        QString errorMessage;
    };
    // Result codes of a chat request.
    static constexpr int kSendSent = 0;
    static constexpr int kSendQQNotInstalled = 1;

    using LoginHandler = std::function<void(const LoginOutcome& outcome)>;
    using UserInfoHandler = std::function<void(const UserInfoResponse& response)>;

    [[nodiscard]] static QQClient& instance();
    [[nodiscard]] static corvex::Seam<QQClient>& seam();

    [[nodiscard]] bool isInstalled() const { return m_installed; }
    [[nodiscard]] bool isApiSupported() const { return m_installed; }

    // Authorises the app id with the permissions; the handler hears how it ended.
    void authorize(const QString& appId, const QStringList& permissions, const LoginHandler& handler);
    // The profile of the user logged in last.
    void getUserInfo(const UserInfoHandler& handler);
    // Opens a chat with the account number; the library's result code.
    int sendChat(const QString& uin);

    [[nodiscard]] QString openId() const { return m_login.openId; }
    [[nodiscard]] QString accessToken() const { return m_login.accessToken; }
    [[nodiscard]] QDateTime expirationDate() const { return m_login.expirationDate; }

    // Test switches and records.
    void setInstalled(bool installed) { m_installed = installed; }
    void setScriptedLogin(const LoginOutcome& outcome) { m_scriptedLogin = outcome; }
    void setScriptedUserInfo(const UserInfoResponse& response) { m_scriptedInfo = response; }
    [[nodiscard]] QStringList lastPermissions() const { return m_lastPermissions; }
    [[nodiscard]] QString lastChatUin() const { return m_lastChatUin; }

private:
    bool m_installed = false;
    LoginOutcome m_login;
    LoginOutcome m_scriptedLogin{LoginResult::NotLoggedIn, true, {}, {}, {}};
    UserInfoResponse m_scriptedInfo;
    int m_sendCode = kSendSent;
    QStringList m_lastPermissions;
    QString m_lastChatUin;
    int m_authorizeRequests = 0;
};
