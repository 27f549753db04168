#pragma once

// What the login screen tells the screen that opened it. Both answers are optional.
class LoginControllerDelegate {
public:
    virtual ~LoginControllerDelegate() = default;
    virtual void loginSuccess() {}
    virtual void loginDidCancel() {}
    // Whether the answers above are the delegate's own; without one the screen falls back.
    [[nodiscard]] virtual bool answersLoginSuccess() const { return true; }
    [[nodiscard]] virtual bool answersLoginDidCancel() const { return true; }
};

// A login screen takes the screen to answer to.
class LoginController {
public:
    virtual ~LoginController() = default;
    virtual void setLoginDelegate(LoginControllerDelegate* delegate) = 0;
};
