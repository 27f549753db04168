/*
 * Connects the data layer to the app frame: registers the login and user-info layouts, gives the
 * sharing client its platform keys, and fills the frame's browser, drawer, splash, startup and
 * system-init slots with closures over the request helper and the login session. Each closure
 * reads the session only when called, so a later login or logout is seen without installing again.
 */
#include "data/screens/DataInstall.h"

#include "app/AppServices.h"
#include "app/BrowserServices.h"
#include "app/DrawerServices.h"
#include "data/screens/HelpViewController.h"
#include "app/SplashRequestSlot.h"
#include "app/StartupServices.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "data/screens/LoginHandlers.h"
#include "data/screens/LoginPlaceholderViewController.h"
#include "app/PushHelper.h"
#include "data/screens/LoginViewController.h"
#include "data/screens/ShareHelper.h"
#include "data/screens/SocialAccountListViewController.h"
#include "data/screens/UserInfoViewController.h"
#include "platform/core/Configuration.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingClient.h"
#include "data/SessionManager.h"
#include "data/screens/UserLoginManager.h"
#include "data/records/UserModel.h"
#include "platform/ui/NibRegistry.h"

namespace {

// The id the browser sends: the session's authId while logged in with a user, otherwise a null
// string.
QString sessionUserId()
{
    const SessionManager& session = SessionManager::sharedSession();
    if (session.isLogin() && session.user())
        return session.user()->authId;
    return QString();
}

ViewController* makeLoginScreen(std::function<void()> onSuccess, std::function<void()> onCancel)
{
    // The first view controller in the login layout; when none loads, a placeholder stands in, so
    // a screen is always returned.
    ViewController* login =
        NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(UserLoginManager::kLoginNib));
    if (!login)
        login = new LoginPlaceholderViewController;
    // A screen that is not a LoginController gets no handlers, so onSuccess and onCancel are never
    // called for it.
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(new LoginHandlers(std::move(onSuccess), std::move(onCancel), login));
    return login;
}

void shareFromBrowser(const BrowserServices::Share& share, ViewController* from)
{
    // An empty text is passed as no text. A remote image URL wins; only without one is the bundled
    // image named by imageName used, through the other ShareHelper call.
    const std::optional<QString> text = share.text.isEmpty() ? std::nullopt : std::optional<QString>(share.text);
    if (!share.imageUrl.isEmpty())
        ShareHelper::instance().shareWithTitle(share.title, text, share.webUrl, share.imageUrl, from);
    else
        ShareHelper::instance().sharedWithTitle(share.title, text, share.webUrl, imageNamed(share.imageName), from);
}

QString drawerUserTitle()
{
    const SessionManager& session = SessionManager::sharedSession();
    if (!session.isLogin() || !session.user())
        return QString();
    const UserModel& user = *session.user();
    // Nickname first, then username: nickname "" and username "abc" gives "abc".
    if (!user.nickname.isEmpty())
        return user.nickname;
    if (!user.username.isEmpty())
        return user.username;
    return QLatin1String("");
}

ViewController* drawerLogin()
{
    ViewController* login =
        NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(UserLoginManager::kLoginNib));
    if (!login)
        login = new LoginPlaceholderViewController;
    // Unlike makeLoginScreen, no login handlers are attached; the screen sits in its own
    // navigation controller with the bar hidden.
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    return navigation;
}

ViewController* drawerUserInfo()
{
    const auto& user = SessionManager::sharedSession().user();
    // Null whenever the session holds no user, whatever isLogin says.
    if (!user)
        return nullptr;
    return new UserInfoViewController(*user);
}

// The sharing client learns the app's platforms and keys once; keys are never logged.
void connectSharingPlatforms()
{
    const Configuration& config = Configuration::instance();
    SharingClient& client = SharingClient::instance();
    // Tencent Weibo is keyed by the share app key and both WeChat targets by one app id; mail and
    // SMS get a null key.
    client.connectPlatform(SocialPlatform::SinaWeibo, config.string(QString::fromLatin1(Configuration::kWeiboAppKey)));
    client.connectPlatform(SocialPlatform::TencentWeibo, config.string(QString::fromLatin1(Configuration::kShareAppKey)));
    client.connectPlatform(SocialPlatform::WeChatSession, config.string(QString::fromLatin1(Configuration::kWeChatAppId)));
    client.connectPlatform(SocialPlatform::WeChatTimeline, config.string(QString::fromLatin1(Configuration::kWeChatAppId)));
    client.connectPlatform(SocialPlatform::QQ, config.string(QString::fromLatin1(Configuration::kQQAppId)));
    client.connectPlatform(SocialPlatform::Mail, QString());
    client.connectPlatform(SocialPlatform::SMS, QString());
}

} // namespace

void installData()
{
    LoginViewController::registerNib();
    UserInfoViewController::registerNib();
    connectSharingPlatforms();
    HelpViewController::setQQChat([] { ShareHelper::instance().sendToQQWPA(); });
    // Content requests that act as the user send the session's id.
    RequestHelper::shareRequestHelper().setSessionIdSource([] { return SessionManager::sharedSession().sessionId(); });
    // On failure the completion gets a null JSON value instead of the answer; an empty completion
    // is not called.
    AppServices::setInitRequest([](AppServices::InitCompletion complete) {
        RequestHelper::shareRequestHelper().requestSystemInit(
            [complete = std::move(complete)](bool ok, const RequestAnswer& answer) {
                if (complete)
                    complete(ok, ok ? answer.value() : QJsonValue());
            });
    });
    BrowserServices services;
    services.userId = sessionUserId;
    services.makeLogin = makeLoginScreen;
    services.share = shareFromBrowser;
    BrowserServices::install(std::move(services));
    DrawerServices drawer;
    drawer.userTitle = drawerUserTitle;
    drawer.makeLogin = drawerLogin;
    drawer.makeUserInfo = drawerUserInfo;
    DrawerServices::install(std::move(drawer));
    // Same shape as the init request: the answer's value only on success, otherwise a null JSON
    // value.
    SplashRequestSlot::setRequest([](SplashRequestSlot::Answer answer) {
        RequestHelper::shareRequestHelper().requestSplashImages(
            [answer = std::move(answer)](bool ok, const RequestAnswer& answerOrError) {
                if (answer)
                    answer(ok, ok ? answerOrError.value() : QJsonValue());
            });
    });

    StartupServices startup;
    startup.autoLogin = [] { SessionManager::sharedSession().autoLogin(); };
    startup.logout = [] { SessionManager::sharedSession().logout(); };
    // Built from the push payload the frame passes; the caller owns the helper through the
    // unique_ptr.
    startup.makePushHelper = [](const QJsonObject& launchPush) -> std::unique_ptr<PushHandling> {
        return std::make_unique<PushHelper>(launchPush);
    };
    startup.businessAuth = [](const QString& authId, std::function<void(bool, const QJsonValue&)> done) {
        // Sends an empty first argument with the given authId; success is any answer that is not a
        // failure, and the answer's value is passed either way.
        RequestHelper::shareRequestHelper().authWithCode(
            QString(), authId, [done = std::move(done)](const RequestAnswer& answer) {
                if (done)
                    done(!answer.isFailure(), answer.value());
            });
    };
    StartupServices::install(std::move(startup));
}
