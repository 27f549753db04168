/*
 * Builds the login screen in code and runs its ways in: a username and password login, a
 * registration gated by the agreement checkbox, and Sina Weibo, WeChat or QQ authorisation that is
 * then bound to an account by the server. Each server answer goes through accountIn, and only an
 * answer that carries a session is saved to the session manager. Success and cancellation go to
 * the login delegate when it answers them. Otherwise success returns to the home centre of the
 * side drawer, and back toggles the drawer or dismisses the screen. Keyboard notifications are
 * observed only while the screen is visible, to keep the form above the keyboard.
 */
#include "account/LoginViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/HomeCenter.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "data/records/JsonLenient.h"
#include "account/AccountLog.h"
#include "account/ShareHelper.h"
#include "account/UserAgreementViewController.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/QQClient.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace {

// viewDidLoad swaps the cross for the arrow when a delegate was set.
constexpr auto kBackArrow = "btn_back_arrow";
constexpr auto kBackCross = "icon_back_white";
constexpr auto kCheckbox = "btn_checkbox";
constexpr auto kCheckboxSelected = "btn_checkbox_selected";
constexpr auto kQQButton = "btn_login_qq";
constexpr auto kWeiboButton = "btn_login_weibo";
constexpr auto kWeChatButton = "btn_login_wechat";
// The only permission asked of QQ.
constexpr auto kQQPermission = "get_simple_userinfo";

// viewDidLoad turns this into a white top bar with alpha int(255 × 0.1) = 25.
constexpr qreal kTopBarAlpha = 0.1;
constexpr qreal kSide = 24;
constexpr qreal kRowHeight = 44;
constexpr qreal kFormTop = 36;
constexpr qreal kRowGap = 12;
constexpr qreal kButtonHeight = 44;
constexpr qreal kButtonRadius = 22;
constexpr qreal kCheckSize = 22;
constexpr qreal kSocialSize = 48;
constexpr qreal kLabelPadding = 16;
// Length of the animation that removes the keyboard inset.
constexpr double kKeyboardHideSeconds = 0.3;
const QColor kAccent(240, 150, 38);
const QColor kFieldLine(255, 255, 255, 90);
// Said when the server's answer cannot be used: nothing, a list, or an account without its session.
constexpr auto kNoUsableAnswer = "网络不给力，请稍后再试";

// A log-in, registration or binding answer that names the account it opened: without its
// session ("cookie_auth") nobody would be logged in.
bool namesAnAccount(const QJsonObject& answer)
{
    return !JsonLenient::textValue(answer.value(QStringLiteral("cookie_auth"))).isEmpty();
}

// Reads a log-in, registration or binding answer: the account when it opened one. Otherwise
// the user is told why not (the server's refusal in its own words, its text, or that nothing
// usable came) and nothing is given; `beforeWarning` runs before a warning (not before the
// refusal, which replaces whatever the overlay shows).
std::optional<QJsonObject> accountIn(const RequestAnswer& answer, const std::function<void()>& beforeWarning)
{
    // Runs the caller's step first, so a loading view can be hidden before the warning shows.
    const auto warn = [&beforeWarning](const QString& text) {
        if (beforeWarning)
            beforeWarning();
        HudView::showWaring(text);
    };
    // A plain-text answer is shown to the user as it stands, as the reason for the failure.
    if (answer.isText()) {
        warn(answer.text());
        return std::nullopt;
    }
    if (!answer.isDictionary()) {
        warn(localizedString(kNoUsableAnswer));
        return std::nullopt;
    }
    // The "code" field is read through a QVariant, so numbers and numeric strings both work. For
    // example, "3" gives 3 and the request counts as refused. A missing "code" gives an invalid
    // variant, which reads as 0, so the answer goes on to the session check.
    const QJsonObject object = answer.dictionary();
    // A refused request carries a non-zero "code"; it must not become a user.
    if (object.value(QStringLiteral("code")).toVariant().toLongLong() != 0) {
        HudView::showErrorMessage(object.value(QStringLiteral("error")).toString());
        return std::nullopt;
    }
    if (!namesAnAccount(object)) {
        warn(localizedString(kNoUsableAnswer));
        return std::nullopt;
    }
    return object;
}

// Whole seconds from now to the expiry date (none: 0).
quint64 secondsUntil(const QDateTime& expiry)
{
    if (!expiry.isValid())
        return 0;
    // Example: an expiry 90 seconds ahead gives 90. An expiry already past gives a negative
    // difference, which is clamped to 0.
    const qint64 seconds = Clock::seam().get()->currentDateTime().secsTo(expiry);
    return seconds > 0 ? quint64(seconds) : 0;
}

// Adds the field to the parent with a 1-point translucent line along its bottom edge. Only the
// field is returned, so the line's frame never follows later changes to the field's frame.
TextField* makeField(View* parent, const QRectF& frame, const QString& name)
{
    auto* field = new TextField(frame);
    field->setName(name);
    field->setTextColor(Qt::white);
    parent->addSubview(field);
    auto* line = new View(QRectF(frame.left(), frame.bottom(), frame.width(), 1));
    line->setBackgroundColor(kFieldLine);
    parent->addSubview(line);
    return field;
}

// The outlined style gets a white 1-point border. The filled style replaces the white title with a
// darker colour over the orange fill.
Button* makeRoundButton(View* parent, const QRectF& frame, const QString& title, const QString& name, bool filled)
{
    auto* button = new Button(frame);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setCornerRadius(kButtonRadius);
    if (filled) {
        // White on the orange was 2.3 : 1; the dark title reads at about 7 : 1.
        button->setTitleColor(SystemColors::titleOnBrightFill());
        button->setBackgroundColor(kAccent);
    } else {
        button->setBorderWidth(1);
        button->setBorderColor(Qt::white);
    }
    parent->addSubview(button);
    return button;
}

} // namespace

LoginViewController::LoginViewController(QObject* parent)
    : ViewController(parent)
{
}

LoginViewController::~LoginViewController() = default;

// The builder makes a fresh controller each time the layout is loaded by this name.
void LoginViewController::registerNib()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(kLayoutName),
                                        NibRegistry::Builder([] { return QList<QObject*>{new LoginViewController}; }));
}

// The root view is sized to the screen. The scroll view starts below the top bar, so only the form
// scrolls.
void LoginViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QStringLiteral("loginView"));
    setView(root);
    m_scrollView = new ScrollView(QRectF(0, ScreenMetrics::kTopBarHeight, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
    m_scrollView->setName(QStringLiteral("scrollView"));
    m_scrollView->setAlwaysBounceVertical(true);
    root->addSubview(m_scrollView);
    // The top bar is added after the scroll view, so it draws above it. buildForm must run before
    // buildSocialLogins, which places its row below the login button.
    buildTopBar(root);
    buildForm(m_scrollView);
    buildSocialLogins(m_scrollView);
}

void LoginViewController::buildTopBar(View* root)
{
    const qreal width = root->bounds().width();
    m_topBarView = new ImageView(QRectF(0, 0, width, ScreenMetrics::kTopBarHeight));
    m_topBarView->setName(QStringLiteral("topBarView"));
    root->addSubview(m_topBarView);
    // The title sits below the status bar, within the navigation bar's height.
    m_titleLabel = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, width, ScreenMetrics::kNavigationBarHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(localizedString("用户登录"));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(19);
    m_titleLabel->setFont(titleFont);
    root->addSubview(m_titleLabel);
    const qreal side = ScreenMetrics::barButtonSide();
    m_backButton = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackCross)));
    m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    root->addSubview(m_backButton);
}

// Worked layout: the username row is at y 36 and the password row at 36 + 44 + 12 = 92. The
// checkbox goes at 92 + 44 + 24 = 160 and the buttons at 160 + 22 + 24 = 206.
void LoginViewController::buildForm(View* content)
{
    const qreal width = content->bounds().width();
    const qreal fieldWidth = width - 2 * kSide;
    qreal y = kFormTop;
    m_phoneLabel = new Label(QRectF(kSide, y, 80, kRowHeight));
    m_phoneLabel->setName(QStringLiteral("phoneLabel"));
    m_phoneLabel->setText(localizedString("用户名"));
    m_phoneLabel->setTextColor(Qt::white);
    content->addSubview(m_phoneLabel);
    m_usernameField = makeField(content, QRectF(kSide, y, fieldWidth, kRowHeight), QStringLiteral("usernameField"));
    m_usernameField->setPlaceholder(localizedString("3-15个字符"));
    y += kRowHeight + kRowGap;
    m_passwordLabel = new Label(QRectF(kSide, y, 80, kRowHeight));
    m_passwordLabel->setName(QStringLiteral("passwordLabel"));
    m_passwordLabel->setText(localizedString("密码"));
    m_passwordLabel->setTextColor(Qt::white);
    content->addSubview(m_passwordLabel);
    m_passwordField = makeField(content, QRectF(kSide, y, fieldWidth, kRowHeight), QStringLiteral("passwordField"));
    m_passwordField->setSecureTextEntry(true);
    m_passwordField->setPlaceholder(localizedString("至少5个字符"));
    // Captions sit over the fields; the typed text starts past the wider one.
    m_phoneLabel->raise();
    m_passwordLabel->raise();
    // Makes this screen the fields' delegate, so the begin, end and return callbacks below track
    // the active field and the return key.
    m_usernameField->setDelegate(this);
    m_passwordField->setDelegate(this);
    y += kRowHeight + kRowGap * 2;

    m_checkBtn = new Button(QRectF(kSide, y, kCheckSize, kCheckSize));
    m_checkBtn->setName(QStringLiteral("checkBtn"));
    m_checkBtn->setImage(ImageView::imageNamed(QString::fromLatin1(kCheckbox)));
    m_checkBtn->setImage(ImageView::imageNamed(QString::fromLatin1(kCheckboxSelected)), ControlState::Selected);
    // The checkbox starts ticked, so registration is allowed until the user unticks it.
    m_checkBtn->setSelected(true);
    m_checkBtn->addTarget(ControlEvent::TouchUpInside, [this](Control*) { toggleCheckbox(); });
    content->addSubview(m_checkBtn);
    // The agreement button is 6 higher and 12 taller than the checkbox. For a checkbox at 160–182
    // the button spans 154–188, so both are centred on 171.
    m_agreementLabel = new Button(QRectF(kSide + kCheckSize + 8, y - 6, fieldWidth - kCheckSize - 8, kCheckSize + 12));
    m_agreementLabel->setName(QStringLiteral("agreementLabel"));
    m_agreementLabel->setTitle(localizedString("我已阅读并同意《用户注册协议》"));
    m_agreementLabel->setContentHorizontalAlignment(Qt::AlignLeft);
    m_agreementLabel->addTarget(ControlEvent::TouchUpInside, [this](Control*) { showUserAgreement(); });
    content->addSubview(m_agreementLabel);
    y += kCheckSize + kRowGap * 2;

    // Two buttons with a 12 gap between them fill the field width. For a 320-wide view the field
    // width is 272, so each half is 130: register starts at 24 and login at 166, ending at 296.
    const qreal half = (fieldWidth - kRowGap) / 2;
    m_registButton = makeRoundButton(content, QRectF(kSide, y, half, kButtonHeight), localizedString("注册"),
                                     QStringLiteral("registButton"), false);
    m_registButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { regist(); });
    m_loginButton = makeRoundButton(content, QRectF(kSide + half + kRowGap, y, half, kButtonHeight), localizedString("登录"),
                                    QStringLiteral("loginButton"), true);
    m_loginButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { login(); });
}

void LoginViewController::buildSocialLogins(View* content)
{
    const qreal width = content->bounds().width();
    // The row is placed from the login button's frame, so that button must already exist.
    const qreal top = m_loginButton->frame().bottom() + 64;
    auto* caption = new Label(QRectF(0, top, width, 20));
    caption->setName(QStringLiteral("thirdPartyLogin"));
    caption->setText(localizedString("使用第三方账号登录"));
    caption->setTextColor(QColor(255, 255, 255, 200));
    caption->setTextAlignment(Qt::AlignCenter);
    content->addSubview(caption);
    const struct {
        const char* picture;
        const char* name;
        void (LoginViewController::*action)();
    } buttons[] = {{kQQButton, "qqLoginBtn", &LoginViewController::tencentAuthLogin},
                   {kWeiboButton, "weiboLoginBtn", &LoginViewController::sinaAuthLogin},
                   {kWeChatButton, "wechatLoginBtn", &LoginViewController::weixinAuthLogin}};
    // The three icons get equal gaps, with gaps at both outer edges too. For a width of 320 the
    // gap is (320 − 144) / 4 = 44, so the icons start at 44, 136 and 228.
    const qreal gap = (width - 3 * kSocialSize) / 4;
    qreal x = gap;
    for (const auto& entry : buttons) {
        auto* button = new Button(QRectF(x, top + 36, kSocialSize, kSocialSize));
        button->setName(QString::fromLatin1(entry.name));
        button->setImage(ImageView::imageNamed(QString::fromLatin1(entry.picture)));
        const auto action = entry.action;
        // The member-function pointer is copied into the lambda, so each button calls its own
        // login path on this screen.
        button->addTarget(ControlEvent::TouchUpInside, [this, action](Control*) { (this->*action)(); });
        content->addSubview(button);
        x += kSocialSize + gap;
    }
    // The scrollable height ends 40 below the row of icons.
    m_scrollView->setContentSize(QSizeF(width, top + 36 + kSocialSize + 40));
}

void LoginViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(40, 44, 60));
    // The patterned background is added only if the image loads. Inserted at index 0, it lies
    // behind every other view.
    const QPixmap pattern = ImageView::imageNamed(QString::fromLatin1(ScreenMetrics::kBackdropImage));
    if (!pattern.isNull()) {
        auto* background = new ImageView(view()->bounds());
        background->setName(QStringLiteral("background"));
        background->setImage(pattern);
        background->setContentMode(ContentMode::ScaleAspectFill);
        view()->insertSubview(background, 0);
    }
    m_topBarView->setBackgroundColor(QColor(255, 255, 255, int(255 * kTopBarAlpha)));
    m_titleLabel->setTextColor(Qt::white);
    m_agreementLabel->setTitleColor(Qt::white);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);

    // The fields were made full width under their captions. Moving each field's left edge by the
    // wider caption's text width plus 16 makes the typed text start after both captions.
    const QFontMetricsF phoneMetrics(m_phoneLabel->font());
    const QFontMetricsF passwordMetrics(m_passwordLabel->font());
    const qreal padding = qMax(phoneMetrics.horizontalAdvance(m_phoneLabel->text()),
                               passwordMetrics.horizontalAdvance(m_passwordLabel->text()))
                          + kLabelPadding;
    for (TextField* field : {m_usernameField.data(), m_passwordField.data()}) {
        QRectF frame = field->frame();
        frame.setLeft(frame.left() + padding);
        field->setFrame(frame);
    }
    m_scrollView->setContentInset(EdgeInsets{});
    // The arrow replaces the cross only if a delegate was set before the view loaded.
    if (m_delegate)
        m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackArrow)));
}

void LoginViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Sets the light status bar again on each appearance, since the agreement page and Sina Weibo
    // authorisation switch it to the default style.
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);
    Application::shared().setStatusBarHidden(false);
}

void LoginViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first keeps repeated appearances from registering this screen twice for the same
    // notification.
    center.removeObserver(this);
    center.addObserver(this, QString::fromLatin1(KeyboardNotifications::kDidShow),
                       [this](const Notification& n) { keyboardDidShow(n); });
    center.addObserver(this, QString::fromLatin1(KeyboardNotifications::kDidHide),
                       [this](const Notification&) { keyboardDidHide(); });
}

void LoginViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Only the first failing rule is shown, checked in order: empty name, name length, empty password,
// password length.
bool LoginViewController::checkForm()
{
    const QString name = m_usernameField->text();
    const QString password = m_passwordField->text();
    QString problem;
    if (name.isEmpty())
        problem = localizedString("请输入用户名！");
    else if (name.size() < 3 || name.size() > 15)
        problem = localizedString("用户名长度必须为3－15");
    else if (password.isEmpty())
        problem = localizedString("请输入密码！");
    else if (password.size() < kMinimumPasswordLength)
        problem = localizedString("密码长度必须大于5");
    if (problem.isEmpty())
        return true;
    HudView::showWaring(problem);
    return false;
}

void LoginViewController::login()
{
    if (!checkForm())
        return;
    hideKeyboard();
    HudView::sharedHud().showLoadingView(localizedString("正在登录"), view());
    // The password is captured when the request is sent, so the one saved with the session is the
    // one that was sent, even if the field changes meanwhile.
    const QString password = m_passwordField->text();
    QPointer<LoginViewController> self(this);
    RequestHelper::shareRequestHelper().userLogin(
        m_usernameField->text(), password, [self, password](const RequestAnswer& answer) {
            if (!self)
                return;
            // The loading view is hidden only on the warning paths. The refusal and success paths
            // show their own messages through HudView.
            const auto account = accountIn(answer, [self] { HudView::sharedHud().hideLoadingViewInView(self->view()); });
            if (!account)
                return;
            // A password login saves the account with no social token.
            SessionManager::sharedSession().saveLoginInfo(*account, password, std::nullopt);
            HudView::showSuccessMessage(localizedString("登录成功"));
            self->finishOwnAccount();
        });
}

void LoginViewController::regist()
{
    hideKeyboard();
    // The agreement check comes before the form check, so an unticked box is reported even when
    // the form is also incomplete.
    if (!m_checkBtn->isSelected()) {
        HudView::showWaring(localizedString("必须同意用户注册协议才能注册使用！"));
        return;
    }
    if (!checkForm())
        return;
    HudView::sharedHud().showLoadingView(localizedString("请稍候"), view());
    const QString password = m_passwordField->text();
    QPointer<LoginViewController> self(this);
    RequestHelper::shareRequestHelper().userRegist(
        m_usernameField->text(), password, [self, password](const RequestAnswer& answer) {
            if (!self)
                return;
            // Here the loading view is hidden before the answer is read, so accountIn needs no
            // step of its own.
            HudView::sharedHud().hideLoadingViewInView(self->view());
            const auto account = accountIn(answer, {});
            if (!account)
                return;
            // m_token holds the token that authLogin last stored, if any, and is saved with the
            // new account.
            SessionManager::sharedSession().saveLoginInfo(*account, password, self->m_token);
            self->finishOwnAccount();
        });
}

// Unlike finishSocial, a login made without a delegate answer also posts the login notification
// before going home.
void LoginViewController::finishOwnAccount()
{
    if (m_delegate && m_delegate->answersLoginSuccess()) {
        m_delegate->loginSuccess();
        return;
    }
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kLoginNotification));
    showHomeViewController();
}

void LoginViewController::finishSocial()
{
    if (m_delegate && m_delegate->answersLoginSuccess()) {
        m_delegate->loginSuccess();
        return;
    }
    showHomeViewController();
}

// The token is kept on the screen, so a later registration saves it with the new account.
void LoginViewController::authLogin(const TokenModel& token)
{
    m_token = token;
    HudView::sharedHud().showLoadingView(localizedString("正在登录"), view());
    QPointer<LoginViewController> self(this);
    RequestHelper::shareRequestHelper().bindUserWithToken(token, [self, token](const RequestAnswer& answer) {
        if (!self)
            return;
        HudView::sharedHud().hideLoadingViewInView(self->view());
        const auto account = accountIn(answer, {});
        if (!account)
            return;
        // Accounts bound through a social platform are saved without a password.
        SessionManager::sharedSession().saveLoginInfo(*account, QLatin1String(""), token);
        self->finishSocial();
    });
}

void LoginViewController::handleSocialUser(bool ok, int platform, const QVariantMap& raw, const QString& uid,
                                           const QString& token, const QDateTime& expiry, const QString& error)
{
    // Only the WeChat chat platform counts as WeChat. Every other platform number is handled as
    // Sina Weibo.
    const bool weChat = platform == int(SocialPlatform::WeChatSession);
    if (!ok) {
        // Sina Weibo failures stay silent; WeChat tells why.
        if (weChat)
            HudView::showWaring(error);
        else
            qCInfo(lcAccount) << "Sina Weibo authorisation failed";
        return;
    }
    TokenModel model;
    model.uid = uid;
    model.token = token;
    // Stored as seconds remaining from now, not as a date.
    model.expires = secondsUntil(expiry);
    model.weiboType = weChat ? TokenModel::WeChat : TokenModel::SinaWeibo;
    // Each platform names its fields differently: "nickname" and "headimgurl" for WeChat, "name"
    // and "avatar_large" for Sina Weibo.
    model.username = raw.value(weChat ? QStringLiteral("nickname") : QStringLiteral("name")).toString();
    model.icon = raw.value(weChat ? QStringLiteral("headimgurl") : QStringLiteral("avatar_large")).toString();
    authLogin(model);
}

void LoginViewController::sinaAuthLogin()
{
    hideKeyboard();
    QPointer<LoginViewController> self(this);
    // The authorisation answer can come after this screen is gone. The QPointer turns null then,
    // and the answer is dropped.
    ShareHelper::instance().auth(SocialPlatform::SinaWeibo, [self](bool ok, const SocialUser& user, const SocialError& error) {
        if (self)
            self->handleSocialUser(ok, int(SocialPlatform::SinaWeibo), user.rawData, user.credential.uid,
                                   user.credential.token, user.credential.expired, error.description);
    });
    // The status bar switches to the default style as soon as authorisation starts. viewWillAppear
    // sets it back to light.
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
}

void LoginViewController::weixinAuthLogin()
{
    hideKeyboard();
    QPointer<LoginViewController> self(this);
    ShareHelper::instance().auth(SocialPlatform::WeChatSession,
                                 [self](bool ok, const SocialUser& user, const SocialError& error) {
                                     if (self)
                                         self->handleSocialUser(ok, int(SocialPlatform::WeChatSession), user.rawData,
                                                                user.credential.uid, user.credential.token,
                                                                user.credential.expired, error.description);
                                 });
}

void LoginViewController::tencentAuthLogin()
{
    hideKeyboard();
    // Set as soon as QQ authorisation starts, whatever its outcome.
    m_qqLoginMade = true;
    QPointer<LoginViewController> self(this);
    const QString appId = Configuration::instance().string(QString::fromLatin1(Configuration::kQQAppId));
    QQClient::instance().authorize(appId, {QString::fromLatin1(kQQPermission)}, [self](const QQClient::LoginOutcome& outcome) {
        if (!self)
            return;
        switch (outcome.result) {
        case QQClient::LoginResult::LoggedIn:
            // A login reported without an access token ends here, silently.
            if (!outcome.accessToken.isEmpty())
                self->getQQUserInfo();
            break;
        case QQClient::LoginResult::NotLoggedIn:
            // A cancelled QQ login shows no alert. Only a failed one does.
            if (!outcome.cancelled)
                AlertViewCompatibility::instance().showSimpleAlertInViewController(self, QString(), localizedString("QQ登录失败"),
                                                                                   localizedString("确定"), QString(), {});
            break;
        case QQClient::LoginResult::NoNetwork:
            // Without a network the loading view is hidden and nothing else is shown.
            HudView::sharedHud().hideLoadingViewInView(self->view());
            break;
        }
    });
}

void LoginViewController::getQQUserInfo()
{
    HudView::sharedHud().showLoadingView(localizedString("获取用户资料"), view());
    QPointer<LoginViewController> self(this);
    QQClient::instance().getUserInfo([self](const QQClient::UserInfoResponse& response) {
        if (!self)
            return;
        HudView::sharedHud().hideLoadingViewInView(self->view());
        if (response.retCode != 0) {
            AlertViewCompatibility::instance().showSimpleAlertInViewController(self, localizedString("操作失败"), response.errorMessage,
                                                                               localizedString("我知道啦"), QString(), {});
            return;
        }
        // The id, token and expiry come from the QQ client itself. The user-info response supplies
        // only the name and picture.
        const QQClient& qq = QQClient::instance();
        TokenModel model;
        model.uid = qq.openId();
        model.token = qq.accessToken();
        model.expires = secondsUntil(qq.expirationDate());
        model.username = response.jsonResponse.value(QStringLiteral("nickname")).toString();
        model.icon = response.jsonResponse.value(QStringLiteral("figureurl_qq_2")).toString();
        model.weiboType = TokenModel::QQ;
        self->authLogin(model);
    });
}

void LoginViewController::back()
{
    hideKeyboard();
    // Back tries three ways in order: the delegate's cancel answer, then toggling the side
    // drawer's left side, then dismissing whatever presented the navigation controller, or this
    // screen if there is none.
    if (m_delegate && m_delegate->answersLoginDidCancel()) {
        m_delegate->loginDidCancel();
        return;
    }
    if (SideDrawerController* drawer = sideDrawerController()) {
        drawer->toggleLeft(true);
        return;
    }
    ViewController* presented = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
    if (ViewController* presenting = presented->presentingViewController())
        presenting->dismissViewController(true);
}

void LoginViewController::showUserAgreement()
{
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    // The agreement opens only inside a navigation stack, although the status bar style changes
    // either way.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new UserAgreementViewController, true);
}

void LoginViewController::hideKeyboard()
{
    // Only the field recorded by the editing callbacks is told to resign, so with no active field
    // nothing happens.
    if (m_activeField)
        m_activeField->resignFirstResponder();
}

void LoginViewController::toggleCheckbox()
{
    m_checkBtn->setSelected(!m_checkBtn->isSelected());
}

// Swaps in the current home centre only when both the drawer and a home controller exist.
// Otherwise nothing happens.
void LoginViewController::showHomeViewController()
{
    SideDrawerController* drawer = sideDrawerController();
    ViewController* home = HomeCenter::currentCenterViewController();
    if (drawer && home)
        HomeCenter::setCenter(drawer, home);
}

void LoginViewController::keyboardDidShow(const Notification& notification)
{
    // The bottom inset equals the keyboard's height, so the content can scroll up from behind the
    // keyboard.
    const QRectF keyboard = notification.userInfo.value(QString::fromLatin1(KeyboardNotifications::kKeyboardFrameEndKey)).toRectF();
    const qreal height = keyboard.height();
    EdgeInsets insets;
    insets.bottom = height;
    m_scrollView->setContentInset(insets);
    QRectF visible = view()->bounds();
    // The visible area is the view's height minus the keyboard height and the scroll view's top
    // offset.
    visible.setHeight(visible.height() - (height + m_scrollView->frame().top()));
    if (m_activeField && !visible.contains(m_activeField->frame().topLeft())) {
        const QRectF button = m_loginButton->frame();
        // Scrolls so the login button's bottom meets the keyboard's top. For example, with a
        // scroll height of 400, a keyboard of 260 and the button's bottom at 250, the offset is
        // 260 + 250 − 400 = 110.
        m_scrollView->setContentOffset(QPointF(0, height + button.top() + button.height() - m_scrollView->frame().height()), true);
    }
}

void LoginViewController::keyboardDidHide()
{
    // The animation block may run after the screen is gone. The QPointer skips the reset in that
    // case.
    QPointer<ScrollView> scroll = m_scrollView;
    View::animate(kKeyboardHideSeconds, [scroll] {
        if (scroll)
            scroll->setContentInset(EdgeInsets{});
    });
}

bool LoginViewController::textFieldShouldReturn(TextField* field)
{
    // Return on the username moves focus to the password, and return on the password submits the
    // login. Returning false in both cases tells the field not to take its default return
    // behaviour.
    if (field == m_usernameField)
        m_passwordField->becomeFirstResponder();
    else if (field == m_passwordField)
        login();
    return false;
}

void LoginViewController::textFieldDidBeginEditing(TextField* field)
{
    m_activeField = field;
}

void LoginViewController::textFieldDidEndEditing(TextField* field)
{
    // Clears the active field only if it is still the one ending, so a field that has already
    // become active is not lost.
    if (m_activeField == field)
        m_activeField = nullptr;
}
