#pragma once

#include "account/LoginControllerDelegate.h"

#include <QObject>

#include <functional>

// Answers a login screen with two handlers; lives as long as the screen it is a child of.
class LoginHandlers final : public QObject, public LoginControllerDelegate {
    Q_OBJECT

public:
    LoginHandlers(std::function<void()> onSuccess, std::function<void()> onCancel, QObject* parent);

    void loginSuccess() override;
    void loginDidCancel() override;

private:
    std::function<void()> m_onSuccess;
    std::function<void()> m_onCancel;
};
