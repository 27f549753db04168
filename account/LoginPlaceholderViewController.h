#pragma once

#include "account/LoginControllerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// Stands in for the login screen until it is registered: a short text and a way back, which
// reports a cancelled login.
class LoginPlaceholderViewController final : public ViewController, public LoginController {
    Q_OBJECT

public:
    explicit LoginPlaceholderViewController(QObject* parent = nullptr);

    void setLoginDelegate(LoginControllerDelegate* delegate) override { m_delegate = delegate; }
    [[nodiscard]] Button* cancelButton() const { return m_cancel; }

protected:
    void viewDidLoad() override;

private:
    LoginControllerDelegate* m_delegate = nullptr;
    QPointer<Button> m_cancel;
};
