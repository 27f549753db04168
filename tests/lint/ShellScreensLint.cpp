// The frame's screens: the splash and the welcome guide, the drawer's menu and the screens it
// opens (login, profile, help, about, the in-app browser), the accessory chooser, and the
// module pages the library adds to a remote (a web page, a page of tips).
#include "shell/AppDelegate.h"
#include "shell/RecommendAdvsViewController.h"
#include "shell/WelcomeViewController.h"
#include "account/LoginViewController.h"
#include "account/SocialAccountListViewController.h"
#include "account/UserInfoViewController.h"
#include "engine/RDConnectionManager.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TextField.h"
#include "server/AccountOperations.h"
#include "tests/lint/LintPaths.h"

namespace corvex::test {
namespace {

// The drawer's menu, opened by the home's "设置" button.
void openMenu(ScreenLintTest& t)
{
    // showHome returns the navigation controller, and a null result stops this helper before it
    // taps.
    ASSERT_TRUE(t.showHome());
    ASSERT_TRUE(t.driver().tapText(QStringLiteral("设置")));
    t.settle();
}

// A row of the drawer's menu.
void openMenuRow(ScreenLintTest& t, const QString& title)
{
    openMenu(t);
    // The streamed message names the row title, so a missing row shows in the failure output.
    ASSERT_TRUE(t.driver().tapText(title)) << "no menu row " << title.toStdString();
    t.settle();
}

// Opens the login row and returns the LoginViewController found under the window, or null. EXPECT
// is used because ASSERT only works in void functions, so callers assert on the pointer.
LoginViewController* openLogin(ScreenLintTest& t)
{
    openMenuRow(t, QStringLiteral("用户登录"));
    auto* login = t.window()->findChild<LoginViewController*>();
    EXPECT_TRUE(login);
    return login;
}

// Logs in with the stand-in's sample account through the login screen.
void logIn(ScreenLintTest& t)
{
    LoginViewController* login = openLogin(t);
    ASSERT_TRUE(login);
    // The user name comes from AccountOperations::kSampleUser, converted as Latin-1, and is typed
    // through the fields the screen exposes.
    ScreenDriver::type(login->usernameField(), QString::fromLatin1(AccountOperations::kSampleUser));
    ScreenDriver::type(login->passwordField(), QStringLiteral("123456"));
    ASSERT_TRUE(t.driver().tap(login->loginButton()));
    // The longer settle of 10 lets the login finish before the caller reopens the menu.
    t.settle(10);
}

// Replaces the window's root with the given screen, so it shows without any navigation from the
// home; a null screen stops the helper before the window is touched.
void showAsRoot(ScreenLintTest& t, ViewController* screen)
{
    ASSERT_TRUE(screen);
    t.window()->setRootViewController(screen);
    t.settle();
}

std::vector<LintCase> makeCases()
{
    std::vector<LintCase> cases;
    cases.push_back({"RecommendAdvsViewController", {}, [](ScreenLintTest& t) {
                         // The launch: the launch picture, then the stand-in's advert once it is in.
                         auto* splash = new RecommendAdvsViewController();
                         auto* navigation = new NavigationController(splash);
                         navigation->setNavigationBarHidden(true);
                         t.window()->setRootViewController(navigation);
                         splash->requestSplash([](bool) {});
                         t.settle(4);
                         splash->reloadADImage();
                         t.settle(1);
                     }});
    cases.push_back({"WelcomeViewController", {"nib:WelcomeViewController"}, [](ScreenLintTest& t) {
                         showAsRoot(t, new WelcomeViewController());
                     }});
    cases.push_back({"SettingViewController", {"nib:SettingViewController"}, openMenu});
    cases.push_back({"AboutViewController", {}, [](ScreenLintTest& t) { openMenuRow(t, QStringLiteral("关于我们")); }});
    cases.push_back({"HelpViewController", {}, [](ScreenLintTest& t) { openMenuRow(t, QStringLiteral("使用帮助")); }});
    cases.push_back({"WebViewViewController", {}, [](ScreenLintTest& t) { openMenuRow(t, QStringLiteral("在线商城")); }});
    cases.push_back({"LoginViewController", {"nib:LoginViewController"}, [](ScreenLintTest& t) {
                         LoginViewController* login = openLogin(t);
                         ASSERT_TRUE(login);
                         // Only types into the fields and never taps login, so the screen is left
                         // with its fields filled in.
                         ScreenDriver::type(login->usernameField(), QStringLiteral("zhangwei"));
                         ScreenDriver::type(login->passwordField(), QStringLiteral("123456"));
                     }});
    cases.push_back({"LoginViewController_warning", {}, [](ScreenLintTest& t) {
                         LoginViewController* login = openLogin(t);
                         ASSERT_TRUE(login);
                         // A two-character user name is submitted with an empty password field,
                         // and the short settle leaves the screen showing whatever it does for
                         // that input.
                         ScreenDriver::type(login->usernameField(), QStringLiteral("ab"));
                         ASSERT_TRUE(t.driver().tap(login->loginButton()));
                         t.settle(1);
                     }});
    cases.push_back({"UserAgreementViewController", {}, [](ScreenLintTest& t) {
                         ASSERT_TRUE(openLogin(t));
                         // The agreement screen opens from this text on the login screen.
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("我已阅读并同意《用户注册协议》")));
                         t.settle();
                     }});
    cases.push_back({"UserInfoViewController", {"nib:UserInfoViewController"}, [](ScreenLintTest& t) {
                         logIn(t);
                         openMenu(t);
                         // The profile row is tapped by the account's name or, when that text is
                         // not found, by the second title, because || tries the second tap only if
                         // the first fails.
                         ASSERT_TRUE(t.driver().tapText(QStringLiteral("张伟")) || t.driver().tapText(QStringLiteral("个人资料")));
                         t.settle();
                         auto* profile = t.window()->findChild<UserInfoViewController*>();
                         ASSERT_TRUE(profile);
                         // Tapping edit puts the profile into its edit state before the screen is
                         // left for capture.
                         ASSERT_TRUE(t.driver().tap(profile->editButton()));
                         t.settle(1);
                     }});
    cases.push_back({"SocialAccountListViewController", {}, [](ScreenLintTest& t) {
                         showAsRoot(t, new SocialAccountListViewController);
                     }});
    cases.push_back({"SoundOutputDevices_pick", {}, [](ScreenLintTest& t) {
                         // A key pressed while no accessory kind is chosen asks for it.
                         CustomTabBarController* tabs = t.openRemote(t.remoteOfType(2));
                         ASSERT_TRUE(tabs);
                         // Removing the Fsk connection after the remote opens leaves no accessory
                         // kind chosen. The panel's top-left button is then found by its property
                         // path and tapped.
                         RDConnectionManager::sharedManager().removeConnectionWithType(AccessoryKind::Fsk);
                         t.settle(1);
                         auto* panel = t.window()->findChild<BaseSubDeviceView*>();
                         ASSERT_TRUE(panel);
                         ASSERT_TRUE(t.driver().tap(panel->controlAtPath(QStringLiteral("topButtonGroupView.leftButton"))));
                         t.settle();
                     }});
    cases.push_back({"CXModViewController_web", {}, [](ScreenLintTest& t) { openBoxTab(t, Help); }});
    cases.push_back({"CXModViewController_tips", {}, [](ScreenLintTest& t) {
                         // Opens the remote of type 2 and switches to the tab at index 1.
                         CustomTabBarController* tabs = t.openRemote(t.remoteOfType(2));
                         ASSERT_TRUE(tabs);
                         t.openTab(tabs, 1);
                     }});
    return cases;
}

} // namespace

// Built once on the first call as a function-local static and returned by reference, like the
// setup cases.
const std::vector<LintCase>& shellLintCases()
{
    static const std::vector<LintCase> cases = makeCases();
    return cases;
}

} // namespace corvex::test
