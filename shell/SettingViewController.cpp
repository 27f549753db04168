/*
 * Builds the side drawer's menu screen. buildNib lays out the backdrop, top bar, title and table,
 * and viewDidLoad wires the table to this controller and records the drawer's centre as home. Each
 * appearance rebuilds the row titles from the session. didSelectRow switches on the row index
 * against the row enum and puts a new centre controller into the drawer through setCenter. The
 * drawer then closes for every row except the share row, which opens a share sheet over it. The
 * vibrate row carries a switch bound to a boolean in user defaults.
 */
#include "shell/SettingViewController.h"

#include "shell/AboutViewController.h"
#include "helpers/Utils.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/HomeCenter.h"
#include "kit/ScreenMetrics.h"
#include "kit/SwitchCell.h"
#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "account/UserInfoViewController.h"
#include "account/UserLoginManager.h"
#include "account/WebViewViewController.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace {

// The logged-in user's nickname, or the user name when the nickname is empty; nothing (a null
// string) when nobody is logged in.
QString sessionUserTitle()
{
    const SessionManager& session = SessionManager::sharedSession();
    // A logged-in session without a user record counts as nobody.
    if (!session.isLogin() || !session.user())
        return QString();
    const UserModel& user = *session.user();
    if (!user.nickname.isEmpty())
        return user.nickname;
    if (!user.username.isEmpty())
        return user.username;
    // An empty but non-null string, so callers can tell a logged-in user without names from
    // nobody.
    return QLatin1String("");
}

constexpr auto kVibrateCell = "RCVibrateSwitchCell";
constexpr auto kPlainCell = "Identifier";
constexpr auto kSharedImage = "sharedImage";
constexpr auto kShareIcon = "Icon";
constexpr auto kMailSubject = "欢迎使用岚拓电视客户端";
constexpr auto kRecommendText = "亲，咔哒魔盒app，让手机秒变遥控器，不信？你试试！";
constexpr auto kShareFailure = "分享失败";
constexpr auto kOk = "确定";
constexpr qreal kFontSize = 16;
constexpr qreal kMinimumTitleScale = 0.9;
constexpr qreal kSwitchInset = 10;
// 77 of 255 in alpha.
constexpr int kSeparatorAlpha = 77; // 30 %

// Where the switch sits: 10 points inside the visible edge of the menu.
qreal switchX(qreal screenWidth, qreal leftLedge, qreal switchWidth)
{
    // On a 375-point screen with a 60-point ledge and a 51-point switch: x = 375 - 60 - 51 - 10 =
    // 254.
    return screenWidth - leftLedge - switchWidth - kSwitchInset;
}

} // namespace

SettingViewController::SettingViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void SettingViewController::registerNib()
{
    // The registered builder returns a new controller, not its views; that controller's loadView
    // builds them.
    NibRegistry::instance().registerNib(QString::fromLatin1(kLayoutName),
                                        NibRegistry::Builder([] { return QList<QObject*>{new SettingViewController}; }));
}

QList<QObject*> SettingViewController::buildNib(QObject* owner)
{
    // The owner may be null or another type; the views are then built, but no outlets are set.
    auto* self = qobject_cast<SettingViewController*>(owner);
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kLayoutName));
    root->setBackgroundColor(QColor(34, 38, 52));
    // The drawer shows only the menu's left part: everything follows the width it is given, so
    // the rows' arrows and the switch stay inside what is shown.
    auto* background = new ImageView(root->bounds());
    background->setImage(ImageView::imageNamed(QString::fromLatin1(ScreenMetrics::kBackdropImage)));
    background->setContentMode(ContentMode::ScaleAspectFill);
    Layout::setAutoresizingMask(background, AutoresizingMask::FlexibleSize);
    root->addSubview(background);
    auto* topBar = new ImageView(QRectF(0, 0, screen.width(), ScreenMetrics::kTopBarHeight));
    topBar->setName(QStringLiteral("topBarView"));
    topBar->setBackgroundColor(QColor(255, 255, 255, 25));
    Layout::setAutoresizingMask(topBar, AutoresizingMask::FlexibleWidth);
    root->addSubview(topBar);
    // The title spans the navigation bar below the status bar, 15 points in from each side.
    auto* title = new Label(QRectF(15, ScreenMetrics::kStatusBarHeight, screen.width() - 30, ScreenMetrics::kNavigationBarHeight));
    Layout::setAutoresizingMask(title, AutoresizingMask::FlexibleWidth);
    title->setName(QStringLiteral("titleLabel"));
    title->setText(localizedString("设置"));
    QFont font = title->font();
    font.setPixelSize(19);
    title->setFont(font);
    root->addSubview(title);
    // The table fills the screen below the top bar.
    auto* table = new TableView(QRectF(0, ScreenMetrics::kTopBarHeight, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
    table->setName(QStringLiteral("tableView"));
    Layout::setAutoresizingMask(table, AutoresizingMask::FlexibleSize);
    root->addSubview(table);
    if (self) {
        self->m_topBarView = topBar;
        self->m_titleLabel = title;
        self->m_tableView = table;
    }
    return {root};
}

void SettingViewController::loadView()
{
    setView(qobject_cast<View*>(buildNib(this).value(0)));
}

void SettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(QColor(255, 255, 255, kSeparatorAlpha));
    m_tableView->setTableFooterView(new View(QRectF()));
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_titleLabel->setTextColor(Qt::white);
    if (SideDrawerController* drawer = sideDrawerController())
        m_homeViewController = drawer->centerViewController();
    // Recorded only when no centre is known yet, so a later menu does not replace it.
    if (!HomeCenter::currentCenterViewController())
        HomeCenter::setCurrentCenterViewController(m_homeViewController);
}

void SettingViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    Application::shared().setStatusBarStyle(StatusBarStyle::LightContent);
    // Rebuilt each time the menu shows, so a login or logout since then changes the user row.
    rebuildTitles();
    m_tableView->reloadData();
}

void SettingViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    Analytics::instance().event(QStringLiteral("Setup"));
}

void SettingViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    SideDrawerController* drawer = sideDrawerController();
    ViewController* centre = drawer ? drawer->centerViewController() : nullptr;
    // The status bar returns to the style of whatever the drawer's centre now shows, or to the
    // default style without one.
    Application::shared().setStatusBarStyle(centre ? centre->preferredStatusBarStyle() : StatusBarStyle::Default);
}

unsigned SettingViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait;
}

void SettingViewController::rebuildTitles()
{
    QString user = localizedString("用户登录");
    const QString name = sessionUserTitle();
    // A null name (logged out) keeps "用户登录", an empty one (logged in without names) gives "个人资料",
    // and otherwise the name itself is shown.
    if (!name.isNull())
        user = name.isEmpty() ? localizedString("个人资料") : name;
    // The titles' order has to match the row enum that cellForRow and didSelectRow compare the
    // index against.
    m_titleArr = QStringList{localizedString("首页"),     user,          localizedString("遥控按键时震动"), localizedString("用户反馈"),
                             localizedString("使用帮助"), localizedString("推荐“咔哒魔盒”给好友"), localizedString("在线商城"), localizedString("关于我们")};
}

int SettingViewController::numberOfRows(TableView*, int)
{
    return int(m_titleArr.size());
}

std::optional<qreal> SettingViewController::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

TableViewCell* SettingViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row == Vibrate) {
        auto* cell = qobject_cast<SwitchCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kVibrateCell)));
        if (!cell) {
            cell = new SwitchCell(QString::fromLatin1(kVibrateCell));
            // Without a drawer the ledge is 0, so the switch sits 10 points from the screen's
            // right edge.
            const qreal ledge = sideDrawerController() ? sideDrawerController()->leftSize() : 0;
            Switch* switcher = cell->switcher();
            const QRectF frame = switcher->frame();
            // Placed once, when the cell is made, and vertically centred in the row.
            switcher->setFrame(QRectF(switchX(AppInfo::instance().screenSize().width(), ledge, frame.width()),
                                      (kRowHeight - frame.height()) / 2, frame.width(), frame.height()));
            cell->titleLabel()->setTextColor(Qt::white);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        }
        Switch* switcher = cell->switcher();
        // The switch state is reread from user defaults each time the cell is shown.
        switcher->setOn(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kVibrateKey)));
        // A reused cell still holds its earlier handler, so it is removed first to leave one
        // handler per switch.
        switcher->removeAllTargets(ControlEvent::ValueChanged);
        QPointer<SettingViewController> self(this);
        // The handler holds a QPointer, so a switch outliving the menu changes nothing.
        switcher->addTarget(ControlEvent::ValueChanged, [self](Control* control) {
            if (self)
                self->toogleRemoteControlVibrate(qobject_cast<Switch*>(control));
        });
        cell->titleLabel()->setText(m_titleArr.value(indexPath.row));
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(kPlainCell));
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, QString::fromLatin1(kPlainCell));
        QFont font = cell->textLabel()->font();
        font.setPixelSize(int(kFontSize));
        cell->textLabel()->setFont(font);
        // The longest title is a few points wider than what the drawer shows of a 320-point
        // screen: it is set a point smaller there instead of cut.
        cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
        cell->textLabel()->setMinimumScaleFactor(kMinimumTitleScale);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    cell->textLabel()->setText(m_titleArr.value(indexPath.row));
    cell->textLabel()->setTextColor(Qt::white);
    return cell;
}

void SettingViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    switch (indexPath.row) {
    case Home: showHome(); break;
    case User: {
        // The same null test as the title: a logged-in user opens the profile, and anyone else the
        // login screen.
        if (!sessionUserTitle().isNull())
            showUserInfo();
        else
            showLogin();
        break;
    }
    case Vibrate: break;
    case Feedback: showFeedback(); break;
    case Help: showHelp(); break;
    case Recommend: shareToWeiBo(); return; // the drawer stays open over the sheet
    case Mall: showMall(); break;
    case About: showAbout(); break;
    default: break;
    }
    // Every row except the share row closes the drawer, including the vibrate row and unknown
    // rows.
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->close(true);
}

void SettingViewController::setCenter(ViewController* controller)
{
    // A null controller, such as a home that was never recorded, leaves the centre as it is.
    if (controller)
        HomeCenter::setCenter(sideDrawerController(), controller);
}

void SettingViewController::showHome()
{
    setCenter(m_homeViewController);
}

void SettingViewController::showUserInfo()
{
    Analytics::instance().event(QStringLiteral("Setup_userdetail"));
    // Nothing opens if the user record is gone.
    if (const auto& user = SessionManager::sharedSession().user())
        setCenter(new UserInfoViewController(*user));
}

void SettingViewController::showLogin()
{
    Analytics::instance().event(QStringLiteral("Setup_login"));
    // No delegate: the login screen's back opens the menu.
    auto* navigation = new NavigationController(UserLoginManager::makeLoginScreen());
    navigation->setNavigationBarHidden(true);
    setCenter(navigation);
}

QString SettingViewController::webSitePage(const QString& pathAndQuery)
{
    // The trailing slash is stripped so that a path starting with a slash is not doubled.
    QString base = Configuration::instance().webSiteBaseUrl().toString(QUrl::StripTrailingSlash);
    return base + pathAndQuery;
}

ViewController* SettingViewController::webViewWithURLStrng(const QString& url)
{
    auto* browser = new WebViewViewController(url);
    QPointer<SettingViewController> self(this);
    // Back from a browser page opens the menu again.
    browser->setBackHandler([self] {
        if (self && self->sideDrawerController())
            self->sideDrawerController()->toggleLeft(true);
    });
    // Each browser page gets its own navigation container as the drawer's centre.
    return new NavigationController(browser);
}

void SettingViewController::showFeedback()
{
    setCenter(webViewWithURLStrng(webSitePage(QString::fromLatin1(kFeedbackPath))));
}

void SettingViewController::showHelp()
{
    setCenter(webViewWithURLStrng(webSitePage(QString::fromLatin1(kHelpPath))));
}

void SettingViewController::showMall()
{
    setCenter(webViewWithURLStrng(webSitePage(QString::fromLatin1(kMallPath))));
}

void SettingViewController::showAbout()
{
    setCenter(new AboutViewController);
}

void SettingViewController::shareToWeiBo()
{
    Analytics::instance().event(QStringLiteral("Setup_share"));
    sharedInViewController(sideDrawerController());
}

void SettingViewController::sharedInViewController(ViewController*)
{
    const QString link = webSitePage(QString::fromLatin1(kDownloadPath));
    // The share text is the recommendation followed directly by the download link, which is also
    // sent as the share's URL.
    sharedWithTitle(Utils::appName(), localizedString(kRecommendText) + link, link);
}

void SettingViewController::sharedWithTitle(const QString& title, const QString& text, const QString& webUrl)
{
    ShareContent content;
    content.text = text;
    content.title = title;
    content.url = webUrl;
    content.image = imageNamed(QString::fromLatin1(kSharedImage));
    content.mediaType = 2;
    // The mail variant is copied before any variant is added, so it carries none of its own. It
    // adds a subject and sends the text as an HTML body.
    ShareContent mail = content;
    mail.mailSubject = localizedString(kMailSubject);
    mail.mailBody = text;
    mail.mailBodyIsHtml = true;
    content.variants.insert(int(SocialPlatform::Mail), mail);
    const QList<SocialPlatform> targets{SocialPlatform::WeChatSession, SocialPlatform::WeChatTimeline, SocialPlatform::QQ,
                                        SocialPlatform::SinaWeibo,     SocialPlatform::Mail,           SocialPlatform::SMS};
    // A target that cannot take the share (no such program on this computer, no text messages)
    // says so; what went through shows for itself (the mail program opens).
    QPointer<SettingViewController> self(this);
    SharingClient::instance().showShareSheet(targets, content, [self](SocialPlatform, ShareState state, const SocialError& error) {
        // Only failures get an alert; every other state is left to the target.
        if (state != ShareState::Fail)
            return;
        const QString message = error.description.isEmpty() ? localizedString(kShareFailure) : error.description;
        // When the menu is gone, the alert gets a null parent controller.
        AlertViewCompatibility::instance().showSimpleAlertInViewController(self ? self->sideDrawerController() : nullptr, QString(),
                                                                            message, localizedString(kOk), QString(), {});
    });
}

void SettingViewController::toogleRemoteControlVibrate(Switch* switcher)
{
    // A null switch, as a failed cast in the handler gives, is ignored.
    if (!switcher)
        return;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Written and synchronized at once, so the new value is stored without waiting for the next
    // save.
    defaults.setBool(switcher->isOn(), QString::fromLatin1(kVibrateKey));
    defaults.synchronize();
}
