/*
 * Holds the logged-in user for the app. saveLoginInfo turns a login answer into a UserModel,
 * archives it under kUserKey only while the auto-login default is on, then reloads the account's
 * Weibo tokens from keys made per uid. autoLogin restores that archive at start and reattaches the
 * tokens the same way. logout drops the user, clears the archive, and empties the cookie folder
 * and the web data.
 */
#include "data/SessionManager.h"

#include "helpers/Utils.h"
#include "data/records/JsonLenient.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UserDefaults.h"
#include "platform/web/WebsiteDataStore.h"

#include <QDir>

namespace {

// For example, base "sinaWeiboBindingKey" and uid 42 give "sinaWeiboBindingKey_42", so each
// account on the phone keeps its own bindings.
QString bindingKey(const char* base, qint64 uid)
{
    return QString::fromLatin1(base) + QStringLiteral("_%1").arg(uid);
}

std::optional<TokenModel> storedToken(const QString& key)
{
    return TokenModel::initWithCoder(Utils::fetchArchiverDataForKey(key));
}

} // namespace

SessionManager::SessionManager()
    : m_webDataWiper(&WebsiteDataStore::removeAllData)
{
}

SessionManager& SessionManager::sharedSession()
{
    return *seam().get();
}

corvex::Seam<SessionManager>& SessionManager::seam()
{
    // A function-local static, made once on first use; its factory yields a new session with
    // nobody logged in.
    static corvex::Seam<SessionManager> seam([] { return std::make_shared<SessionManager>(); });
    return seam;
}

bool SessionManager::isLogin() const
{
    // A user in memory whose authId is empty, such as one from an answer without "cookie_auth",
    // counts as logged out.
    return m_user && !m_user->authId.isEmpty();
}

QString SessionManager::sessionId() const
{
    return isLogin() ? m_user->authId : QString();
}

void SessionManager::saveLoginInfo(const QJsonObject& answer, const QString& password,
                                   const std::optional<TokenModel>& token)
{
    using namespace JsonLenient;
    UserModel user;
    user.username = textValue(answer.value(QStringLiteral("user_name")));
    user.nickname = textValue(answer.value(QStringLiteral("nickname")));
    user.password = password;
    user.icon = textValue(answer.value(QStringLiteral("user_ico")));
    user.authId = textValue(answer.value(QStringLiteral("cookie_auth")));
    user.uid = int64Value(answer.value(QStringLiteral("uid")));
    user.isLiveUser = boolValue(answer.value(QStringLiteral("liveUser")));
    // ftp is read only for live users whose answer carries a liveFtp object.
    if (answer.value(QStringLiteral("liveFtp")).isObject() && user.isLiveUser)
        user.ftp = FTPModel::initWithDict(answer.value(QStringLiteral("liveFtp")).toObject());
    user.role = int64Value(answer.value(QStringLiteral("roleId")));
    user.liveLocalConfig = answer.value(QStringLiteral("local")).toObject();
    user.liveUnionConfig = answer.value(QStringLiteral("union")).toObject();
    // With auto-login off nothing is written, so an archive left by an earlier login stays under
    // kUserKey.
    if (UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kAutoLoginKey)))
        Utils::storeArchiverData(user.encodeWithCoder(), QString::fromLatin1(kUserKey));
    m_user = std::move(user);
    // Without a token (every own-account login) the account's stored bindings stay: treating
    // the missing token as an empty Sina Weibo one would erase the user's binding.
    if (token)
        saveBindedWeibo(*token);
    // Reads both tokens back from their keys, so the token just stored and the account's other
    // binding both come from storage.
    loadLocalWeibo();
}

void SessionManager::saveBindedWeibo(const TokenModel& token)
{
    if (!m_user)
        return;
    if (token.weiboType == TokenModel::SinaWeibo) {
        m_user->sina = token;
        Utils::storeArchiverData(token.encodeWithCoder(), bindingKey(kSinaBindingKey, m_user->uid));
    } else if (token.weiboType == TokenModel::TencentWeibo) {
        m_user->qqWeibo = token;
        Utils::storeArchiverData(token.encodeWithCoder(), bindingKey(kTencentBindingKey, m_user->uid));
    }
}

void SessionManager::loadLocalWeibo()
{
    if (!m_user)
        return;
    m_user->sina = storedToken(bindingKey(kSinaBindingKey, m_user->uid));
    m_user->qqWeibo = storedToken(bindingKey(kTencentBindingKey, m_user->uid));
}

void SessionManager::autoLogin()
{
    // When initWithCoder gives nothing, the user in memory is left as it was.
    auto stored = UserModel::initWithCoder(Utils::fetchArchiverDataForKey(QString::fromLatin1(kUserKey)));
    if (!stored)
        return;
    m_user = std::move(stored);
    loadLocalWeibo();
}

void SessionManager::logout()
{
    m_user.reset();
    // Only the user archive is cleared; the per-uid binding keys remain, so the same account gets
    // its tokens back at its next login.
    Utils::storeArchiverData(QVariant(), QString::fromLatin1(kUserKey));
    deleteCookie();
}

void SessionManager::deleteCookie()
{
    // The HTTP client keeps no cookie store between requests (each request carries its own
    // "imei" cookie), so the stores to empty are the cookie folder and the web engine's.
    QDir(AppInfo::instance().dataRoot() + QStringLiteral("/Library/Cookies")).removeRecursively();
    // A null wiper is allowed; the cookie folder is removed either way.
    if (m_webDataWiper)
        m_webDataWiper();
}

void SessionManager::setWebDataWiper(WebDataWiper wiper)
{
    m_webDataWiper = std::move(wiper);
}

