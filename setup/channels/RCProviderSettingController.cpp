/*
 * Drives the set-top-box settings table: loadView builds the background, table, footer label and
 * HD switch, and viewDidLoad (which needs those views) reads the stored switch state, becomes the
 * table's data source and delegate and fills the footer. Connect and disconnect notifications are
 * observed only between viewDidAppear and viewDidDisappear. Row taps go through didSelectRow to
 * the row actions. The operator is cached in m_provider, read lazily from the remote and written
 * back after a pick, and channel editing and table updates run only after withProvider has made
 * sure one with a stored table exists. The command gap lives in the user defaults, read by
 * cellForRow and written by the progress cell's slider and buttons.
 */
#include "setup/channels/RCProviderSettingController.h"

#include "kit/ANPopoverSlider.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "engine/RDConnectionManager.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/screens/SoundOutputDevices.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TabBarController.h"
#include "setup/SetupLog.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/ProviderFinderRegistry.h"
#include "setup/channels/RCSettingProgressCell.h"
#include "setup/operator/ChannelTableDownloader.h"
#include "setup/operator/RCCarrierViewController.h"

#include <QPointer>

namespace {

const QColor kSeparatorColor(255, 255, 255, 38);
const QColor kBarOverlay(255, 255, 255, 26);
// Height of each row except the gap row, which takes RCSettingProgressCell::kRowHeight (150).
constexpr qreal kRowHeight = 54;
constexpr qreal kFooterHeight = 56;
constexpr qreal kRowFontSize = 16;
constexpr auto kBackgroundImage = "bg_setting_table";
constexpr auto kConnectionFormat = "当前红外连接方式：%1";
constexpr auto kAccessoryName = "岚拓控键";
constexpr auto kNoConnection = "无";
constexpr auto kUpdating = "正在更新";
constexpr auto kUpdated = "更新成功";
constexpr auto kUpdateFailed = "更新失败";
constexpr auto kAlertTitle = "更新频道表";
constexpr auto kAlertMessage = "默认频道表是由系统提供的本地运营商频道表及频道号，下载后会替换当前的频道表";
constexpr auto kAlertConfirm = "更新";
constexpr auto kAlertCancel = "取消";
constexpr auto kOrderProgramsTitle = "预约节目";
constexpr auto kProviderTitle = "电视运营商";

// Title and icon of one row; kRows is indexed by the Row value, so its order must match the Row
// enum.
struct RowLook {
    const char* title;
    const char* icon;
};
// The last entry (Interval) is never read: cellForRow returns the progress cell before it looks at
// kRows for that row.
constexpr RowLook kRows[] = {
    {"只看高清频道", "icon_setting_hd"},   {"预约节目", "icon_setting_order"},   {"电视运营商", "icon_setting_provider"},
    {"频道管理", "icon_setting_channel"}, {"更新频道表", "icon_setting_update"}, {"遥控指令间隔", nullptr},
};

// One reuse identifier per row, for example "SettingRow2" for the operator row, so a cell set up
// for one row (the HD row's switch and selection style, say) is never dequeued for another and
// needs no resetting.
QString rowIdentifier(int row)
{
    return QStringLiteral("SettingRow%1").arg(row);
}

// Returns a new page that the caller hands to pushHidingBars, which pushes it or releases it; its
// text is the localized "暂不支持" above the localized title.
ViewController* placeholder(const char* title)
{
    auto* page = new CXPlaceholderViewController(localizedString(QStringLiteral("暂不支持")) + QLatin1Char('\n') + localizedString(title));
    page->setTitle(localizedString(title));
    return page;
}

} // namespace

RCProviderSettingController::RCProviderSettingController(QObject* parent)
    : CXBaseViewController(parent)
{
}

RCProviderSettingController::~RCProviderSettingController()
{
    // Observers are normally removed in viewDidDisappear; removing them here as well covers a
    // controller destroyed while still on screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<ProviderModel> RCProviderSettingController::provider()
{
    // The remote is read only while nothing is cached, so an empty result is retried on the next
    // call and a pick stored in m_provider wins over the remote's text.
    if (!m_provider)
        m_provider = ProviderModel::ofRemote(m_remoteDevice.get());
    return m_provider;
}

bool RCProviderSettingController::needFetchProvider()
{
    const auto current = provider();
    // For example: no operator gives true; an operator whose prov_id already has a stored area
    // channel table gives false.
    return !current || !DBHelper::instance().didAreaChannelUpdate(current->prov_id);
}

void RCProviderSettingController::loadView()
{
    CXBaseViewController::loadView();
    view()->setName(QString::fromLatin1(kSceneName));
    view()->setBackgroundColor(ScreenMetrics::backdropColor());
    m_backgroundImageView = new ImageView(ImageView::imageNamed(QString::fromLatin1(kBackgroundImage)));
    m_backgroundImageView->setName(QStringLiteral("backgroundImageView"));
    m_backgroundImageView->setContentMode(ContentMode::ScaleAspectFill);
    view()->addSubview(m_backgroundImageView);
    Layout::pinEdges(m_backgroundImageView);

    m_tableView = new TableView();
    m_tableView->setName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(kSeparatorColor);
    // Registers rows 0 to 4 only; the Interval row (5) uses the progress cell's own identifier
    // below.
    for (int row = 0; row < int(Row::Interval); ++row) {
        // row is captured by value so each factory builds cells with its own row's identifier.
        m_tableView->registerCell(rowIdentifier(row), [row] {
            auto* cell = new TableViewCell(TableViewCell::Style::Value1, rowIdentifier(row));
            cell->setBackgroundColor(Qt::transparent);
            cell->textLabel()->setTextColor(Qt::white);
            cell->textLabel()->setFont(systemFont(kRowFontSize));
            cell->detailTextLabel()->setTextColor(SystemColors::secondaryTextOnGround());
            cell->detailTextLabel()->setFont(systemFont(14));
            return cell;
        });
    }
    // The factory wires every new progress cell back to this controller: slider changes store the
    // gap, the two buttons reset it or test it.
    m_tableView->registerCell(QString::fromLatin1(RCSettingProgressCell::kIdentifier), [this] {
        auto* cell = new RCSettingProgressCell();
        cell->slider()->addTarget(ControlEvent::ValueChanged, [this](Control*) { setIntervalValue(); });
        cell->resetButton()->addTarget(ControlEvent::TouchUpInside, [this](Control*) { resetInterval(); });
        cell->testButton()->addTarget(ControlEvent::TouchUpInside, [this](Control*) { testInterval(); });
        return cell;
    });
    // The footer starts with zero width; its label gets a frame from the view's bounds in
    // viewWillAppear.
    auto* footer = new View(QRectF(0, 0, 0, kFooterHeight));
    footer->setName(QStringLiteral("tableFooter"));
    m_connectionTypeLabel = new Label();
    m_connectionTypeLabel->setName(QStringLiteral("connectionTypeLabel"));
    m_connectionTypeLabel->setFont(systemFont(13));
    m_connectionTypeLabel->setTextColor(QColor(255, 255, 255, 178));
    m_connectionTypeLabel->setTextAlignment(Qt::AlignHCenter);
    footer->addSubview(m_connectionTypeLabel);
    m_tableView->setTableFooterView(footer);
    view()->addSubview(m_tableView);
    Layout::pinEdges(m_tableView);

    // Made once and installed as the accessory of the HD row in cellForRow; its on state is set
    // from the user defaults in viewDidLoad.
    m_hdSwicher = new Switch();
    m_hdSwicher->setName(QStringLiteral("hdSwicher"));
    m_hdSwicher->setOnTintColor(QColor(31, 175, 239));
    m_hdSwicher->addTarget(ControlEvent::ValueChanged, [this](Control*) { toogleHD(); });

    auto* homeItem = new BarButtonItem(ImageView::imageNamed(QStringLiteral("icon_rdHome")), [this] { home(); });
    navigationItem()->setLeftBarButtonItem(homeItem);
    navigationItem()->setTitle(localizedString(CorvexSDK::kSettingsTabTitle));
}

void RCProviderSettingController::viewDidLoad()
{
    CXBaseViewController::viewDidLoad();
    m_hdSwicher->setOn(UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(kOnlyHDKey)));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Fills the footer once before any connection notification is observed.
    updateConnectState(CorvexSDK::isConnected());
    m_tableView->reloadData();
}

void RCProviderSettingController::viewWillAppear(bool animated)
{
    CXBaseViewController::viewWillAppear(animated);
    const QRectF all = view()->bounds();
    // The footer label is resized at each appearance so it follows the current view width.
    m_connectionTypeLabel->setFrame(QRectF(0, 0, all.width(), kFooterHeight));
    if (NavigationController* navigation = navigationController()) {
        // As on the remote's other tabs, the container's background shows through the bar.
        navigation->view()->setBackgroundColor(Qt::transparent);
        NavigationBar* bar = navigation->navigationBar();
        bar->setTitleColor(Qt::white);
        bar->setTintColor(Qt::white);
        bar->setOverlayColor(kBarOverlay);
        bar->setShadowHidden(true);
    }
    // The row texts that depend on stored values (operator name) follow them.
    m_tableView->reloadData();
}

void RCProviderSettingController::viewDidAppear(bool animated)
{
    CXBaseViewController::viewDidAppear(animated);
    // The state may have changed while the tab was away and not observing, so it is read again
    // before observing resumes.
    updateConnectState(CorvexSDK::isConnected());
    setNeedsStatusBarAppearanceUpdate();
    auto& center = NotificationCenter::defaultCenter();
    // Removing first keeps repeated appearances from adding the same observers twice.
    center.removeObserver(this);
    center.addObserver(this, QString::fromLatin1(SoundOutputDevices::kDidConnectNotification),
                       [this](const Notification&) { updateConnectState(true); });
    center.addObserver(this, QString::fromLatin1(RDConnectionManager::kDisconnectNotification),
                       [this](const Notification&) { updateConnectState(false); });
}

void RCProviderSettingController::viewDidDisappear(bool animated)
{
    CXBaseViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void RCProviderSettingController::updateConnectState(bool connected)
{
    // Does nothing before loadView has made the label. Connected shows kConnectionFormat filled
    // with kAccessoryName, otherwise with kNoConnection.
    if (m_connectionTypeLabel)
        m_connectionTypeLabel->setText(localizedString(kConnectionFormat).arg(localizedString(connected ? kAccessoryName : kNoConnection)));
}

// ---------------------------------------------------------------------------------------------
// Table

int RCProviderSettingController::numberOfRows(TableView*, int)
{
    // One section of six rows (Row::Count).
    return int(Row::Count);
}

TableViewCell* RCProviderSettingController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row == int(Row::Interval)) {
        // Each time the row comes into view its slider shows the stored gap.
        auto* cell = static_cast<RCSettingProgressCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(RCSettingProgressCell::kIdentifier), indexPath));
        // The range is set to 50 to 1000 before the value so the stored gap (900 by default) falls
        // inside it.
        cell->slider()->setMaximumValue(kMaximumInterval);
        cell->slider()->setMinimumValue(kMinimumInterval);
        cell->slider()->setValue(float(intervalValue()));
        cell->slider()->setPopoverVisible(true);
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCell(rowIdentifier(row), indexPath);
    // row is 0 to 4 here, each with a kRows entry; a null icon leaves the image view alone.
    cell->textLabel()->setText(localizedString(kRows[row].title));
    if (kRows[row].icon)
        cell->imageView()->setImage(ImageView::imageNamed(QString::fromLatin1(kRows[row].icon)));
    // Only the HD row shows the switch and has no selection highlight; rows 1 to 4 show a
    // disclosure indicator.
    if (row == int(Row::OnlyHD)) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setAccessoryView(m_hdSwicher);
    } else {
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    }
    if (row == int(Row::Provider)) {
        const auto current = provider();
        // Without an operator the detail text is cleared.
        cell->detailTextLabel()->setText(current ? current->provider : QString());
    }
    cell->layoutSubviews();
    return cell;
}

std::optional<qreal> RCProviderSettingController::heightForRow(TableView*, const IndexPath& indexPath)
{
    // The gap row is 150 high, every other row 54.
    return indexPath.row == int(Row::Interval) ? RCSettingProgressCell::kRowHeight : kRowHeight;
}

void RCProviderSettingController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The HD and gap rows fall to default and do nothing on a tap; the switch and slider act on
    // their own.
    tableView->deselectRow(indexPath, true);
    switch (Row(indexPath.row)) {
    case Row::OrderPrograms:
        showOrderChannels();
        break;
    case Row::Provider:
        showProviderSetting();
        break;
    case Row::ChannelEdit:
        showChannelEdit();
        break;
    case Row::UpdateChannels:
        updateCurrentProviderChannels();
        break;
    default:
        break;
    }
}

RCSettingProgressCell* RCProviderSettingController::progressCell() const
{
    // Looks up section 0, Interval row in the table; null before the table exists or when the cell
    // found is not a progress cell.
    return m_tableView ? qobject_cast<RCSettingProgressCell*>(m_tableView->cellForRow({0, int(Row::Interval)})) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rows 1 to 4

void RCProviderSettingController::pushHidingBars(ViewController* controller)
{
    // Takes ownership of controller: it is pushed when there is a navigation controller and
    // released otherwise, so callers never keep it.
    controller->setHidesBottomBarWhenPushed(true);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(controller, true);
    else
        ViewController::releaseLater(controller);
}

void RCProviderSettingController::showOrderChannels()
{
    // A missing scene falls back to a placeholder page titled "预约节目".
    ViewController* page = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kOrderProgramsNib));
    pushHidingBars(page ? page : placeholder(kOrderProgramsTitle));
}

bool RCProviderSettingController::configureCarrier(ViewController* carrier, const std::optional<ProviderModel>& provider,
                                                   std::function<void(const ProviderModel&)> handler)
{
    // The chooser takes the current operator (none allowed), runs in update mode and calls the
    // handler with the pick.
    auto* chooser = qobject_cast<RCCarrierViewController*>(carrier);
    // A screen that is not an RCCarrierViewController is left untouched and false is returned.
    if (!chooser)
        return false;
    chooser->setProvider(provider);
    chooser->setUpdateMode(true);
    chooser->setUpdateHandler(std::move(handler));
    return true;
}

void RCProviderSettingController::showProviderSetting()
{
    ViewController* carrier = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kCarrierNib));
    if (!carrier) {
        pushHidingBars(placeholder(kProviderTitle));
        return;
    }
    // The handler may run after this controller is gone; the QPointer turns that case into a
    // no-op.
    QPointer<RCProviderSettingController> self(this);
    configureCarrier(carrier, provider(), [self](const ProviderModel& chosen) {
        if (self)
            self->carrierDidChoose(chosen);
    });
    pushHidingBars(carrier);
}

void RCProviderSettingController::storeProvider(const ProviderModel& chosen)
{
    // Without a remote nothing is written; the caller still keeps the pick in m_provider.
    if (m_remoteDevice)
        m_remoteDevice->setSource(chosen.toJsonText());
}

void RCProviderSettingController::carrierDidChoose(const ProviderModel& chosen)
{
    storeProvider(chosen);
    // The pick must be cached before updateAreaChannel, because provider() returns m_provider when
    // it is set and so the download uses the new prov_id.
    m_provider = chosen;
    updateAreaChannel();
    storeProvider(chosen);
    // The remote is saved at once; the download reports on its own.
    if (m_remoteDevice)
        (void)m_remoteDevice->save();
    // Reloading shows the new operator's name in the operator row.
    if (m_tableView)
        m_tableView->reloadData();
}

void RCProviderSettingController::showChannelMananger()
{
    // The editor gets the current operator, which may be empty.
    auto* editor = new ChannelManagerViewController();
    editor->setProvider(provider());
    pushHidingBars(editor);
}

void RCProviderSettingController::showChannelEdit()
{
    // Opens the editor only once an operator with a stored table is known.
    withProvider(&RCProviderSettingController::showChannelMananger);
}

void RCProviderSettingController::updateCurrentProviderChannels()
{
    // Asks about the update only once an operator with a stored table is known.
    withProvider(&RCProviderSettingController::showUpdateChannelAlertView);
}

void RCProviderSettingController::withProvider(void (RCProviderSettingController::*next)())
{
    // For example an operator whose table is stored runs next at once; a missing operator or table
    // goes through the finder first.
    if (!needFetchProvider()) {
        (this->*next)();
        return;
    }
    QPointer<RCProviderSettingController> self(this);
    // next runs only inside the completion, so when the finder never calls it nothing follows.
    ProviderFinderRegistry::instance().fetchProviderWithCompletion(this, [self, next](const ProviderModel& picked) {
        if (!self)
            return;
        // Cached before next runs, so next's provider() sees the picked operator.
        self->m_provider = picked;
        self->storeProvider(picked);
        if (self->m_remoteDevice)
            (void)self->m_remoteDevice->save();
        (self.data()->*next)();
    });
}

void RCProviderSettingController::showUpdateChannelAlertView()
{
    QPointer<RCProviderSettingController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, localizedString(kAlertTitle), localizedString(kAlertMessage), localizedString(kAlertCancel), localizedString(kAlertConfirm),
        [self](AlertView*, QObject*, int index) {
            // Index 1 is taken as the confirm button ("更新") and starts the download; any other
            // index only logs.
            if (index == 1) {
                if (self)
                    self->updateAreaChannel();
                return;
            }
            qCInfo(lcSetup) << "Cancel pressed";
        });
}

void RCProviderSettingController::updateAreaChannel()
{
    // The hud goes over the navigation controller's view when there is one, else over this view if
    // it is loaded, else null.
    View* over = navigationController() ? navigationController()->view() : (isViewLoaded() ? view() : nullptr);
    HudView::sharedHud().showLoadingView(localizedString(kUpdating), over);
    const auto current = provider();
    // With no operator the loading view is followed straight by the failure message and nothing is
    // downloaded.
    if (!current) {
        HudView::showErrorDarkMessage(localizedString(kUpdateFailed));
        return;
    }
    // The callback holds no pointer to this controller, so the result is still reported after the
    // tab is gone.
    ChannelTableDownloader::download(current->prov_id, [](bool stored) {
        if (stored)
            HudView::showSuccessDarkMessage(localizedString(kUpdated));
        else
            HudView::showErrorDarkMessage(localizedString(kUpdateFailed));
    });
}

// ---------------------------------------------------------------------------------------------
// Switch, gap and home

void RCProviderSettingController::toogleHD()
{
    auto& defaults = UserDefaults::standardUserDefaults();
    // The flag is written and synchronized before the notification, so observers reading OnlyHDKey
    // see the new value.
    defaults.setBool(m_hdSwicher->isOn(), QString::fromLatin1(kOnlyHDKey));
    defaults.synchronize();
    // Posts ChannelTableDownloader's area-channel-updated notification, the same name a table
    // download uses, so its observers react to the HD change.
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(ChannelTableDownloader::kAreaChannelDidUpdateNotification));
}

double RCProviderSettingController::intervalValue()
{
    const float stored = UserDefaults::standardUserDefaults().floatForKey(QString::fromLatin1(kIntervalKey));
    // A stored value of 1 or less, such as 0, gives the default 900; for example a stored 300
    // gives 300.
    return stored > 1 ? double(stored) : double(kDefaultInterval);
}

void RCProviderSettingController::setIntervalValue()
{
    RCSettingProgressCell* cell = progressCell();
    if (!cell)
        return;
    auto& defaults = UserDefaults::standardUserDefaults();
    // The slider's value is stored as it moves, then the bubble above the thumb is moved to match.
    defaults.setFloat(cell->slider()->value(), QString::fromLatin1(kIntervalKey));
    defaults.synchronize();
    cell->slider()->positionAndUpdatePopupView();
}

void RCProviderSettingController::resetInterval()
{
    // When the gap is already 900 nothing is written or reloaded.
    if (intervalValue() == double(kDefaultInterval))
        return;
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setFloat(kDefaultInterval, QString::fromLatin1(kIntervalKey));
    defaults.synchronize();
    // The reload makes cellForRow set the slider back to the stored 900.
    m_tableView->reloadData();
}

void RCProviderSettingController::testInterval()
{
    // Changes to channel 325 through the SDK, so the stored gap between digit commands can be
    // tried out.
    CorvexSDK::changeChannel(kTestChannel);
}

void RCProviderSettingController::home()
{
    // Leaves the remote by popping the tab bar controller from its enclosing navigation controller
    // and showing that controller's bar again; without either container nothing happens.
    if (TabBarController* tabs = tabBarController()) {
        if (NavigationController* outer = tabs->navigationController()) {
            outer->popViewController(true);
            outer->setNavigationBarHidden(false, true);
        }
    }
}
