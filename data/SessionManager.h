#pragma once

#include "data/records/TokenModel.h"
#include "data/records/UserModel.h"
#include "platform/core/Seam.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// The one user logged in on the phone. Keeps the user in memory, stores the user's archive in
// the user defaults ("UserKey") while "IsAutoLoginKey" is on, keeps the Weibo tokens bound to
// the account under keys of their own ("sinaWeiboBindingKey_<uid>",
// "tencentWeiboBindingKey_<uid>"), restores them at the next start and, on logout, forgets the
// user and wipes cookies and web data. Main thread only.
class SessionManager final {
public:
    static constexpr auto kUserKey = "UserKey";
    static constexpr auto kAutoLoginKey = "IsAutoLoginKey";
    static constexpr auto kSinaBindingKey = "sinaWeiboBindingKey";
    static constexpr auto kTencentBindingKey = "tencentWeiboBindingKey";

    // Removes the web engine's cookies, cache and site data.
    using WebDataWiper = std::function<void()>;

    // Nobody logged in, nothing read yet.
    SessionManager();

    [[nodiscard]] static SessionManager& sharedSession();
    // Where sharedSession() comes from; a test scopes a fresh one (a new process's session).
    [[nodiscard]] static corvex::Seam<SessionManager>& seam();

    [[nodiscard]] const std::optional<UserModel>& user() const { return m_user; }
    // The current user for in-place edits (the profile screen); null when nobody is logged in.
    [[nodiscard]] UserModel* mutableUser() { return m_user ? &*m_user : nullptr; }
    void setUser(std::optional<UserModel> user) { m_user = std::move(user); }
    // A user with a session id is in memory.
    [[nodiscard]] bool isLogin() const;

    // Makes a login answer the current user. An own-account login has no token: then the
    // stored bindings and the user's Weibo tokens are left as they are.
    void saveLoginInfo(const QJsonObject& answer, const QString& password, const std::optional<TokenModel>& token);
    // Keeps a bound Sina Weibo (type 0) or Tencent Weibo (type 1) token; other types do nothing.
    void saveBindedWeibo(const TokenModel& token);
    void loadLocalWeibo();
    void autoLogin();
    void logout();
    void deleteCookie();

    // The session id of the current user ("" when nobody is logged in), for the content road.
    [[nodiscard]] QString sessionId() const;

    // The web engine's store is replaced in tests; the default clears the shared web profile.
    void setWebDataWiper(WebDataWiper wiper);
    [[nodiscard]] WebDataWiper webDataWiper() const { return m_webDataWiper; }
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

private:
    std::optional<UserModel> m_user;
    WebDataWiper m_webDataWiper;
};
