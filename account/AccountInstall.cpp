/*
 * Registers the account screens and services once at start-up. installAccount registers the login
 * and profile layouts, connects each sharing platform to its key from the configuration, and gives
 * the browser registry a maker that builds the in-app browser. The maker puts the caller's back
 * handler on each browser it builds.
 */
#include "account/AccountInstall.h"

#include "account/LoginViewController.h"
#include "account/UserInfoViewController.h"
#include "account/WebViewViewController.h"
#include "engine/screens/BrowserRegistry.h"
#include "platform/core/Configuration.h"
#include "platform/ui/SharingClient.h"

namespace {

// Builds a web view screen for the address and gives it the back handler, so the caller decides
// what leaving the page does.
ViewController* makeBrowser(const QString& url, std::function<void()> backHandler)
{
    auto* browser = new WebViewViewController(url);
    browser->setBackHandler(std::move(backHandler));
    return browser;
}

// The sharing client learns the app's platforms and keys once; keys are never logged.
void connectSharingPlatforms()
{
    const Configuration& config = Configuration::instance();
    SharingClient& client = SharingClient::instance();
    client.connectPlatform(SocialPlatform::SinaWeibo, config.string(QString::fromLatin1(Configuration::kWeiboAppKey)));
    client.connectPlatform(SocialPlatform::TencentWeibo, config.string(QString::fromLatin1(Configuration::kShareAppKey)));
    // Both WeChat targets, the chat and the timeline, share one app id.
    client.connectPlatform(SocialPlatform::WeChatSession, config.string(QString::fromLatin1(Configuration::kWeChatAppId)));
    client.connectPlatform(SocialPlatform::WeChatTimeline, config.string(QString::fromLatin1(Configuration::kWeChatAppId)));
    client.connectPlatform(SocialPlatform::QQ, config.string(QString::fromLatin1(Configuration::kQQAppId)));
    client.connectPlatform(SocialPlatform::Mail, QString());
    client.connectPlatform(SocialPlatform::SMS, QString());
}

} // namespace

void installAccount()
{
    // Registers the two layouts before the sharing platforms and the browser maker, which are
    // independent of them.
    LoginViewController::registerNib();
    UserInfoViewController::registerNib();
    connectSharingPlatforms();
    // The remote screens and the engine's pages open the in-app browser.
    BrowserRegistry::instance().registerMaker(makeBrowser);
}
