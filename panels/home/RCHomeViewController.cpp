/*
 * Runs the home screen: the stored remotes sit in a two-column grid with one add cell after them.
 * A fetched results controller fills m_rcArray, and the grid's data source and delegate methods
 * build cells from it. A long press enters the edit mode and attaches a tap recognizer that ends
 * it. A cell's quick power key toggles an on/off value kept per remote in user defaults, and a
 * defaults change observer keeps visible cells in step with it. The screen also places an advert
 * from a stored shop entry, reports the accessory's connection and pushes the scanner whose result
 * becomes a QR import.
 */
#include "panels/home/RCHomeViewController.h"

#include "helpers/AppConfigure.h"
#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/BrowserRegistry.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AirConditionerPower.h"
#include "panels/home/QRImportLink.h"
#include "panels/home/RCAddDeviceCollectionViewCell.h"
#include "panels/home/RCConnectionGuide.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeGrid.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QUrl>

#include <algorithm>

namespace {

// Codes parsed from a remote's device_type text. Only these three keep a stored on/off value that
// the quick power key shows and flips.
constexpr int kAirConditioner = 7;
constexpr int kFan = 6;
constexpr int kLight = 8;

constexpr auto kTitleNib = "RCTitleView";
// These are observed only between viewDidAppear and viewDidDisappear.
constexpr auto kDidConnect = "NotificationDeviceDidConnect";
constexpr auto kDidDisconnect = "NotificationConnectDeviceDidDisConnect";
constexpr auto kUnnamed = "未命名";
constexpr auto kBack = "返回";
constexpr auto kSettings = "设置";
constexpr auto kDeleteTitle = "删除确认";
constexpr auto kDeleteMessage = "确认要删除此遥控器吗";
constexpr auto kConfirm = "确认";
constexpr auto kCancel = "取消";
constexpr auto kDeleteFailed = "删除失败！";
constexpr auto kScannerPlaceholder = "扫一扫即将推出";
constexpr auto kInvalidCode = "此二维码无效！";
constexpr auto kQrImage = "btn_qr";
constexpr auto kIconKey = "ext_link_icon";
constexpr auto kUrlKey = "ext_link_url";
const QColor kBorderColor(255, 255, 255, 84); // white at 33 %
const QColor kBarOverlay(255, 255, 255, 26);  // white at 10 %


// Only web pages are opened and loaded: a "javascript:" or "file:" entry is refused.
bool isWebAddress(const QString& text)
{
    // The text is trimmed before parsing, so surrounding spaces don't matter. An address with no
    // host, such as "http:", fails the host test even though its scheme passes.
    const QUrl url(text.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The entry is read fresh on each call, so setupAdView and adAction each see the defaults as they
// are then. A missing entry gives an empty map, and its values read as empty strings.
QVariantMap shopEntry()
{
    return UserDefaults::standardUserDefaults().dictionaryForKey(QString::fromLatin1(RCHomeViewController::kShopKey));
}

// One defaults key per remote: the prefix followed by the local id. The air conditioner's stored
// mode is read from the same dictionary, and the change observer filters notifications by this
// prefix.
QString panelStateKey(const QString& localDeviceId)
{
    return QString::fromLatin1(RCHomeViewController::kPanelStatePrefix) + localDeviceId;
}

// Any stored form is read as text, trimmed and parsed as a whole number. So " 1" and the number 1
// count as on, while "1.0", "0", a missing value or an empty string count as off.
bool isStoredOne(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok && number == 1;
}

} // namespace

RCHomeViewController::RCHomeViewController(QObject* parent) : BaseViewController(parent) { }

RCHomeViewController::~RCHomeViewController()
{
    // Without a shop the advert button is taken off the page, and then belongs to no view.
    if (m_adButton && !m_adButton->parent())
        delete m_adButton;
}

NavigationController* RCHomeViewController::makeNavigation()
{
    return new NavigationController(new RCHomeViewController());
}

// Portrait only, either way up.
unsigned RCHomeViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

// ---- Building

void RCHomeViewController::loadView()
{
    // The base call comes first so that view() exists before the build steps add their views to
    // it, in the order listed.
    BaseViewController::loadView();
    // The background runs under the see-through bar; the grid starts below it.
    setExtendsUnderTopBar(true);
    view()->setName(QStringLiteral("RCHomeViewController"));
    buildBackground();
    buildGrid();
    buildAdButton();
    buildBarItems();
}

void RCHomeViewController::buildBackground()
{
    m_background = ScreenMetrics::addBackdrop(view());
}

void RCHomeViewController::buildGrid()
{
    // Each reuse identifier is registered with a factory, and cellForItem and
    // addingRCCellForIndexPath dequeue by the same identifiers.
    m_collectionView = new CollectionView();
    m_collectionView->setName(QStringLiteral("collectionView"));
    m_collectionView->registerCell(QString::fromLatin1(RCDeviceCollectionViewCell::kReuseIdentifier),
                                   [] { return new RCDeviceCollectionViewCell(); });
    m_collectionView->registerCell(QString::fromLatin1(RCAddDeviceCollectionViewCell::kReuseIdentifier),
                                   [] { return new RCAddDeviceCollectionViewCell(); });
    // Two items of the rounded-up side may not leave the full gap; a full line spreads its room.
    m_collectionView->setMinimumInteritemSpacing(0);
    // This is the gap between rows; the gap within a row comes from the item size.
    m_collectionView->setMinimumLineSpacing(RCHomeGrid::kItemGap);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    view()->addSubview(m_collectionView);

    // The recognizer is created here but attached only by handleLongPress while editing. It is
    // parented to the controller so it lives while detached, and any tap it recognizes ends the
    // edit mode.
    m_tapGesture = new TapGestureRecognizer([this](GestureRecognizer* recognizer) { cancelLongPress(recognizer); });
    m_tapGesture->setParent(this);
    // As delegate, this screen decides in gestureRecognizerShouldReceiveTouch which touches the
    // tap recognizer gets.
    m_tapGesture->setDelegate(this);
}

void RCHomeViewController::buildAdButton()
{
    m_adButton = new Button();
    m_adButton->setName(QStringLiteral("adButton"));
    m_adButton->setClipsToBounds(true);
    view()->addSubview(m_adButton);
}

void RCHomeViewController::buildBarItems()
{
    auto* settings = new BarButtonItem(localizedString(kSettings), [this] { openSetting(); });
    navigationItem()->setLeftBarButtonItem(settings);
    const QPixmap qr = QPixmap::fromImage(imageNamed(QString::fromLatin1(kQrImage)));
    // If the image can't be loaded, the pixmap is null and the key shows the text "QR" instead.
    auto* scanner = qr.isNull() ? new BarButtonItem(QStringLiteral("QR"), [this] { openScanner(); })
                                : new BarButtonItem(qr, [this] { openScanner(); });
    navigationItem()->setRightBarButtonItem(scanner);
}

void RCHomeViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    if (isViewLoaded()) // not while the root view is still being made
        layoutViews();
}

// The one place where the screen's views get their frames.
void RCHomeViewController::layoutViews()
{
    // Metrics use the screen width, but frames use the view's bounds. The advert is pinned to the
    // bottom inside the margin: its top is height − m − advert height. The grid fills the space
    // from the bar's bottom to the advert's top, or to the view's bottom when there is no advert,
    // and its height is clamped at 0.
    const QRectF area = view()->bounds();
    const qreal w = AppInfo::instance().screenSize().width();
    qreal gridBottom = area.height();
    // setupAdView removes the button when there is no usable icon, and then the grid runs to the
    // bottom edge.
    if (m_adButton && m_adButton->superview()) {
        const qreal m = RCHomeGrid::gridMargin(w);
        const qreal height = RCHomeGrid::advertHeight(w);
        m_adButton->setFrame(QRectF(m, area.height() - m - height, area.width() - 2 * m, height));
        m_adButton->setCornerRadius(RCHomeGrid::cornerRadius(w));
        gridBottom = m_adButton->frame().top();
    }
    NavigationController* navigation = navigationController();
    // With the bar hidden or no navigation controller, the grid starts at the top of the view.
    const qreal gridTop = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    if (m_collectionView)
        m_collectionView->setFrame(QRectF(0, gridTop, area.width(), std::max<qreal>(0, gridBottom - gridTop)));
}

void RCHomeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(AppConfigure::appName());
    // This runs before layoutViews so that an advert it removes is already off the view when the
    // frames are set.
    setupAdView();

    // The title view may fail to load. Then the title stays plain and updateConnectState has
    // nothing to update.
    m_titleView = NibRegistry::instance().loadFirst<RCTitleView>(QString::fromLatin1(kTitleNib));
    if (m_titleView) {
        navigationItem()->setTitleView(m_titleView);
        if (Label* label = m_titleView->titleLabel())
            label->setText(title());
        m_titleView->setNeedsLayout();
    }
    // The bar shows this title on screens pushed above the home.
    navigationItem()->setBackBarButtonItem(new BarButtonItem(localizedString(kBack)));

    if (m_adButton) {
        m_adButton->setBorderColor(kBorderColor);
        m_adButton->setBorderWidth(1);
    }
    layoutViews();
    // Fills m_rcArray from the store and reloads the grid once it has its frame.
    loadRemoteControllerList();
    // A panel (the air conditioner's) switches its remote too: the quick power key follows the
    // stored state whenever it changes, also while a panel covers this screen. The change may be
    // made on another thread; the cells are touched on the main one.
    QPointer<RCHomeViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(UserDefaults::kDidChangeNotification), [self](const Notification& change) {
            // The notification's object is the changed key, so only per-remote state keys pass.
            if (!change.object.toString().startsWith(QLatin1String(kPanelStatePrefix)))
                return;
            Scheduler::instance().runOnMain([self] {
                if (self)
                    self->reloadPowerStates();
            });
        });
    // A drag that scrolls the grid makes this tap fail, so scrolling while editing keeps the edit
    // mode.
    if (m_collectionView && m_collectionView->panGestureRecognizer())
        m_tapGesture->requireGestureRecognizerToFail(m_collectionView->panGestureRecognizer());
    // While editing, a tap on a cell, on the add cell or between them ends the edit mode: the
    // grid's item tap, nearer the touch, must leave that tap to this screen first.
    if (m_collectionView && m_collectionView->itemTapGestureRecognizer())
        m_collectionView->itemTapGestureRecognizer()->requireGestureRecognizerToFail(m_tapGesture);
}

void RCHomeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    NavigationBar* bar = navigation->navigationBar();
    // The bar's look is set on every appearance, not once.
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    bar->setOverlayColor(kBarOverlay);
    bar->setShadowHidden(true);
    navigation->setNavigationBarHidden(false, animated);
    layoutViews();
}

void RCHomeViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The connection dot is read directly because connection notifications are observed only while
    // the screen is shown.
    updateConnectState(CorvexSDK::isConnected());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing the observers before adding them keeps a repeated appearance from registering each
    // handler twice.
    center.removeObserver(this, QString::fromLatin1(kDidConnect));
    center.removeObserver(this, QString::fromLatin1(kDidDisconnect));
    center.addObserver(this, QString::fromLatin1(kDidConnect), [this](const Notification&) { deviceDidConnect(); });
    center.addObserver(this, QString::fromLatin1(kDidDisconnect), [this](const Notification&) { deviceDidDisConnect(); });
    // The drawer can be dragged open from anywhere on the home. didSelectItem turns this off when
    // a remote or the create flow is pushed.
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->setPanMode(SideDrawerController::PanMode::FullView);
}

void RCHomeViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Only an edit in progress ends: redrawing every cell as a remote's panel opens over the
    // home was a tenth of the opening's time.
    if (isEditing())
        setEditing(false, false);
}

void RCHomeViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, QString::fromLatin1(kDidConnect));
    center.removeObserver(this, QString::fromLatin1(kDidDisconnect));
}

// ---- Grid

int RCHomeViewController::numberOfItems(CollectionView*, int)
{
    // The extra item is the add cell, so an empty store still gives one item.
    return int(m_rcArray.size()) + 1;
}

CollectionViewCell* RCHomeViewController::cellForItem(CollectionView* collectionView, const IndexPath& indexPath)
{
    if (!isRCCell(indexPath))
        return addingRCCellForIndexPath(collectionView, indexPath);
    auto* cell = static_cast<RCDeviceCollectionViewCell*>(
        collectionView->dequeueReusableCell(QString::fromLatin1(RCDeviceCollectionViewCell::kReuseIdentifier), indexPath));
    // A dequeued cell may carry another remote's text, blocks and power state, so fillCell sets
    // all of them each time.
    fillCell(cell, m_rcArray.at(indexPath.item()));
    return cell;
}

void RCHomeViewController::fillCell(RCDeviceCollectionViewCell* cell, const DevicePtr& device)
{
    QPointer<RCHomeViewController> self(this);
    // The long press reaches this screen however often the cell is reused.
    LongPressGestureRecognizer* longPress = cell->longPressGest();
    // The property marks a recognizer that already has this screen's target. longPressGest returns
    // the same recognizer for a reused cell, so without the mark each reuse would add another
    // target and fire handleLongPress repeatedly.
    if (!longPress->property("homeTarget").toBool()) {
        longPress->addTarget([self](GestureRecognizer* recognizer) {
            if (self)
                self->handleLongPress(recognizer);
        });
        longPress->setProperty("homeTarget", true);
    }
    const QString brand = device->brandName();
    // An empty brand shows the unnamed text, and an empty own name falls back to the model.
    cell->nameLabel()->setText(brand.isEmpty() ? localizedString(kUnnamed) : brand);
    const QString ownName = device->show_name();
    cell->displayNameLabel()->setText(ownName.isEmpty() ? device->device_model() : ownName);
    cell->deviceTypeIcon()->setImage(QPixmap::fromImage(device->deviceTypeImage()));
    // setEditing reloads the grid, so every cell's delete badge follows the mode.
    cell->deleteButton()->setHidden(!isEditing());
    // The blocks hold the remote weakly. Once it is released, its keys do nothing.
    std::weak_ptr<RemoteDevice> weakDevice = device;
    cell->setDeleteBlock([self, weakDevice](RCDeviceCollectionViewCell*) {
        if (self)
            if (auto remote = weakDevice.lock())
                self->showDeleteConfirmation(remote);
    });
    // Delete on the remote with the keyboard's focus asks as its delete badge does, in the edit
    // mode or not.
    KeyCommands::setAction(cell, KeyCommands::Command::Delete, [self, weakDevice] {
        if (self)
            if (auto remote = weakDevice.lock())
                self->showDeleteConfirmation(remote);
    });
    cell->setPowerBlock([self, weakDevice](RCDeviceCollectionViewCell* tapped) {
        if (self)
            if (auto remote = weakDevice.lock())
                self->sendPowerValueWithDevice(remote, tapped);
    });
    showPowerState(cell, device);
}

void RCHomeViewController::showPowerState(RCDeviceCollectionViewCell* cell, const DevicePtr& device)
{
    // A device_type that isn't a number parses to 0, which is none of the three codes, so the key
    // shows off.
    const int type = device->device_type().trimmed().toInt();
    if (type == kFan || type == kAirConditioner || type == kLight)
        cell->setPowerOn(loadPowerWithLocalDeviceId(device->localDevice_id()));
    else
        cell->setPowerOn(false);
}

void RCHomeViewController::reloadPowerStates()
{
    if (!m_collectionView)
        return;
    // Only visible cells are refreshed; the others get their state from fillCell when they are
    // dequeued. The add cell fails the cast, and paths outside the list are skipped.
    for (CollectionViewCell* shown : m_collectionView->visibleCells()) {
        auto* cell = qobject_cast<RCDeviceCollectionViewCell*>(shown);
        const std::optional<IndexPath> path = cell ? m_collectionView->indexPathForCell(cell) : std::nullopt;
        if (path && path->item() >= 0 && path->item() < m_rcArray.size())
            showPowerState(cell, m_rcArray.at(path->item()));
    }
}

CollectionViewCell* RCHomeViewController::addingRCCellForIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    CollectionViewCell* cell =
        collectionView->dequeueReusableCell(QString::fromLatin1(RCAddDeviceCollectionViewCell::kReuseIdentifier), indexPath);
    const qreal w = AppInfo::instance().screenSize().width();
    // Border and corner are set each time the add cell is dequeued, with the corner scaled to the
    // screen width.
    cell->setBorderWidth(1);
    cell->setBorderColor(kBorderColor);
    cell->setCornerRadius(RCHomeGrid::cornerRadius(w));
    return cell;
}

std::optional<QSizeF> RCHomeViewController::sizeForItem(CollectionView*, const IndexPath&)
{
    // The add cell and every remote get the same size.
    return RCHomeGrid::itemSizeForScreen(AppInfo::instance().screenSize());
}

std::optional<EdgeInsets> RCHomeViewController::insetForSection(CollectionView*, int)
{
    return RCHomeGrid::sectionInsetForScreen(AppInfo::instance().screenSize(), hasRCDevices());
}

void RCHomeViewController::didSelectItem(CollectionView*, const IndexPath& indexPath)
{
    // In the edit mode a tap selects nothing; the tap recognizer ends the mode instead.
    if (isEditing())
        return;
    if (isLastRow(indexPath)) {
        QPointer<RCHomeViewController> self(this);
        // The create flow pushes onto this navigation stack. Its completion pops back to the home,
        // animated only when no new remote will open.
        CorvexSDK::startCreateDeviceIn(navigationController(), [self](const QList<CorvexSDK::DevicePtr>& devices, const QString&) {
            if (!self)
                return;
            // An empty answer has nothing to open.
            const bool opens = !devices.isEmpty() && devices.first();
            // A stack in the middle of an animated pop takes no push: when the new remote opens,
            // the flow leaves at once and the remote's pages slide in instead.
            if (NavigationController* navigation = self->navigationController())
                navigation->popToViewController(self, !opens);
            CXHudView::showSuccessMessage(localizedString(RemoteImport::kCreatedMessage));
            if (opens)
                CorvexSDK::openDevicePannelIn(self, devices.first());
        });
    } else if (indexPath.item() >= 0 && indexPath.item() < m_rcArray.size()) {
        CorvexSDK::openDevicePannelIn(this, m_rcArray.at(indexPath.item()));
    }
    // The drawer's drag is turned off once another screen is pushed, and viewDidAppear turns it
    // back on.
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->setPanMode(SideDrawerController::PanMode::None);
}

// ---- The live list

FetchedResultsController& RCHomeViewController::fetchedResultsController()
{
    // The controller is created lazily on first use and sorted by update_time ascending, so the
    // most recently updated remotes come last, just before the add cell.
    if (!m_fetchedResultsController) {
        FetchRequest request;
        request.entityName = QStringLiteral("RemoteDevice");
        request.sortDescriptors = {SortDescriptor{QStringLiteral("update_time"), true}};
        m_fetchedResultsController =
            std::make_unique<FetchedResultsController>(request, CXDBManager::sharedDBManager().managedObjectContext());
        m_fetchedResultsController->setDelegate(this);
    }
    return *m_fetchedResultsController;
}

void RCHomeViewController::loadRemoteControllerList()
{
    FetchedResultsController& controller = fetchedResultsController();
    controller.performFetch(); // a failed fetch leaves an empty list
    m_rcArray.clear();
    // The list is rebuilt from the fetch rather than merged, so it always mirrors the store's
    // order.
    for (const auto& object : controller.fetchedObjects())
        m_rcArray << std::static_pointer_cast<RemoteDevice>(object);
    if (m_collectionView)
        m_collectionView->reloadData();
}

void RCHomeViewController::controllerDidChangeContent(FetchedResultsController* controller)
{
    // The list is replaced at once inside the callback, while the grid's reload is queued.
    // deleteRDeive relies on this order.
    m_rcArray.clear();
    for (const auto& object : controller->fetchedObjects())
        m_rcArray << std::static_pointer_cast<RemoteDevice>(object);
    QPointer<RCHomeViewController> self(this);
    Scheduler::instance().runOnMain([self] {
        if (!self)
            return;
        // When the last remote goes, the edit mode ends and the tap recognizer is detached.
        if (self->m_rcArray.isEmpty())
            self->cancelLongPress(nullptr);
        if (self->m_collectionView)
            self->m_collectionView->reloadData();
    });
}

// ---- Quick power key

void RCHomeViewController::sendPowerValueWithDevice(const DevicePtr& device, RCDeviceCollectionViewCell* cell)
{
    // The quick key does nothing in the edit mode or without a remote.
    if (isEditing() || !device)
        return;
    const int type = device->device_type().trimmed().toInt();
    const QString localId = device->localDevice_id();
    const bool keepsState = type == kAirConditioner || type == kFan || type == kLight;
    // The on/off value is read before sending, and only for the three stateful types; the others
    // always count as off.
    const bool wasOn = keepsState && loadPowerWithLocalDeviceId(localId);
    QString key = QStringLiteral("power");
    // For an air conditioner the key comes from the stored panel state, whatever the cell shows.
    // Other stateful remotes send "poweroff" only when the cell shows on and the remote has that
    // code; otherwise they send "power".
    if (type == kAirConditioner) {
        // What the panel's own power key sends: "off", or the stored mode and temperature.
        key = AirConditionerPower::keyForState(
            UserDefaults::standardUserDefaults().dictionaryForKey(panelStateKey(localId)));
    } else if (keepsState && cell && cell->isPowerOn() && CorvexSDK::validateSinleRemoteCMD(QStringLiteral("poweroff"), device)) {
        key = QStringLiteral("poweroff");
    }
    // A key without a code is never shown as sent, and the appliance's state stays as it was.
    if (!CorvexSDK::validateSinleRemoteCMD(key, device)) {
        CXHudView::showMessage(localizedString(QString::fromUtf8(AirConditionerPower::kNoCode)));
        return;
    }
    // Without an accessory the send brings up the chooser instead: nothing went out either.
    const bool sends = CorvexSDK::isConnected();
    CorvexSDK::sendSinleRemoteCMD(key, device);
    // The stored value changes only for stateful types with an accessory connected.
    if (!keepsState || !sends)
        return;
    // savePower flips the same stored value that wasOn was read from, so the cell shows the new
    // value. For example, a stored "1" gives wasOn true, the save writes "0" and the cell turns
    // off. The defaults change then also triggers reloadPowerStates.
    savePowerWithLocalDeviceId(localId);
    if (cell)
        cell->setPowerOn(!wasOn);
}

bool RCHomeViewController::loadPowerWithLocalDeviceId(const QString& localDeviceId)
{
    // An empty id counts as off without reading defaults.
    if (localDeviceId.isEmpty())
        return false;
    const QVariantMap state = UserDefaults::standardUserDefaults().dictionaryForKey(panelStateKey(localDeviceId));
    return isStoredOne(state.value(QString::fromLatin1(kPowerKey)));
}

bool RCHomeViewController::savePowerWithLocalDeviceId(const QString& localDeviceId)
{
    if (localDeviceId.isNull())
        return false;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = panelStateKey(localDeviceId);
    QVariantMap state = defaults.dictionaryForKey(key);
    const bool wasOn = isStoredOne(state.value(QString::fromLatin1(kPowerKey)));
    // Values are written as "0" or "1". Anything isStoredOne doesn't read as 1, such as "yes",
    // counts as off and becomes "1".
    state.insert(QString::fromLatin1(kPowerKey), wasOn ? QStringLiteral("0") : QStringLiteral("1"));
    defaults.setObject(state, key);
    // Reports whether defaults were written out.
    return defaults.synchronize();
}

// ---- Edit mode and deleting

void RCHomeViewController::setEditing(bool editing, bool animated)
{
    BaseViewController::setEditing(editing, animated);
    // Reloading makes every cell's delete badge follow the new mode.
    if (m_collectionView)
        m_collectionView->reloadData();
}

void RCHomeViewController::handleLongPress(GestureRecognizer*)
{
    setEditing(true, true);
    // The view check keeps repeated long presses from attaching the recognizer twice.
    if (!m_tapGesture->view())
        view()->addGestureRecognizer(m_tapGesture);
}

void RCHomeViewController::cancelLongPress(GestureRecognizer*)
{
    setEditing(false, true);
    // The recognizer stays owned by the controller after it is detached, ready for the next long
    // press.
    if (View* attached = m_tapGesture->view())
        attached->removeGestureRecognizer(m_tapGesture);
}

bool RCHomeViewController::gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View* touched)
{
    if (recognizer != m_tapGesture)
        return BaseViewController::gestureRecognizerShouldReceiveTouch(recognizer, touched);
    // The delete and power keys keep working in the edit mode (a touch on a button's picture
    // or title is a touch on the button).
    for (QWidget* widget = touched; widget; widget = widget->parentWidget()) {
        if (qobject_cast<Button*>(widget))
            return false;
    }
    return true;
}

void RCHomeViewController::showDeleteConfirmation(const DevicePtr& device)
{
    QPointer<RCHomeViewController> self(this);
    std::weak_ptr<RemoteDevice> weakDevice = device;
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, localizedString(kDeleteTitle), localizedString(kDeleteMessage), localizedString(kCancel), localizedString(kConfirm),
        [self, weakDevice](AlertView*, QObject*, int index) {
            // Any index other than 1 leaves the remote in place. A remote that has been released
            // by then is skipped.
            if (index != 1 || !self)
                return;
            if (auto remote = weakDevice.lock())
                self->deleteRDeive(remote);
        });
}

void RCHomeViewController::deleteRDeive(const DevicePtr& device)
{
    // The index is taken before deleting, because the delete triggers the store's change handler,
    // which replaces m_rcArray.
    const int index = int(m_rcArray.indexOf(device));
    if (!CorvexSDK::deleteDevice(device)) {
        HudView::showErrorMessage(localizedString(kDeleteFailed));
        return;
    }
    if (!m_collectionView)
        return;
    // The store's change handler has already replaced the list during the save, so the grid's
    // count agrees with deleting that one item.
    if (index >= 0 && index < m_collectionView->numberOfItems(0) - 1) {
        m_collectionView->performBatchUpdates([this, index] { m_collectionView->deleteItems({IndexPath::forItem(index, 0)}); });
    }
    m_collectionView->reloadData();
}

// ---- Connection dot

void RCHomeViewController::deviceDidConnect()
{
    updateConnectState(true);
}

void RCHomeViewController::deviceDidDisConnect()
{
    updateConnectState(false);
}

void RCHomeViewController::updateConnectState(bool connected)
{
    // Without a title view there is no connection dot to update.
    if (m_titleView)
        m_titleView->setStatusOn(connected);
}

// ---- Advert and scanner

void RCHomeViewController::setupAdView()
{
    if (!m_adButton)
        return;
    // Unless the icon is a web address, the button leaves the view. layoutViews then gives the
    // grid the full height, and the destructor deletes the detached button.
    const QString icon = shopEntry().value(QString::fromLatin1(kIconKey)).toString();
    if (icon.isEmpty() || !isWebAddress(icon)) {
        m_adButton->removeFromSuperview();
        return;
    }
    m_adButton->setBackgroundImageWithUrl(QUrl(icon.trimmed()));
    // setupAdView runs only from viewDidLoad, so the target is added once.
    m_adButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { adAction(); });
}

void RCHomeViewController::adAction()
{
    // The link is read at tap time, and showWebviewWithURLString checks it before anything is
    // pushed.
    const QString url = shopEntry().value(QString::fromLatin1(kUrlKey)).toString();
    if (!url.isEmpty())
        showWebviewWithURLString(url);
}

void RCHomeViewController::showWebviewWithURLString(const QString& url)
{
    if (!isWebAddress(url))
        return;
    BrowserRegistry::push(navigationController(), url.trimmed());
}

void RCHomeViewController::openScanner()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // If the scene can't be made, a placeholder screen is pushed instead. prepareForSegue marks it
    // the same way.
    ViewController* scanner = SceneRegistry::instance().instantiateScene(QString::fromLatin1(kStoryboard),
                                                                         QString::fromLatin1(kScannerSegue));
    if (!scanner)
        scanner = new CXPlaceholderViewController(localizedString(kScannerPlaceholder));
    prepareForSegue(QString::fromLatin1(kScannerSegue), scanner);
    navigation->pushViewController(scanner, true);
}

void RCHomeViewController::prepareForSegue(const QString& identifier, ViewController* destination)
{
    // The scanner finds the home here and hands it what it read.
    if (identifier == QLatin1String(kScannerSegue) && destination)
        destination->setProperty("scanDelegate", QVariant::fromValue<QObject*>(this));
}

// ---- Scene actions

void RCHomeViewController::openSetting()
{
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->openLeft(true);
}

void RCHomeViewController::backAction()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void RCHomeViewController::showRCConnectionSetting()
{
    QPointer<RCHomeViewController> self(this);
    // Once the connection guide finishes, enterRemoteControl pops back to the root.
    RCConnectionGuide::push(navigationController(), [self] {
        if (self)
            self->enterRemoteControl();
    });
}

void RCHomeViewController::enterRemoteControl()
{
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

// ---- QR import

void RCHomeViewController::scanDidSuccess(const QString& text)
{
    // Called on the scanner's queue: screens and the store are touched on the main thread only.
    QPointer<RCHomeViewController> self(this);
    Scheduler::instance().runOnMain([self, text] {
        if (!self)
            return;
        // The scanner is popped before parsing, so error and success messages appear over the
        // home.
        if (NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
        self->parseScanResult(text);
    });
}

void RCHomeViewController::parseScanResult(const QString& text)
{
    const std::optional<QRImportLink> link = QRImportLink::parse(text);
    if (!link) {
        CXHudView::showErrorMessage(localizedString(kInvalidCode));
        return;
    }
    requestDevicesWithCodesets(link->codesets(), link->names());
}

CXRequestHelper& RCHomeViewController::requestHelper()
{
    // The request helper belongs to m_import.
    return m_import.requestHelper();
}

void RCHomeViewController::requestDevicesWithCodesets(const QStringList& codesets, const QStringList& names)
{
    QPointer<RCHomeViewController> self(this);
    // m_import runs the request. The block checks self because the answer may arrive after this
    // screen is gone.
    m_import.request(codesets, names, [self](const QList<DevicePtr>& imported) {
        if (self)
            self->showImported(imported);
    });
}

void RCHomeViewController::showImported(const QList<DevicePtr>& imported)
{
    // imported must hold at least one remote, since first() is read unchecked.
    const QString first = imported.first()->localDevice_id();
    // After the grid's own reload, which the store's change queued first.
    QPointer<RCHomeViewController> self(this);
    Scheduler::instance().runOnMain([self, first] {
        if (!self || !self->m_collectionView)
            return;
        // The list has been replaced by the store's change, so the remote is found by its local
        // id, not by any earlier index.
        for (int item = 0; item < self->m_rcArray.size(); ++item) {
            if (self->m_rcArray.at(item)->localDevice_id() == first) {
                // Item frames are laid out before scrolling, so the scroll has a position to go
                // to.
                self->m_collectionView->layoutIfNeeded();
                self->m_collectionView->scrollToItem(IndexPath::forItem(item, 0), true);
                return;
            }
        }
    });
}
