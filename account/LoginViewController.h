#pragma once

#include "data/RequestAnswer.h"
#include "data/records/TokenModel.h"
#include "account/LoginControllerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <optional>

struct Notification;

// The screen on which a person logs in to an account of the content server or creates one:
// user name and password with "登录" and "注册" (registering needs the agreement ticked), and
// the Sina Weibo, WeChat and QQ logins, whose token is bound on the server. Every successful
// answer goes to the login session; then the delegate hears `loginSuccess`, or, without one
// that answers, "LoginNotification" is posted (own accounts only) and the home comes back into
// the drawer's centre. Sends login, register and binding requests; stores nothing itself.
// Registered under the layout name "LoginViewController".
class LoginViewController final : public ViewController, public LoginController, private TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "LoginViewController";
    static constexpr auto kLoginNotification = "LoginNotification";
    // The least number of characters of a password.
    static constexpr int kMinimumPasswordLength = 5;

    explicit LoginViewController(QObject* parent = nullptr);
    ~LoginViewController() override;

    static void registerNib();

    void setLoginDelegate(LoginControllerDelegate* delegate) override { m_delegate = delegate; }
    [[nodiscard]] LoginControllerDelegate* delegate() const { return m_delegate; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    [[nodiscard]] bool checkForm();
    void login();
    void regist();
    void authLogin(const TokenModel& token);
    void sinaAuthLogin();
    void weixinAuthLogin();
    void tencentAuthLogin();
    void getQQUserInfo();
    void back();
    void showUserAgreement();
    void hideKeyboard();
    void toggleCheckbox();
    void showHomeViewController();
    void keyboardDidShow(const Notification& notification);
    void keyboardDidHide();

    // Outlets the tests read.
    [[nodiscard]] Button* backButton() const { return m_backButton; }
    [[nodiscard]] TextField* usernameField() const { return m_usernameField; }
    [[nodiscard]] TextField* passwordField() const { return m_passwordField; }
    [[nodiscard]] Button* loginButton() const { return m_loginButton; }
    [[nodiscard]] Button* registButton() const { return m_registButton; }
    [[nodiscard]] Button* checkBtn() const { return m_checkBtn; }
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }
    [[nodiscard]] const std::optional<TokenModel>& token() const { return m_token; }

private:
    void buildTopBar(View* root);
    void buildForm(View* content);
    void buildSocialLogins(View* content);
    void finishOwnAccount();
    void finishSocial();
    void handleSocialUser(bool ok, int platform, const QVariantMap& raw, const QString& uid, const QString& token,
                          const QDateTime& expiry, const QString& error);

    bool textFieldShouldReturn(TextField* field) override;
    void textFieldDidBeginEditing(TextField* field) override;
    void textFieldDidEndEditing(TextField* field) override;

    LoginControllerDelegate* m_delegate = nullptr;
    std::optional<TokenModel> m_token;
    QPointer<TextField> m_activeField;
    bool m_qqLoginMade = false;
    QPointer<ScrollView> m_scrollView;
    QPointer<TextField> m_usernameField;
    QPointer<TextField> m_passwordField;
    QPointer<Label> m_phoneLabel;
    QPointer<Label> m_passwordLabel;
    QPointer<Button> m_loginButton;
    QPointer<Button> m_registButton;
    QPointer<Button> m_backButton;
    QPointer<Button> m_checkBtn;
    QPointer<Button> m_agreementLabel;
    QPointer<ImageView> m_topBarView;
    QPointer<Label> m_titleLabel;
};
