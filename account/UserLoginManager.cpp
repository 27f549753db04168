/*
 * Gates work behind a login through one shared instance. userLoginWithViewController stores the
 * completion and the calling screen, then either calls the completion with kLoggedIn at once, when
 * an archived user has a non-zero uid, or shows a login screen whose delegate is this instance.
 * loginSuccess and loginDidCancel go through finish with kLoggedIn or kCancelled. A second call
 * replaces the stored completion and screen of the first.
 */
#include "account/UserLoginManager.h"

#include "helpers/Utils.h"
#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "account/LoginHandlers.h"
#include "account/LoginPlaceholderViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

UserLoginManager& UserLoginManager::getInstance()
{
    static UserLoginManager manager;
    return manager;
}

ViewController* UserLoginManager::makeLoginScreen()
{
    ViewController* login = NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(kLoginNib));
    // A nib that yields no ViewController falls back to the placeholder, so callers never get null
    // here.
    if (!login)
        login = new LoginPlaceholderViewController;
    return login;
}

ViewController* UserLoginManager::makeLoginScreen(std::function<void()> onSuccess, std::function<void()> onCancel)
{
    ViewController* login = makeLoginScreen();
    // Only a LoginController can take the handlers; any other screen is returned without them.
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(new LoginHandlers(std::move(onSuccess), std::move(onCancel), login));
    return login;
}

bool UserLoginManager::isUserLogin() const
{
    const auto user = UserModel::initWithCoder(Utils::fetchArchiverDataForKey(QString::fromLatin1(SessionManager::kUserKey)));
    return user && user->uid != 0;
}

void UserLoginManager::userLoginWithViewController(ViewController* controller, LoginCompleteBlock loginCompleteBlock)
{
    m_loginCompleteBlock = std::move(loginCompleteBlock);
    // Held as a QPointer: once the screen is destroyed it reads null, and finish calls the
    // completion directly.
    m_tagViewController = controller;
    if (isUserLogin()) {
        if (m_loginCompleteBlock)
            m_loginCompleteBlock(kLoggedIn);
        return;
    }
    ViewController* login = makeLoginScreen();
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(this);
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    if (controller) {
        controller->presentViewController(navigation, true);
    } else if (Window* window = Application::shared().keyWindow()) {
        window->setRootViewController(navigation);
    } else {
        // With neither a screen nor a key window nothing is shown and the completion is not
        // called.
        ViewController::releaseLater(navigation);
    }
}

void UserLoginManager::finish(int status)
{
    const auto complete = [this, status] {
        if (m_loginCompleteBlock)
            m_loginCompleteBlock(status);
    };
    // When the remembered screen still presents something, the completion runs only after that
    // dismissal ends.
    if (m_tagViewController && m_tagViewController->presentedViewController()) {
        m_tagViewController->dismissViewController(true, complete);
        return;
    }
    complete();
}

void UserLoginManager::loginSuccess()
{
    finish(kLoggedIn);
}

void UserLoginManager::loginDidCancel()
{
    finish(kCancelled);
}
