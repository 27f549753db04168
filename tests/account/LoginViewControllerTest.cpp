// The login screen against the stand-in server: the form checks, an own login from the drawer
// and from an opener, registration, the social logins through the sharing and QQ stand-ins,
// going back, and its look.
#include "account/LoginViewController.h"
#include "account/UserAgreementViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SideDrawerController.h"
#include "server/AccountOperations.h"
#include "tests/account/AccountScreenTest.h"
#include "tests/support/NoRoomForWrites.h"
#include "tests/support/ScreenDriver.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

// A screen that opened the login and answers both of its questions.
class Opener final : public LoginControllerDelegate {
public:
    // Counts each success and each cancel callback, both starting at zero, so tests can check
    // exactly how often the login screen reported back.
    void loginSuccess() override { ++successes; }
    void loginDidCancel() override { ++cancels; }
    int successes = 0;
    int cancels = 0;
};

// An opener that only hears of a success.
class SuccessOnlyOpener final : public LoginControllerDelegate {
public:
    void loginSuccess() override { ++successes; }
    // Returning false tells the login screen that this delegate has no cancel handler, so back
    // falls to dismissing the presented screen, as the back test checks.
    [[nodiscard]] bool answersLoginDidCancel() const override { return false; }
    int successes = 0;
};

// Built on the shared account-screen fixture, which supplies the server, the window, the overlay,
// alert reading, the driver, the clock and the sharing and QQ clients used below.
class LoginViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // The null sender means every posting of the login notification is counted, so tests can
        // tell the drawer path, which posts it, from the delegate path, which does not.
        NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(LoginViewController::kLoginNotification),
                                                        [this](const Notification&) { ++loginNotifications; });
    }

    // The login screen in the drawer's centre, as the menu puts it there (no delegate).
    LoginViewController* showInDrawer()
    {
        // The home controller is made the current centre first, so a successful login in the
        // drawer can be checked to put it back in the drawer's centre.
        home = new ViewController;
        HomeCenter::setCurrentCenterViewController(home);
        login = new LoginViewController;
        auto* navigation = new NavigationController(login);
        navigation->setNavigationBarHidden(true);
        // The bar is hidden because the screen has its own back button; the drawer gets a plain
        // left controller so that isLeftOpen can be checked after back.
        drawer = new SideDrawerController(navigation, new ViewController);
        window()->setRootViewController(drawer);
        // One simulated second lets the new root and its transitions settle before any test taps.
        advance(1.0);
        return login;
    }

    // The login screen presented over a page, with a delegate.
    LoginViewController* presentWith(LoginControllerDelegate* delegate)
    {
        auto* root = new ViewController;
        window()->setRootViewController(root);
        // Events are processed once so the root is installed in the window before it presents the
        // login.
        processEvents();
        login = new LoginViewController;
        login->setLoginDelegate(delegate);
        auto* navigation = new NavigationController(login);
        navigation->setNavigationBarHidden(true);
        // Presented without animation; the advance after it still lets the presentation finish.
        root->presentViewController(navigation, false);
        advance(1.0);
        return login;
    }

    // Sets both fields directly, with no typing, so the form checks see exactly these strings.
    void fill(const QString& name, const QString& password)
    {
        login->usernameField()->setText(name);
        login->passwordField()->setText(password);
    }

    // Taps and waits until the stand-in answered and the screen has taken the answer in.
    void tapAndWait(Button* button, const std::function<bool()>& done)
    {
        // waitUntil returns false if done never became true; EXPECT records that and the test
        // still goes on to report what the screen shows, after half a second for alerts and
        // overlay changes to appear.
        driver().tap(button);
        EXPECT_TRUE(waitUntil(done));
        advance(0.5);
    }

    // QPointer turns null when the controller is deleted, so a screen dropped by a later root
    // change reads as null instead of dangling.
    QPointer<LoginViewController> login;
    QPointer<ViewController> home;
    QPointer<SideDrawerController> drawer;
    int loginNotifications = 0;
};

// One row of the form table: name becomes the test's suffix, and warning is the one alert
// expected.
struct FormRow {
    const char* name;
    QString user;
    QString password;
    QString warning; // empty: the form passes
};

class LoginFormTest : public LoginViewControllerTest, public ::testing::WithParamInterface<FormRow> {};

// checkForm returns true only when no warning is due; otherwise exactly one alert holds the first
// problem, e.g. an empty name and an empty password give only the name warning.
TEST_P(LoginFormTest, ChecksTheFormInOrderAndShowsTheFirstProblemOnly)
{
    showInDrawer();
    fill(GetParam().user, GetParam().password);
    EXPECT_EQ(login->checkForm(), GetParam().warning.isEmpty());
    // The short advance gives any alert time to appear before the messages are read.
    advance(0.1);
    if (GetParam().warning.isEmpty())
        EXPECT_TRUE(alertMessages().isEmpty());
    else
        EXPECT_EQ(alertMessages(), QStringList{GetParam().warning});
}

// The rows bracket the limits: names of 2 and 16 characters fail, 3 and 15 pass; passwords of 4
// fail and 5 pass. The last row's name is three Chinese characters (nine UTF-8 bytes) and passes,
// so length counts characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoginFormTest,
    ::testing::Values(FormRow{"NameOf2", "ab", "123456", "用户名长度必须为3－15"},
                      FormRow{"NameOf16", "abcdefghijklmnop", "123456", "用户名长度必须为3－15"},
                      FormRow{"NameOf3", "abc", "123456", ""}, FormRow{"NameOf15", "abcdefghijklmno", "123456", ""},
                      FormRow{"EmptyNameAndPassword", "", "", "请输入用户名！"},
                      FormRow{"EmptyPassword", "zhangwei", "", "请输入密码！"},
                      FormRow{"PasswordOf4", "zhangwei", "1234", "密码长度必须大于5"},
                      FormRow{"PasswordOf5", "zhangwei", "12345", ""},
                      FormRow{"ChineseNameCountsCharacters", QString::fromUtf8("张伟伟"), "12345", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The form "ab"/"1" would fail two length checks, yet only the agreement warning shows, so the box
// is checked before the form; answered("register") at zero shows no request left.
TEST_F(LoginViewControllerTest, RegisterWithTheBoxUntickedShowsOnlyTheAgreementWarning)
{
    showInDrawer();
    fill("ab", "1");
    // One tap unticks the box, so it starts out ticked.
    driver().tap(login->checkBtn());
    EXPECT_FALSE(login->checkBtn()->isSelected());
    driver().tap(login->registButton());
    advance(0.5);
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("必须同意用户注册协议才能注册使用！")});
    EXPECT_EQ(answered("register"), 0);
}

// Drawer path with no delegate: success posts exactly one login notification, shows the success
// overlay with its text, and puts the recorded home back in the drawer's centre.
TEST_F(LoginViewControllerTest, OwnLoginFromTheDrawerPostsTheNotificationAndBringsTheHomeBack)
{
    showInDrawer();
    fill("zhangwei", "123456");
    tapAndWait(login->loginButton(), [&] { return SessionManager::sharedSession().isLogin(); });
    EXPECT_EQ(SessionManager::sharedSession().user()->username, "zhangwei");
    EXPECT_EQ(overlay().kind(), ProgressOverlay::Kind::Success);
    EXPECT_EQ(overlay().status(), QString::fromUtf8("登录成功"));
    EXPECT_EQ(loginNotifications, 1);
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// With a delegate the screen calls loginSuccess instead of posting the notification, while the
// session still logs in.
TEST_F(LoginViewControllerTest, OwnLoginWithADelegateTellsItAndPostsNothing)
{
    Opener opener;
    presentWith(&opener);
    fill("zhangwei", "123456");
    tapAndWait(login->loginButton(), [&] { return opener.successes == 1; });
    EXPECT_EQ(loginNotifications, 0);
    EXPECT_TRUE(SessionManager::sharedSession().isLogin());
}

// The server answers password 654321 for zhangwei with an error; the overlay shows the server's
// own text and the session stays logged out.
TEST_F(LoginViewControllerTest, AWrongPasswordShowsTheServersErrorAndLeavesTheSessionAlone)
{
    showInDrawer();
    fill("zhangwei", "654321");
    tapAndWait(login->loginButton(), [&] { return overlay().kind() == ProgressOverlay::Kind::Error; });
    EXPECT_EQ(overlay().status(), QString::fromUtf8("用户名或密码错误"));
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
    EXPECT_EQ(loginNotifications, 0);
}

TEST_F(LoginViewControllerTest, AFailedRequestShowsItsTextInTheWarningAlert)
{
    showInDrawer();
    // With the server stopped the request itself fails, which takes the alert path instead of the
    // error overlay.
    server.stop();
    fill("zhangwei", "123456");
    tapAndWait(login->loginButton(), [&] { return !alertMessages().isEmpty(); });
    // Exactly one alert, with its title checked; its message is the request's own error text, so
    // only its being non-empty is asserted.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QString::fromUtf8("提示"));
    EXPECT_FALSE(alertMessages().first().isEmpty());
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
}

// Answers that name no account: nobody is logged in, and the screen says so instead of nothing.
struct UnusableLoginAnswer {
    // name is the row's suffix, used by PrintTo and the name generator; body goes out unchanged as
    // the JSON answer to login.
    const char* name;
    QByteArray body;
};

// Lets gtest print a row by its name instead of dumping the bytes of body.
void PrintTo(const UnusableLoginAnswer& row, std::ostream* os)
{
    *os << row.name;
}

class UnusableLoginAnswerTest : public LoginViewControllerTest, public ::testing::WithParamInterface<UnusableLoginAnswer> {};

TEST_P(UnusableLoginAnswerTest, SaysTheNetworkFailedAndLogsNobodyIn)
{
    const QByteArray body = GetParam().body;
    // body is captured by value because the handler runs later, when the login request arrives.
    server.setOperation("login", [body](const StandInRequest&) { return StandInResponse::json(body); });
    showInDrawer();
    fill("zhangwei", "123456");
    tapAndWait(login->loginButton(), [&] { return !alertMessages().isEmpty(); });
    // Each body (code 0 with no account, an empty body, a JSON list) ends in the same network
    // alert, with the overlay hidden, no user stored and no notification.
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("网络不给力，请稍后再试")});
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
    EXPECT_FALSE(SessionManager::sharedSession().user().has_value());
    EXPECT_EQ(loginNotifications, 0);
    // The home is not restored to the centre when the login had no usable account.
    EXPECT_NE(drawer->centerViewController(), home.data());
}

INSTANTIATE_TEST_SUITE_P(Answers, UnusableLoginAnswerTest,
                         ::testing::Values(UnusableLoginAnswer{"CodeZeroWithoutAccount", R"({"code":0,"msg":"ok"})"},
                                           UnusableLoginAnswer{"EmptyBody", ""},
                                           UnusableLoginAnswer{"AList", "[1,2]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// zhangwei already exists on the server, so registering it shows the server's error in the overlay
// and stores no session.
TEST_F(LoginViewControllerTest, RegisteringATakenNameShowsTheErrorAndStoresNoUser)
{
    showInDrawer();
    fill("zhangwei", "123456");
    tapAndWait(login->registButton(), [&] { return overlay().kind() == ProgressOverlay::Kind::Error; });
    EXPECT_EQ(overlay().status(), QString::fromUtf8("该用户名已被注册"));
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
    EXPECT_EQ(loginNotifications, 0);
}

// A new name registers and logs in as a login does, with one notification and the home back, but
// the success overlay is not shown.
TEST_F(LoginViewControllerTest, RegisteringANewNameLogsInWithoutASuccessOverlay)
{
    showInDrawer();
    fill("lisi2026", "abcdef");
    tapAndWait(login->registButton(), [&] { return SessionManager::sharedSession().isLogin(); });
    EXPECT_EQ(SessionManager::sharedSession().user()->username, "lisi2026");
    EXPECT_NE(overlay().kind(), ProgressOverlay::Kind::Success);
    EXPECT_EQ(loginNotifications, 1);
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

// The server's state folder has no room for the new account: the user reads the server's refusal,
// nobody is logged in, and the name was not taken.
TEST_F(LoginViewControllerTest, RegisteringWhereTheServerHasNoRoomShowsItsRefusalAndLogsNobodyIn)
{
    // The temporary folder must be valid before the server is pointed at it; the account
    // operations are installed after the folder is set.
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    server.setStateDir(state.path());
    AccountOperations::install(server);
    showInDrawer();
    fill("lisi2026", "abcdef");
    {
        // NoRoomForWrites holds only inside this block, so writes fail just for the register
        // request and the later login runs with room again.
        const corvex::test::NoRoomForWrites full;
        tapAndWait(login->registButton(), [&] { return overlay().kind() == ProgressOverlay::Kind::Error; });
    }
    EXPECT_EQ(overlay().status(), QString::fromUtf8("服务器暂时无法保存，请稍后再试"));
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
    EXPECT_EQ(loginNotifications, 0);
    // The login's own answer, not the refusal still shown.
    const qsizetype logins = server.requestsFor(QStringLiteral("login")).size();
    // Waits for a new login request, an error overlay and a text other than the refusal; the
    // wrong-credentials text then shows the failed register did not create lisi2026.
    tapAndWait(login->loginButton(), [&] { return server.requestsFor(QStringLiteral("login")).size() > logins
                                                  && overlay().kind() == ProgressOverlay::Kind::Error
                                                  && overlay().status() != QString::fromUtf8("服务器暂时无法保存，请稍后再试"); });
    EXPECT_EQ(overlay().status(), QString::fromUtf8("用户名或密码错误"));
}

// The expiry is passed in so each test sets how many seconds the token has left against the test
// clock.
SocialUser weiboUser(const QDateTime& expiry)
{
    SocialUser user;
    user.uid = "5566";
    user.nickname = QString::fromUtf8("微博用户");
    user.rawData = {{"name", QString::fromUtf8("微博用户")}, {"avatar_large", "http://img.example.org/a.png"}};
    user.credential = SocialCredential{"5566", "weibo-token", expiry};
    return user;
}

TEST_F(LoginViewControllerTest, WeiboLoginBindsTheTokenAndKeepsIt)
{
    // Auto-login is on, and the test checks that the Weibo binding is then kept in user defaults
    // under the binding key joined to the user's uid with an underscore.
    UserDefaults::standardUserDefaults().setBool(true, QString::fromLatin1(SessionManager::kAutoLoginKey));
    showInDrawer();
    sharing->setInstalled(SocialPlatform::SinaWeibo, true);
    // Expiry 7200 seconds past the test clock; the binding request carries expires as that
    // remainder, 7200, with type sina and the uid as user.
    sharing->setScriptedUser(SocialPlatform::SinaWeibo, weiboUser(clock().currentDateTime().addSecs(7200)));
    tapAndWait(qobject_cast<Button*>(driver().findByName("weiboLoginBtn")),
               [&] { return SessionManager::sharedSession().isLogin(); });
    // last("binding") is the most recent binding request the server received.
    const StandInRequest binding = last("binding");
    EXPECT_EQ(binding.queryValue("type"), "sina");
    EXPECT_EQ(binding.queryValue("user"), "5566");
    EXPECT_EQ(binding.queryValue("expires"), "7200");
    const auto& user = SessionManager::sharedSession().user();
    // A social login stores an empty password and keeps the Weibo token on the user.
    EXPECT_EQ(user->password, "");
    ASSERT_TRUE(user->sina.has_value());
    EXPECT_EQ(user->sina->token, "weibo-token");
    EXPECT_TRUE(UserDefaults::standardUserDefaults().contains(
        QStringLiteral("%1_%2").arg(QString::fromLatin1(SessionManager::kSinaBindingKey)).arg(user->uid)));
    // The social path posts no login notification, unlike the own login from the drawer, yet the
    // home still returns to the centre.
    EXPECT_EQ(loginNotifications, 0);
    EXPECT_EQ(drawer->centerViewController(), home.data());
}

TEST_F(LoginViewControllerTest, ARefusedBindingShowsTheErrorAndStoresNoUser)
{
    // The binding answers code 1 with an error text; the screen shows that text in the error
    // overlay and leaves the session logged out.
    server.setOperation("binding", [](const StandInRequest&) {
        return StandInResponse::json(QStringLiteral("{\"code\":1,\"error\":\"绑定失败\"}").toUtf8());
    });
    showInDrawer();
    sharing->setInstalled(SocialPlatform::SinaWeibo, true);
    sharing->setScriptedUser(SocialPlatform::SinaWeibo, weiboUser(clock().currentDateTime().addSecs(60)));
    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("weiboLoginBtn"))));
    EXPECT_TRUE(waitUntil([&] { return overlay().kind() == ProgressOverlay::Kind::Error; }));
    EXPECT_EQ(overlay().status(), QString::fromUtf8("绑定失败"));
    EXPECT_FALSE(SessionManager::sharedSession().isLogin());
}

// No app is marked installed here: Weibo stays silent, WeChat shows one non-empty alert, and QQ
// asks for get_simple_userinfo and fails with its own message; none of the three sends a binding
// request.
TEST_F(LoginViewControllerTest, SocialLoginsWithoutTheAppsSayWhatTheirPlatformSays)
{
    showInDrawer();
    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("weiboLoginBtn"))));
    advance(0.5);
    EXPECT_TRUE(alertMessages().isEmpty()) << "Sina Weibo failures stay silent";

    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("wechatLoginBtn"))));
    advance(0.5);
    ASSERT_EQ(alertMessages().size(), 1);
    EXPECT_FALSE(alertMessages().first().isEmpty());
    // Dismissing the WeChat alert with button 0 leaves the QQ check seeing only QQ's alert.
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    advance(0.5);

    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("qqLoginBtn"))));
    advance(0.5);
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("QQ登录失败")});
    EXPECT_EQ(qq->lastPermissions(), QStringList{"get_simple_userinfo"});
    EXPECT_EQ(answered("binding"), 0);
}

TEST_F(LoginViewControllerTest, ACancelledQQLoginShowsNothing)
{
    showInDrawer();
    qq->setInstalled(true);
    // Scripted as not logged in with its second field set; this result shows no alert.
    qq->setScriptedLogin({QQClient::LoginResult::NotLoggedIn, true, {}, {}, {}});
    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("qqLoginBtn"))));
    advance(0.5);
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(LoginViewControllerTest, QQLoginReadsTheProfileAndBindsTheOpenId)
{
    showInDrawer();
    qq->setInstalled(true);
    // The QQ token has 600 seconds left on the test clock, so the binding sends expires 600 and
    // the open id as user.
    qq->setScriptedLogin({QQClient::LoginResult::LoggedIn, false, "OPENID7", "qq-token", clock().currentDateTime().addSecs(600)});
    // The profile answer has code 0, and its nickname becomes the session user's nickname.
    qq->setScriptedUserInfo({0, {{"nickname", QString::fromUtf8("小Q")}, {"figureurl_qq_2", "http://q.example.org/f.png"}}, {}});
    EXPECT_TRUE(driver().tap(driver().findByName(QStringLiteral("qqLoginBtn"))));
    EXPECT_TRUE(waitUntil([&] { return SessionManager::sharedSession().isLogin(); }));
    const StandInRequest binding = last("binding");
    EXPECT_EQ(binding.queryValue("user"), "OPENID7");
    EXPECT_EQ(binding.queryValue("expires"), "600");
    EXPECT_EQ(SessionManager::sharedSession().user()->nickname, QString::fromUtf8("小Q"));
}

// Three back paths in order: a delegate with a cancel handler gets loginDidCancel, one without has
// the presented navigation dismissed, and with no delegate in the drawer back opens the left menu.
TEST_F(LoginViewControllerTest, BackTellsTheDelegateOrDismissesOrOpensTheMenu)
{
    Opener opener;
    presentWith(&opener);
    driver().tap(login->backButton());
    EXPECT_EQ(opener.cancels, 1);

    SuccessOnlyOpener quiet;
    presentWith(&quiet);
    // The root must be presenting the login before back, or the null check afterwards would prove
    // nothing.
    ViewController* root = window()->rootViewController();
    ASSERT_NE(root->presentedViewController(), nullptr);
    driver().tap(login->backButton());
    advance(1.0);
    EXPECT_EQ(root->presentedViewController(), nullptr);

    showInDrawer();
    driver().tap(login->backButton());
    advance(1.0);
    EXPECT_TRUE(drawer->isLeftOpen());
}

TEST_F(LoginViewControllerTest, TheReturnKeyMovesOnThenLogsIn)
{
    showInDrawer();
    login->usernameField()->setText("zhangwei");
    login->usernameField()->becomeFirstResponder();
    // Return in the name field moves editing to the password field; Return there submits the form
    // as the login button does.
    QTest::keyClick(login->usernameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(login->passwordField()->isEditing());
    login->passwordField()->setText("123456");
    QTest::keyClick(login->passwordField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return SessionManager::sharedSession().isLogin(); }));
}

TEST_F(LoginViewControllerTest, TheKeyboardMakesRoomForTheLoginButton)
{
    showInDrawer();
    login->passwordField()->becomeFirstResponder();
    // A keyboard 400 high at the bottom of a 375 by 667 screen, so its top is at 267; the end
    // frame travels in the notification's user info.
    const QRectF keyboard(0, 667 - 400, 375, 400);
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(KeyboardNotifications::kDidShow), {},
        {{QString::fromLatin1(KeyboardNotifications::kKeyboardFrameEndKey), keyboard}});
    advance(0.5);
    // The bottom inset equals the keyboard height, 400, and goes back to 0 on hide.
    EXPECT_EQ(login->scrollView()->contentInset().bottom, 400);
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(KeyboardNotifications::kDidHide));
    advance(0.5);
    EXPECT_EQ(login->scrollView()->contentInset().bottom, 0);
}

TEST_F(LoginViewControllerTest, TheAgreementLinkPushesTheAgreement)
{
    showInDrawer();
    driver().tap(driver().findByName("agreementLabel"));
    advance(1.0);
    // The agreement is pushed onto the login's own navigation stack.
    EXPECT_NE(qobject_cast<UserAgreementViewController*>(login->navigationController()->topViewController()), nullptr);
}

// Two pictures: the filled form, then the warning alert after tapping login with an invalid form;
// exactly one alert must be on screen for the second.
TEST_F(LoginViewControllerTest, Pictures)
{
    showInDrawer();
    fill("zhangwei", "123456");
    advance(0.5);
    corvex::test::grabPng(window(), QStringLiteral("LoginViewController"));
    fill("ab", "");
    driver().tap(login->loginButton());
    advance(0.5);
    ASSERT_EQ(alertMessages().size(), 1);
    corvex::test::grabPng(window(), QStringLiteral("LoginViewController_warning"));
}

} // namespace
