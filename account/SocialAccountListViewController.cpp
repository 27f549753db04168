/*
 * Shows one row per listable social platform with an on/off switch for its authorisation, and
 * remembers each platform's nickname. The account list is built from the sharing client's
 * connected platforms and merged with a property-list cache in the temp folder. Switching a row on
 * fetches the user's profile and stores the nickname in memory and in the cache. The client's
 * user-info notification updates the nickname in memory only. The switch's state always comes from
 * the client's current authorisation, not from the cache.
 */
#include "account/SocialAccountListViewController.h"

#include "kit/ScreenMetrics.h"
#include "account/AccountLog.h"
#include "account/SocialAccountCell.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/Switch.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr auto kIconFormat = "sns_icon_%1";
constexpr auto kTypeKey = "type";
constexpr auto kUsernameKey = "username";
constexpr auto kNotAuthorised = "尚未授权";
constexpr qreal kRowHeight = 56;
// Platforms listed even without one-key sharing (the QQ space).
constexpr int kAlwaysListed = 6;

} // namespace

SocialAccountListViewController::SocialAccountListViewController(QObject* parent)
    : ViewController(parent)
{
    // The observer is added before any view exists, which is why the handler checks the table view
    // before reloading.
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(SharingClient::kUserInfoUpdateNotification),
                                                    [this](const Notification& n) { userInfoUpdateHandler(n); });
    buildAccountList();
}

QString SocialAccountListViewController::cachePath()
{
    return QDir(AppInfo::instance().tempPath()).filePath(QString::fromLatin1(kCacheFile));
}

void SocialAccountListViewController::buildAccountList()
{
    const SharingClient& client = SharingClient::instance();
    for (const SocialPlatform platform : client.connectedPlatforms()) {
        // Rows keep the order of connectedPlatforms. A platform is listed if it is type 6 or
        // supports one-key sharing.
        if (int(platform) == kAlwaysListed || client.supportsOneKeyShare(platform))
            m_accounts << QVariantMap{{QString::fromLatin1(kTypeKey), int(platform)}};
    }
    // With no cache yet, the fresh list, which holds types only, is written and nothing is merged.
    if (!QFileInfo::exists(cachePath())) {
        writeCache();
        return;
    }
    // A cached entry replaces the whole entry of the first row with the same type, which restores
    // its username. Cached types that are no longer listed are dropped, and a file that is not a
    // list merges nothing.
    for (const QVariant& cached : readPropertyListFile(cachePath()).toList()) {
        const QVariantMap entry = cached.toMap();
        for (QVariant& account : m_accounts) {
            if (account.toMap().value(QString::fromLatin1(kTypeKey)).toInt() == entry.value(QString::fromLatin1(kTypeKey)).toInt()) {
                account = entry;
                break;
            }
        }
    }
}

void SocialAccountListViewController::writeCache() const
{
    // Creates the folder first, since the temp path may not contain it yet.
    QDir().mkpath(QFileInfo(cachePath()).absolutePath());
    writePropertyListFile(m_accounts, cachePath());
}

void SocialAccountListViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QStringLiteral("SocialAccountListViewController"));
    auto* topBar = new View(QRectF(0, 0, screen.width(), ScreenMetrics::kTopBarHeight));
    topBar->setBackgroundColor(QColor(255, 255, 255, 25));
    root->addSubview(topBar);
    m_titleLable = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, screen.width(), ScreenMetrics::kNavigationBarHeight));
    m_titleLable->setName(QStringLiteral("titleLable"));
    m_titleLable->setTextAlignment(Qt::AlignCenter);
    // A title set before the view loads is kept; otherwise the default one is shown.
    m_titleLable->setText(title().isEmpty() ? localizedString(QStringLiteral("账号绑定")) : title());
    root->addSubview(m_titleLable);
    const qreal side = ScreenMetrics::barButtonSide();
    m_backButton = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setImage(ImageView::imageNamed(QStringLiteral("icon_back_white")));
    m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { leftButtonClickHandler(); });
    root->addSubview(m_backButton);
    m_tableView = new TableView(QRectF(0, ScreenMetrics::kTopBarHeight, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(kRowHeight);
    root->addSubview(m_tableView);
    setView(root);
}

void SocialAccountListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor(40, 44, 60));
    auto* background = new ImageView(view()->bounds());
    background->setImage(ImageView::imageNamed(QString::fromLatin1(ScreenMetrics::kBackdropImage)));
    background->setContentMode(ContentMode::ScaleAspectFill);
    // Index 0 puts the backdrop behind the top bar and the table.
    view()->insertSubview(background, 0);
    m_titleLable->setTextColor(Qt::white);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

void SocialAccountListViewController::setTitle(const QString& title)
{
    ViewController::setTitle(title);
    // The label exists only after loadView; before that, the title is kept by the base class and
    // picked up there.
    if (m_titleLable)
        m_titleLable->setText(title);
}

int SocialAccountListViewController::numberOfRows(TableView*, int)
{
    return int(m_accounts.size());
}

TableViewCell* SocialAccountListViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // A switch and its handler are created only for a new cell, and reused cells keep them. The
    // handler holds a QPointer so that a cell outliving the controller does nothing.
    auto* cell = qobject_cast<SocialAccountCell*>(tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier)));
    if (!cell) {
        cell = new SocialAccountCell(QString::fromLatin1(kCellIdentifier));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        cell->textLabel()->setTextColor(Qt::white);
        auto* switcher = new Switch;
        QPointer<SocialAccountListViewController> self(this);
        switcher->addTarget(ControlEvent::ValueChanged, [self](Control* control) {
            if (self)
                self->authSwitchChangeHandler(qobject_cast<Switch*>(control));
        });
        cell->setAccessoryView(switcher);
    }
    const QVariantMap entry = m_accounts.value(indexPath.row).toMap();
    const int type = entry.value(QString::fromLatin1(kTypeKey)).toInt();
    cell->imageView()->setImage(ImageView::imageNamed(QString::fromLatin1(kIconFormat).arg(type)));
    auto* switcher = qobject_cast<Switch*>(cell->accessoryView());
    const bool authorised = SharingClient::instance().hasAuthorized(SocialPlatform(type));
    switcher->setOn(authorised);
    // The row is encoded in the tag, so a reused cell's switch always points at its current row;
    // authSwitchChangeHandler subtracts kSwitchTagBase again.
    switcher->setTag(indexPath.row + kSwitchTagBase);
    switcher->setName(QStringLiteral("authSwitch%1").arg(type));
    // A cached username is shown only while the client reports the platform as authorised.
    cell->textLabel()->setText(authorised ? entry.value(QString::fromLatin1(kUsernameKey)).toString()
                                          : localizedString(QString::fromUtf8(kNotAuthorised)));
    return cell;
}

void SocialAccountListViewController::authSwitchChangeHandler(Switch* switcher)
{
    if (!switcher)
        return;
    const int index = switcher->tag() - kSwitchTagBase;
    // A tag outside the list, for example on a switch that was never configured, is ignored.
    if (index < 0 || index >= m_accounts.size())
        return;
    const auto platform = SocialPlatform(m_accounts.at(index).toMap().value(QString::fromLatin1(kTypeKey)).toInt());
    SharingClient& client = SharingClient::instance();
    if (!switcher->isOn()) {
        // After cancelling, the reload redraws the row as "尚未授权" with the switch off.
        client.cancelAuth(platform);
        m_tableView->reloadData();
        return;
    }
    QPointer<SocialAccountListViewController> self(this);
    client.getUserInfo(platform, [self, index](bool ok, const SocialUser& user, const SocialError& error) {
        if (!self)
            return;
        // The index is checked again because the list may change before the answer arrives. On
        // failure nothing is stored, and the reload sets the switch back from the client's state.
        if (ok && index < self->m_accounts.size()) {
            QVariantMap entry = self->m_accounts.at(index).toMap();
            entry.insert(QString::fromLatin1(kUsernameKey), user.nickname);
            self->m_accounts[index] = entry;
            self->writeCache();
        }
        // The error's code and description are logged for every answer, including successful ones.
        qCInfo(lcAccount, "%d:%s", error.code, qPrintable(error.description));
        self->m_tableView->reloadData();
    }, {QString::fromUtf8(kFollowAccount)});
}

void SocialAccountListViewController::userInfoUpdateHandler(const Notification& notification)
{
    const int type = notification.userInfo.value(QString::fromLatin1(SharingClient::kPlatformKey)).toInt();
    const QString nickname =
        notification.userInfo.value(QString::fromLatin1(SharingClient::kUserKey)).toMap().value(QStringLiteral("nickname")).toString();
    // Every row with that type gets the nickname; the cache is not rewritten here, so the nickname
    // is lost on restart unless a switch change stores it.
    for (QVariant& account : m_accounts) {
        QVariantMap entry = account.toMap();
        if (entry.value(QString::fromLatin1(kTypeKey)).toInt() == type) {
            entry.insert(QString::fromLatin1(kUsernameKey), nickname);
            account = entry;
        }
    }
    if (m_tableView)
        m_tableView->reloadData();
}

void SocialAccountListViewController::leftButtonClickHandler()
{
    // Nothing happens when the controller is not inside a side drawer.
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->toggleLeft(true);
}
