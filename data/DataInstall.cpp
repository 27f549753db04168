/*
 * Wires the content data library into the app's service slots: the session id source for requests,
 * the init and splash requests, the browser's user id and login screen, and the start-up actions
 * (auto-login, logout, push helper, business auth). Each slot gets a lambda that reaches the
 * shared RequestHelper or SessionManager only when it is called, so installData itself just
 * registers. The request adapters turn a RequestAnswer into the (ok, value) pair the slots expect,
 * with a null value in place of the answer on failure.
 */
#include "data/DataInstall.h"

#include "app/AppServices.h"
#include "app/BrowserServices.h"
#include "app/SplashRequestSlot.h"
#include "app/StartupServices.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "data/LoginHandlers.h"
#include "data/LoginPlaceholderViewController.h"
#include "data/PushHelper.h"
#include "data/SessionManager.h"
#include "data/UserLoginManager.h"
#include "data/records/UserModel.h"
#include "platform/ui/NibRegistry.h"

namespace {

// The logged-in user's auth id, or a null QString when there is no login or no user record.
QString sessionUserId()
{
    const SessionManager& session = SessionManager::sharedSession();
    if (session.isLogin() && session.user())
        return session.user()->authId;
    return QString();
}

ViewController* makeLoginScreen(std::function<void()> onSuccess, std::function<void()> onCancel)
{
    ViewController* login =
        NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(UserLoginManager::kLoginNib));
    // A login nib that yields no controller falls back to the placeholder screen, so the caller
    // gets a non-null screen.
    if (!login)
        login = new LoginPlaceholderViewController;
    // Only a screen that is a LoginController gets the callbacks; for any other screen, onSuccess
    // and onCancel are dropped.
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(new LoginHandlers(std::move(onSuccess), std::move(onCancel), login));
    return login;
}

} // namespace

void installData()
{
    // Content requests that act as the user send the session's id.
    RequestHelper::shareRequestHelper().setSessionIdSource([] { return SessionManager::sharedSession().sessionId(); });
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
    BrowserServices::install(std::move(services));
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
    startup.makePushHelper = [](const QJsonObject& launchPush) -> std::unique_ptr<PushHandling> {
        return std::make_unique<PushHelper>(launchPush);
    };
    // Business auth is the auth request with an empty code; done gets success and the answer's
    // value, which is null on failure.
    startup.businessAuth = [](const QString& authId, std::function<void(bool, const QJsonValue&)> done) {
        RequestHelper::shareRequestHelper().authWithCode(
            QString(), authId, [done = std::move(done)](const RequestAnswer& answer) {
                if (done)
                    done(!answer.isFailure(), answer.value());
            });
    };
    StartupServices::install(std::move(startup));
}
