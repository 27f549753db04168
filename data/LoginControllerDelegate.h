#pragma once

// What the login screen tells the screen that opened it. Both answers are optional.
class LoginControllerDelegate {
public:
    virtual ~LoginControllerDelegate() = default;
    virtual void loginSuccess() {}
    virtual void loginDidCancel() {}
};

// A login screen takes the screen to answer to.
class LoginController {
public:
    virtual ~LoginController() = default;
    virtual void setLoginDelegate(LoginControllerDelegate* delegate) = 0;
};
