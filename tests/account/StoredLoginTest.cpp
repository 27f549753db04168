/*
 * Checks how SessionManager keeps a login across starts of the app and how UserLoginManager reacts
 * to it. Each test saves a login answer with saveLoginInfo, looks at what landed in UserDefaults
 * (the "UserKey" archive and the per-uid weibo binding keys), and often calls restart() and then
 * autoLogin() to see what a new session rebuilds from the defaults file. The fixture owns a fresh
 * SessionManager and hooks its web data wiper so that `wipes` counts every wipe, restarts
 * included. Auto login is switched on or off with setAutoLogin before saving, because what saving
 * writes depends on it.
 */
#include "helpers/Utils.h"
#include "data/SessionManager.h"
#include "account/LoginPlaceholderViewController.h"
#include "account/UserLoginManager.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

// A successful server login answer for the given uid: session id "S1", a live user, role 3 and an
// FTP block whose port comes as the string "21", which the restored user holds as the number 21.
// Tests take out "cookie_auth" or pass uid 0 to make it fall short.
QJsonObject loginAnswer(qint64 uid)
{
    return {{"code", 0},        {"uid", uid},          {"user_name", "zhangwei"}, {"nickname", QString::fromUtf8("张伟")},
            {"user_ico", "x"},  {"cookie_auth", "S1"}, {"liveUser", 1},           {"roleId", 3},
            {"liveFtp", QJsonObject{{"ip", "10.0.0.1"}, {"user", "u"}, {"pwd", "p"}, {"dir", "/up"}, {"port", "21"}}}};
}

// A Sina Weibo token with an expiry of 3600; tests change weiboType to get QQ or Tencent tokens
// from it, and the restored copy keeps only token and expiry, not username or icon.
TokenModel sinaToken()
{
    TokenModel token;
    token.weiboType = TokenModel::SinaWeibo;
    token.uid = "5566";
    token.token = "sina-token";
    token.expires = 3600;
    token.username = QString::fromUtf8("微博昵称");
    token.icon = "http://example.org/i.png";
    return token;
}

} // namespace

class StoredLoginTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Installed after the base SetUp, on the session that m_session created with the fixture,
        // so every wipe in the test is counted.
        countWipes();
    }
    // Must run before saveLoginInfo: with it off, the stored "UserKey" archive is left untouched.
    void setAutoLogin(bool on) { UserDefaults::standardUserDefaults().setBool(on, QString::fromLatin1(SessionManager::kAutoLoginKey)); }

    // A later start of the app: a new session with nothing in memory, the defaults read back
    // from their file (for as long as the returned scope lives).
    [[nodiscard]] std::unique_ptr<corvex::Scoped<UserDefaults>> restart()
    {
        // Flushes first so that the new session and the reopened defaults see everything written
        // so far.
        UserDefaults::standardUserDefaults().synchronize();
        m_session = std::make_unique<corvex::Scoped<SessionManager>>();
        // The new session knows nothing of the old wiper, so the counter is hooked again.
        countWipes();
        return std::make_unique<corvex::Scoped<UserDefaults>>(nullptr);
    }

    [[nodiscard]] static SessionManager& session() { return SessionManager::sharedSession(); }
    // Counts calls of the web data wiper; the logout test expects one per logout.
    int wipes = 0;

private:
    void countWipes()
    {
        session().setWebDataWiper([this] { ++wipes; });
    }

    // Created with the fixture, before SetUp, so each test runs on a session of its own; restart()
    // replaces it.
    std::unique_ptr<corvex::Scoped<SessionManager>> m_session = std::make_unique<corvex::Scoped<SessionManager>>();
};

TEST_F(StoredLoginTest, AutoLoginBringsTheUserBackWithTheBoundToken)
{
    setAutoLogin(true);
    // With auto login on, this writes both the user archive and the Sina binding under uid 1024.
    session().saveLoginInfo(loginAnswer(1024), "123456", sinaToken());
    EXPECT_TRUE(session().isLogin());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().dataForKey("UserKey").isEmpty());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().dataForKey("sinaWeiboBindingKey_1024").isEmpty());
    // Puts a token into the archived user's qq field; after autoLogin qq is still empty, so that
    // field of the archive is not what brings tokens back.
    session().mutableUser()->qq = sinaToken();
    Utils::storeArchiverData(session().user()->encodeWithCoder(), "UserKey");

    const auto restarted = restart();
    // Nothing is in memory after the restart until autoLogin reads the defaults.
    EXPECT_FALSE(session().isLogin());
    session().autoLogin();
    ASSERT_TRUE(session().user().has_value());
    const UserModel& user = *session().user();
    EXPECT_EQ(user.uid, 1024);
    EXPECT_EQ(user.authId, "S1");
    // The typed password does not come back with the user.
    EXPECT_EQ(user.password, "");
    EXPECT_FALSE(user.qq.has_value());
    ASSERT_TRUE(user.sina.has_value());
    EXPECT_EQ(user.sina->token, "sina-token");
    EXPECT_EQ(user.sina->expires, 3600u);
    // Only token and expiry come back from the binding; name and icon are lost.
    EXPECT_TRUE(user.sina->username.isNull());
    EXPECT_TRUE(user.sina->icon.isNull());
    ASSERT_TRUE(user.ftp.has_value());
    EXPECT_EQ(user.ftp->port, 21);
    EXPECT_EQ(user.role, 3);
    EXPECT_TRUE(user.isLiveUser);
    // The typed password is never written into the defaults file.
    QFile file(UserDefaults::standardUserDefaults().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("123456"));
}

TEST_F(StoredLoginTest, WithoutAutoLoginTheStoredUserIsLeftAsItWas)
{
    setAutoLogin(false);
    // An archive of no object gives a known value to compare against after saving.
    Utils::storeArchiverData(QVariant(), "UserKey");
    const QByteArray before = UserDefaults::standardUserDefaults().dataForKey("UserKey");
    session().saveLoginInfo(loginAnswer(1024), "pw", std::nullopt);
    EXPECT_TRUE(session().isLogin());
    EXPECT_EQ(UserDefaults::standardUserDefaults().dataForKey("UserKey"), before);
    // The session holds the user in memory, yet UserLoginManager sees no stored login.
    EXPECT_FALSE(UserLoginManager::getInstance().isUserLogin());
    const auto restarted = restart();
    session().autoLogin();
    EXPECT_FALSE(session().user().has_value());
}

TEST_F(StoredLoginTest, AnOwnLoginKeepsTheAccountsBindingAndLogoutKeepsItToo)
{
    setAutoLogin(true);
    // An empty password with a Sina token, then logout, then a password login with no token: the
    // binding kept under the uid brings the Sina token back.
    session().saveLoginInfo(loginAnswer(1024), "", sinaToken());
    session().logout();
    session().saveLoginInfo(loginAnswer(1024), "123456", std::nullopt);
    ASSERT_TRUE(session().user()->sina.has_value());
    EXPECT_EQ(session().user()->sina->token, "sina-token");

    const QString cookies = AppInfo::instance().dataRoot() + "/Library/Cookies";
    QDir().mkpath(cookies);
    // A cookie store for logout to remove along with its folder.
    QFile(cookies + "/Cookies.binarycookies").open(QIODevice::WriteOnly);
    session().logout();
    EXPECT_FALSE(session().isLogin());
    EXPECT_FALSE(Utils::fetchArchiverDataForKey("UserKey").isValid());
    // Logout archives no object under "UserKey" rather than deleting the key.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().dataForKey("UserKey").isEmpty()) << "the archive of no object";
    EXPECT_FALSE(UserLoginManager::getInstance().isUserLogin());
    EXPECT_FALSE(UserDefaults::standardUserDefaults().dataForKey("sinaWeiboBindingKey_1024").isEmpty());
    EXPECT_FALSE(QDir(cookies).exists());
    EXPECT_EQ(wipes, 2);
}

TEST_F(StoredLoginTest, OnlyWeiboTokensAreBound)
{
    setAutoLogin(true);
    TokenModel qq = sinaToken();
    qq.weiboType = TokenModel::QQ;
    // A QQ token given at login is not bound, while a Tencent Weibo token is bound under the uid
    // and fills qqWeibo.
    session().saveLoginInfo(loginAnswer(7), "", qq);
    TokenModel tencent = sinaToken();
    tencent.weiboType = TokenModel::TencentWeibo;
    session().saveBindedWeibo(tencent);
    const QStringList keys = UserDefaults::standardUserDefaults().allKeys();
    EXPECT_FALSE(keys.contains("sinaWeiboBindingKey_7"));
    EXPECT_TRUE(keys.contains("tencentWeiboBindingKey_7"));
    EXPECT_FALSE(session().user()->sina.has_value());
    EXPECT_TRUE(session().user()->qqWeibo.has_value());
}

TEST_F(StoredLoginTest, AnswerWithoutSessionIdIsNotLoggedInButStored)
{
    setAutoLogin(true);
    QJsonObject answer = loginAnswer(1024);
    answer.remove("cookie_auth");
    session().saveLoginInfo(answer, "", std::nullopt);
    // Without a session id the user is not logged in, but the answer is still stored; an answer
    // with uid 0 then counts as no stored login.
    EXPECT_FALSE(session().isLogin());
    EXPECT_TRUE(UserLoginManager::getInstance().isUserLogin());
    session().saveLoginInfo(loginAnswer(0), "", std::nullopt);
    EXPECT_FALSE(UserLoginManager::getInstance().isUserLogin());
}

TEST_F(StoredLoginTest, LoginManagerRunsAtOnceForAStoredUserOrAfterTheLoginScreen)
{
    auto* root = new ViewController;
    window()->setRootViewController(root);
    processEvents();
    auto& manager = UserLoginManager::getInstance();

    QList<int> statuses;
    // With no stored user the login screen is presented and the callback waits; cancelling reports
    // 2 and dismisses the screen.
    manager.userLoginWithViewController(root, [&](int status) { statuses << status; });
    advance(1.0);
    ASSERT_NE(root->presentedViewController(), nullptr);
    auto* navigation = qobject_cast<NavigationController*>(root->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    auto* login = qobject_cast<LoginPlaceholderViewController*>(navigation->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(statuses.isEmpty());
    driver().tap(login->cancelButton());
    advance(1.0);
    EXPECT_EQ(statuses, QList<int>{2});
    EXPECT_EQ(root->presentedViewController(), nullptr);

    setAutoLogin(true);
    session().saveLoginInfo(loginAnswer(1024), "", std::nullopt);
    statuses.clear();
    // With a stored user the callback runs at once with 0, before any event is processed, and
    // nothing is presented.
    manager.userLoginWithViewController(root, [&](int status) { statuses << status; });
    EXPECT_EQ(statuses, QList<int>{0});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}
