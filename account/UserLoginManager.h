#pragma once

#include "account/LoginControllerDelegate.h"

#include <QPointer>

#include <functional>

class ViewController;

// Runs a screen's work that needs a logged-in user: at once when a user is stored, otherwise
// after the login screen ("LoginViewController" in the nib registry) ended. Main thread only.
class UserLoginManager final : public LoginControllerDelegate {
public:
    // 0: a user is logged in (already, or just now); 2: the user left the login screen.
    using LoginCompleteBlock = std::function<void(int status)>;
    static constexpr int kLoggedIn = 0;
    static constexpr int kCancelled = 2;
    static constexpr auto kLoginNib = "LoginViewController";

    [[nodiscard]] static UserLoginManager& getInstance();

    // The login screen registered under kLoginNib, else the placeholder; no delegate.
    [[nodiscard]] static ViewController* makeLoginScreen();
    // The login screen answering to the two handlers (either may be empty).
    [[nodiscard]] static ViewController* makeLoginScreen(std::function<void()> onSuccess, std::function<void()> onCancel);

    // A user is archived under "UserKey" and its uid is not 0.
    [[nodiscard]] bool isUserLogin() const;
    // Presents the login screen on the given screen (or makes it the window's root without
    // one) unless a user is stored; the completion gets 0 or 2.
    void userLoginWithViewController(ViewController* controller, LoginCompleteBlock loginCompleteBlock);

    void loginSuccess() override;
    void loginDidCancel() override;

    [[nodiscard]] LoginCompleteBlock loginCompleteBlock() const { return m_loginCompleteBlock; }
    void setLoginCompleteBlock(LoginCompleteBlock block) { m_loginCompleteBlock = std::move(block); }

    UserLoginManager(const UserLoginManager&) = delete;
    UserLoginManager& operator=(const UserLoginManager&) = delete;

private:
    UserLoginManager() = default;
    void finish(int status);

    QPointer<ViewController> m_tagViewController;
    LoginCompleteBlock m_loginCompleteBlock;
};
