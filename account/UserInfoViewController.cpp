/*
 * Shows the profile form, loads the user from the server, and lets the user edit and save it.
 * buildNib creates the views and, when the owner is a UserInfoViewController, binds outlets,
 * button targets and text field delegates; loadView prefers a layout registered under kLayoutName
 * and falls back to buildNib. m_editing drives updateUI, which refills every field from m_user, so
 * typed text reaches m_user only through saveChangeOnTextField. Fetched and locally accepted
 * values go to the session's user through storeUser, and they are archived after a fetch or a
 * confirmed save while auto-login is on. Each network callback holds a QPointer and returns if the
 * controller is gone.
 */
#include "account/UserInfoViewController.h"

#include "helpers/Utils.h"
#include "kit/HomeCenter.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestHelper.h"
#include "data/SessionManager.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TextView.h"

#include <QJsonObject>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr auto kBackPicture = "icon_back_white";
constexpr qreal kSide = 20;
constexpr qreal kCaptionWidth = 72;
constexpr qreal kRowHeight = 44;
constexpr qreal kAddressHeight = 88;
constexpr qreal kFormTop = 24;
constexpr qreal kEditButtonWidth = 56;
constexpr qreal kEditButtonHeight = 28;
constexpr qreal kEditButtonRadius = 5;
constexpr qreal kEditBorderAlpha = 0.33;
constexpr qreal kLogoutHeight = 44;
// The spacing above the logout button by screen height.
constexpr qreal kTallScreen = 736;
constexpr qreal kShortScreen = 568;
constexpr qreal kTallSpacing = -60;
constexpr qreal kShortSpacing = 8;
constexpr qreal kMiddleSpacing = -40;
constexpr qreal kLogoutBase = 120;
// Translucent white, alpha 60 of 255, for the row separators.
const QColor kLine(255, 255, 255, 60);
// White text on it keeps 4.5 : 1 (the lighter red of before gave 4.2 : 1).
const QColor kLogoutColour(200, 55, 45);

// Read from user defaults on each call; when it is off, the profile is never archived.
bool autoLoginOn()
{
    return UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(SessionManager::kAutoLoginKey));
}

// The server may send a field as a string or as a number. A number is printed with up to 16
// significant digits, so 13800138000 comes back as "13800138000" and not in exponent form. A
// missing key or any other type gives a null string, which clears the matching user field.
QString text(const QJsonObject& answer, const char* key)
{
    const QJsonValue value = answer.value(QString::fromLatin1(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 16);
    return QString();
}

} // namespace

UserInfoViewController::UserInfoViewController(const UserModel& user, QObject* parent)
    : ViewController(parent)
    , m_user(user)
{
}

UserInfoViewController::~UserInfoViewController() = default;

// Three bands: a height of 736 or more gives -60, 568 or less gives 8, and anything between, such
// as 667, gives -40. The result is added to kLogoutBase below the form.
qreal UserInfoViewController::constraintVSForHeight(qreal height)
{
    if (height >= kTallScreen)
        return kTallSpacing;
    if (height <= kShortScreen)
        return kShortSpacing;
    return kMiddleSpacing;
}

// Lets loadView find this layout by name; the builder receives the owner so it can bind the
// outlets.
void UserInfoViewController::registerNib()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(kLayoutName), NibRegistry::OwnedBuilder(&UserInfoViewController::buildNib));
}

QList<QObject*> UserInfoViewController::buildNib(QObject* owner)
{
    // The owner may be any QObject; when it is not this controller, the views are built but
    // nothing is bound or wired.
    auto* self = qobject_cast<UserInfoViewController*>(owner);
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kLayoutName));
    root->setBackgroundColor(QColor(40, 44, 60));
    auto* background = new ImageView(root->bounds());
    background->setImage(ImageView::imageNamed(QString::fromLatin1(ScreenMetrics::kBackdropImage)));
    background->setContentMode(ContentMode::ScaleAspectFill);
    root->addSubview(background);

    auto* topBar = new ImageView(QRectF(0, 0, screen.width(), ScreenMetrics::kTopBarHeight));
    topBar->setName(QStringLiteral("topBarBgView"));
    topBar->setBackgroundColor(QColor(255, 255, 255, 25));
    root->addSubview(topBar);
    auto* title = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, screen.width(), ScreenMetrics::kNavigationBarHeight));
    title->setText(localizedString("个人资料"));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(19);
    title->setFont(titleFont);
    root->addSubview(title);
    const qreal side = ScreenMetrics::barButtonSide();
    auto* back = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    back->setName(QStringLiteral("backButton"));
    back->setImage(ImageView::imageNamed(QString::fromLatin1(kBackPicture)));
    root->addSubview(back);
    // Right-aligned with a kSide margin and centred in the bar button square: its top is the
    // status bar height plus (side - 28) / 2.
    auto* edit = new Button(QRectF(screen.width() - kSide - kEditButtonWidth,
                                   ScreenMetrics::kStatusBarHeight + (side - kEditButtonHeight) / 2, kEditButtonWidth, kEditButtonHeight));
    edit->setName(QStringLiteral("editButton"));
    edit->setTitle(localizedString("编辑"));
    edit->setTitleColor(Qt::white);
    root->addSubview(edit);

    auto* scroll = new ScrollView(QRectF(0, ScreenMetrics::kTopBarHeight, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
    scroll->setName(QStringLiteral("scrollView"));
    // Bouncing is always on, so the form can be dragged even when it fits the screen.
    scroll->setAlwaysBounceVertical(true);
    root->addSubview(scroll);

    // Fields start after the caption column: on a 375-wide screen a field starts at 92 and is 375
    // - 92 - 20 = 263 wide.
    const qreal fieldLeft = kSide + kCaptionWidth;
    const qreal fieldWidth = screen.width() - fieldLeft - kSide;
    qreal y = kFormTop;
    // Captures y by reference, so it draws at the current row top and leaves it to the caller to
    // advance y. The caption height is capped at one row, so the taller address caption stays at
    // the top of its row, with the separator at the full row height.
    const auto caption = [&](const char* textKey, qreal height) {
        auto* label = new Label(QRectF(kSide, y, kCaptionWidth, qMin(height, kRowHeight)));
        label->setText(localizedString(textKey));
        label->setTextColor(QColor(255, 255, 255, 200));
        scroll->addSubview(label);
        auto* line = new View(QRectF(kSide, y + height, screen.width() - 2 * kSide, 1));
        line->setBackgroundColor(kLine);
        scroll->addSubview(line);
    };
    // Adds a single-line row and moves y down by the row plus its 1-point separator. The four rows
    // therefore start at 24, 69, 114 and 159, and the address at 204.
    const auto field = [&](const char* textKey, const char* name, TextField::KeyboardType keyboard) {
        caption(textKey, kRowHeight);
        auto* f = new TextField(QRectF(fieldLeft, y, fieldWidth, kRowHeight));
        f->setName(QString::fromLatin1(name));
        f->setKeyboardType(keyboard);
        scroll->addSubview(f);
        y += kRowHeight + 1;
        return f;
    };
    TextField* nickname = field("昵称", "nicknameField", TextField::KeyboardType::Default);
    TextField* receiver = field("收件人", "receiverField", TextField::KeyboardType::Default);
    TextField* phone = field("手机号码", "phoneField", TextField::KeyboardType::PhonePad);
    TextField* post = field("邮政编码", "postNumField", TextField::KeyboardType::NumberPad);
    caption("邮寄地址", kAddressHeight);
    // Inset 6 points at the top and bottom inside the 88-point address row.
    auto* address = new TextView(QRectF(fieldLeft, y + 6, fieldWidth, kAddressHeight - 12));
    address->setName(QStringLiteral("addressTextView"));
    scroll->addSubview(address);
    // y is now 293, so the logout button's top is 293 + 120 + spacing, for example 293 + 120 - 40
    // = 373 on a 667-high screen.
    y += kAddressHeight + 1;

    const qreal spacing = constraintVSForHeight(screen.height());
    auto* logout = new Button(QRectF(kSide, y + kLogoutBase + spacing, screen.width() - 2 * kSide, kLogoutHeight));
    logout->setName(QStringLiteral("logoutButton"));
    logout->setTitle(localizedString("退出登录"));
    logout->setTitleColor(Qt::white);
    logout->setBackgroundColor(kLogoutColour);
    logout->setCornerRadius(kLogoutHeight / 2);
    scroll->addSubview(logout);
    // The content height follows the logout button plus a margin, so the scroll range covers the
    // whole form whatever the spacing.
    scroll->setContentSize(QSizeF(screen.width(), logout->frame().bottom() + kSide));

    if (self) {
        self->m_topBarBgView = topBar;
        self->m_editButton = edit;
        self->m_logoutButton = logout;
        self->m_nicknameField = nickname;
        self->m_receiverField = receiver;
        self->m_phoneField = phone;
        self->m_postNumField = post;
        self->m_addressTextView = address;
        self->m_scrollView = scroll;
        self->m_constraintVS = spacing;
        // Targets hold a QPointer, so a tap after the controller is gone does nothing. The address
        // view gets no delegate, so hideKeyboard resigns it separately from m_currentField.
        QPointer<UserInfoViewController> weak(self);
        edit->addTarget(ControlEvent::TouchUpInside, [weak](Control*) { if (weak) weak->editAction(); });
        logout->addTarget(ControlEvent::TouchUpInside, [weak](Control*) { if (weak) weak->logout(); });
        back->addTarget(ControlEvent::TouchUpInside, [weak](Control*) { if (weak) weak->back(); });
        for (TextField* f : {nickname, receiver, phone, post})
            f->setDelegate(self);
    }
    return {root};
}

void UserInfoViewController::loadView()
{
    const QString name = QString::fromLatin1(kLayoutName);
    // A registered layout is used first; buildNib is the fallback when none is registered or the
    // layout yields no View.
    View* root = NibRegistry::instance().contains(name) ? NibRegistry::instance().loadFirst<View>(name, this) : nullptr;
    if (!root)
        root = qobject_cast<View*>(buildNib(this).value(0));
    setView(root);
}

void UserInfoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // One physical pixel in points: on a 3x screen the border is 1/3 point wide, and a scale below
    // 1 counts as 1.
    const qreal pixel = 1.0 / qMax(1.0, AppInfo::instance().screenScale());
    m_editButton->setBorderColor(QColor(255, 255, 255, int(255 * kEditBorderAlpha)));
    m_editButton->setBorderWidth(pixel);
    m_editButton->setCornerRadius(kEditButtonRadius);
    m_constraintVS = constraintVSForHeight(AppInfo::instance().screenSize().height());
    m_editing = false;
    for (TextField* field : {m_nicknameField.data(), m_phoneField.data(), m_receiverField.data(), m_postNumField.data()})
        field->setTextColor(Qt::white);
    m_addressTextView->setTextColor(Qt::white);
    m_addressTextView->setBackgroundColor(Qt::transparent);
    // The inner QPlainTextEdit takes its own style sheet, or its default background and frame
    // would cover the backdrop.
    m_addressTextView->editor()->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; color: white; }"));
    updateUI();
    // Shows the user it was given first, then refreshes from the server by authId.
    requestUserInfoByUid(m_user.authId);
}

void UserInfoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Observed only while visible; viewWillDisappear removes this object's observers again.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(KeyboardNotifications::kDidChangeFrame),
                                                    [this](const Notification& n) { keyboardUp(n); });
}

void UserInfoViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The keyboard is hidden before the observer goes, which also resets the scroll inset.
    hideKeyboard();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void UserInfoViewController::updateUI()
{
    // The logout button hides in edit mode, and the fields take touches only then.
    m_logoutButton->setHidden(m_editing);
    for (TextField* field : {m_nicknameField.data(), m_phoneField.data(), m_receiverField.data(), m_postNumField.data()})
        field->setUserInteractionEnabled(m_editing);
    m_addressTextView->setEditable(m_editing);
    // Every call overwrites the fields with m_user, including text typed in edit mode if a fetch
    // answer arrives meanwhile.
    m_nicknameField->setText(m_user.nickname);
    m_phoneField->setText(m_user.phone);
    m_receiverField->setText(m_user.realname);
    m_postNumField->setText(m_user.postCode);
    m_addressTextView->setText(m_user.address);
}

void UserInfoViewController::editAction()
{
    if (m_editing) {
        hideKeyboard();
        // A refused field leaves the form as typed, to be put right, instead of saving the
        // earlier value in its place and dropping what was typed.
        if (!saveChangeOnTextField())
            return;
        // m_user already holds the checked values when the save is sent. Edit mode ends before the
        // answer arrives, so a failed save leaves a read-only form with the local values.
        requestUserSaveInfo();
        m_editing = false;
    } else {
        m_editing = true;
    }
    m_editButton->setTitle(m_editing ? localizedString("完成") : localizedString("编辑"));
    updateUI();
}

namespace {

// A phone number or a postcode: left empty (not given), or exactly that many digits.
bool digitsOrEmpty(const QString& text, int length)
{
    // For 11 digits: "" passes, "13800138000" passes, and "1380013800" (10 digits) or
    // "1380013800x" fails. Only ASCII 0 to 9 count as digits.
    if (text.isEmpty())
        return true;
    return text.size() == length && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool UserInfoViewController::saveChangeOnTextField()
{
    // Each row pairs the current text, whether it passes, the user field it goes to and its
    // warning key. Lengths are QString::size() counts, so a 16-character nickname passes and 17
    // fails.
    const struct {
        QString text;
        bool accepted;
        QString* target;
        const char* warning;
    } checks[] = {
        {m_nicknameField->text(), m_nicknameField->text().size() <= kNicknameMax, &m_user.nickname, "昵称长度超出了限制"},
        {m_phoneField->text(), digitsOrEmpty(m_phoneField->text(), kPhoneLength), &m_user.phone, "手机号码应为11位数字"},
        {m_receiverField->text(), m_receiverField->text().size() <= kReceiverMax, &m_user.realname, "收件人长度超出了限制"},
        {m_postNumField->text(), digitsOrEmpty(m_postNumField->text(), kPostCodeLength), &m_user.postCode, "邮寄编码应为6位数字"},
        {m_addressTextView->text(), m_addressTextView->text().size() <= kAddressMax, &m_user.address, "邮寄地址长度超出了限制"},
    };
    // Every failing row shows its warning, not just the first; all only records whether any row
    // failed.
    bool all = true;
    for (const auto& check : checks) {
        if (!check.accepted)
            HudView::showWaring(localizedString(check.warning));
        all = all && check.accepted;
    }
    // All or nothing: the user (and the session's copy) never holds half of an edit.
    if (!all)
        return false;
    // The texts were taken when the table was built, so exactly the checked values are copied.
    for (const auto& check : checks)
        *check.target = check.text;
    storeUser();
    return true;
}

void UserInfoViewController::storeUser()
{
    // The session's user is this user: keep it in step (the session may have ended meanwhile).
    SessionManager& session = SessionManager::sharedSession();
    // The uid must match, so a session that now holds a different user is left untouched.
    if (UserModel* current = session.mutableUser(); current && current->uid == m_user.uid)
        *current = m_user;
}

void UserInfoViewController::requestUserInfoByUid(const QString& uid)
{
    // An answer with "error" warns and a text answer is shown as a warning; any other
    // non-dictionary answer is dropped silently. The HUD is hidden in every case once the
    // controller still exists.
    HudView::sharedHud().showLoadingView(localizedString("正在加载"), view());
    QPointer<UserInfoViewController> self(this);
    RequestHelper::shareRequestHelper().requestUserInfosWithUID(uid, [self](const RequestAnswer& answer) {
        if (!self)
            return;
        if (answer.isDictionary()) {
            if (answer.dictionary().contains(QStringLiteral("error"))) {
                HudView::showWaring(localizedString("获取用户详情失败！"));
            } else {
                self->saveUserInfo(answer.dictionary());
                self->updateUI();
            }
        } else if (answer.isText()) {
            HudView::showWaring(answer.text());
        }
        HudView::sharedHud().hideLoadingViewInView(self->view());
    });
}

void UserInfoViewController::saveUserInfo(const QJsonObject& answer)
{
    // Every listed field is replaced, so a key missing from the answer clears its value; authId
    // and uid keep their values.
    m_user.nickname = text(answer, "nickname");
    m_user.icon = text(answer, "face_url");
    m_user.phone = text(answer, "phone");
    m_user.email = text(answer, "email");
    m_user.address = text(answer, "address");
    m_user.postCode = text(answer, "postcode");
    m_user.realname = text(answer, "truename");
    storeUser();
    if (autoLoginOn())
        Utils::storeArchiverData(m_user.encodeWithCoder(), QString::fromLatin1(SessionManager::kUserKey));
}

void UserInfoViewController::requestUserSaveInfo()
{
    HudView::sharedHud().showLoadingView(localizedString("正在保存"), view());
    QPointer<UserInfoViewController> self(this);
    RequestHelper::shareRequestHelper().requestSaveUserInfosWithUser(m_user, [self](const RequestAnswer& answer) {
        if (!self)
            return;
        // Hidden first, so every branch below, including the early returns, leaves no HUD.
        HudView::sharedHud().hideLoadingViewInView(self->view());
        if (answer.isDictionary()) {
            const QJsonObject object = answer.dictionary();
            // A refused save names its reason under "error"; it is not a success.
            if (object.contains(QStringLiteral("error"))) {
                HudView::showWaring(object.value(QStringLiteral("error")).toString());
                // m_user already holds the refused edit; refetching puts the server's values back
                // into m_user, the session and the form.
                self->requestUserInfoByUid(self->m_user.authId);
                return;
            }
            // Only an answer that says so reports the save done: an empty one, or one with a
            // code other than 0, tells of nothing saved.
            if (object.isEmpty() || object.value(QStringLiteral("code")).toVariant().toLongLong() != 0) {
                HudView::showErrorMessage(localizedString("用户资料修改失败"));
                return;
            }
            // The archive is written only after a save that counts as done.
            if (autoLoginOn())
                Utils::storeArchiverData(self->m_user.encodeWithCoder(), QString::fromLatin1(SessionManager::kUserKey));
            HudView::showMessage(localizedString("用户资料修改成功"));
        } else if (answer.isText()) {
            HudView::showWaring(answer.text());
            // A text answer also refetches, so the form matches the server again.
            self->requestUserInfoByUid(self->m_user.authId);
        } else {
            // A failed request, or an answer of no use (empty, a list, a bare value).
            HudView::showErrorMessage(localizedString("用户资料修改失败"));
        }
    });
}

void UserInfoViewController::logout()
{
    // The analytics event goes first, then the Sina Weibo authorisation and the session are ended.
    Analytics::instance().event(QStringLiteral("Setup_logout"));
    SharingClient::instance().cancelAuth(SocialPlatform::SinaWeibo);
    SessionManager::sharedSession().logout();
    // The drawer's centre is set again only when HomeCenter has a current centre controller.
    if (ViewController* home = HomeCenter::currentCenterViewController())
        HomeCenter::setCenter(sideDrawerController(), home);
}

void UserInfoViewController::back()
{
    hideKeyboard();
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->toggleLeft(true);
}

void UserInfoViewController::hideKeyboard()
{
    // Both the address view and the last focused field resign, and the scroll inset returns to
    // zero, undoing keyboardUp.
    if (m_addressTextView)
        m_addressTextView->resignFirstResponder();
    if (m_currentField)
        m_currentField->resignFirstResponder();
    if (m_scrollView)
        m_scrollView->setContentInset(EdgeInsets{});
}

void UserInfoViewController::keyboardUp(const Notification& notification)
{
    // Acts only in edit mode, the only time the fields take touches. The bottom inset becomes the
    // keyboard's full end-frame height, and the other edges are kept.
    if (!m_editing)
        return;
    const QRectF keyboard =
        notification.userInfo.value(QString::fromLatin1(KeyboardNotifications::kKeyboardFrameEndKey)).toRectF();
    EdgeInsets insets = m_scrollView->contentInset();
    insets.bottom = keyboard.height();
    m_scrollView->setContentInset(insets);
}

bool UserInfoViewController::textFieldShouldReturn(TextField* field)
{
    // Return moves focus from nickname to phone and from receiver to postcode; from phone or
    // postcode it moves nothing.
    if (field == m_nicknameField)
        m_phoneField->becomeFirstResponder();
    else if (field == m_receiverField)
        m_postNumField->becomeFirstResponder();
    return false;
}

void UserInfoViewController::textFieldDidBeginEditing(TextField* field)
{
    // Kept so hideKeyboard can resign it; only the four text fields report here, because the
    // address view has no delegate.
    m_currentField = field;
}
