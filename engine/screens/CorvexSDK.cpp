/*
 * Ties the remote engine to the app's screens through a registry the app fills with panel, module,
 * settings, stack and tab-container makers. Page builders look these up and put a placeholder
 * wherever a maker is missing or returns nothing. openDevicePannelIn makes the device current,
 * gets its tabs from pannelControllersWithDevice (each in its own stack) and pushes the container.
 * The create flow forwards or stores its completion and pushes its first screen by nib name. The
 * instance then watches the host stack to restore its bar at the root.
 */
#include "engine/screens/CorvexSDK.h"

#include "engine/CXDeviceType.h"
#include "engine/CXHostSettings.h"
#include "engine/CXModelConfigModel.h"
#include "engine/RDConnection.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/RemoteControlData.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CXImageUtils.h"
#include "engine/screens/CXModPlaceholderViewController.h"
#include "engine/screens/CXModViewController.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "engine/screens/CXWebModViewController.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "engine/screens/SoundOutputDevices.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TabBarController.h"

#include <QPixmap>
#include <QPointer>
#include <QUrl>

namespace {

enum class ModuleType { BuiltIn = 1, WebLink = 2, HTMLText = 3 };

// The built-in module pages: tab title (a key of the string table), tab image, and whether the
// page lives in the app's swipe-back stack.
struct ModuleEntry {
    const char* name;
    const char* title;
    const char* image;
    bool panStack;
};

// controllerWithModName matches module names against these entries, and builtInModuleNames lists
// them in this order.
constexpr ModuleEntry kModules[] = {
    {"pg_ctrl", "节目遥控", "icon_vod", false},
    {"ch_ctrl", "频道遥控", "icon_live", false},
    {"hot_lanmu", "热门栏目", "icon_hot", true},
    {"interact", "互动竞猜", "icon_interactive", false},
};

CorvexSDKRegistry& registry()
{
    return CorvexSDKRegistry::current();
}

int deviceTypeOf(const CorvexSDK::DevicePtr& device)
{
    // A null device counts as type 0.
    return device ? device->device_type().toInt() : 0;
}

bool hasSettingsPage(int deviceType)
{
    // Only these three box types get a settings tab.
    return deviceType == int(CXDeviceType::SetTopBox) || deviceType == int(CXDeviceType::IPTVBox)
           || deviceType == int(CXDeviceType::SatelliteBox);
}

NavigationController* stackWithTab(ViewController* root, const QString& title, const QPixmap& image,
                                   const CorvexSDK::StackMaker& maker = {})
{
    // A given maker builds the stack, for example the app's swipe-back stack. The title goes on
    // both the stack and its tab item.
    NavigationController* nav = maker ? maker(root) : new NavigationController(root);
    nav->setTitle(title);
    // TabBarItem is copied by value, so the change only takes effect through setTabBarItem.
    TabBarItem item = nav->tabBarItem();
    item.title = title;
    item.image = image;
    nav->setTabBarItem(item);
    return nav;
}

void pushScreen(NavigationController* navigation, const QString& nibName)
{
    if (!navigation)
        return;
    ViewController* screen = SceneRegistry::instance().controllerFromNib(nibName);
    // A nib name without a registered screen gets a placeholder naming it, so something is still
    // pushed.
    if (!screen)
        screen = new CXPlaceholderViewController(localizedString(QStringLiteral("暂不支持")) + QLatin1Char('\n') + nibName);
    navigation->pushViewController(screen, true);
}

// With the accessory connected the device-type chooser comes at once, else the accessory screen.
void openTips(NavigationController* navigation)
{
    if (RDConnectionManager::sharedManager().isConnected())
        pushScreen(navigation, QString::fromLatin1(CorvexSDK::kDeviceSelectNib));
    else
        pushScreen(navigation, QString::fromLatin1(CorvexSDK::kRemoteTypesNib));
}

// The placeholder that says which screen this build does not have yet.
QString missingPageMessage(const QString& what)
{
    return localizedString(QStringLiteral("暂不支持")) + QLatin1Char('\n') + what;
}

} // namespace

CorvexSDK::CorvexSDK(const QString&, const QString&)
{
    setupAudioConnection();
}

CorvexSDK::~CorvexSDK() = default;

void CorvexSDK::setupAudioConnection()
{
    // Held in m_chooser, so its scope lasts as long as this object; the connection manager is set
    // up after it.
    m_chooser = std::make_unique<corvex::Scoped<AccessoryChooserFactory>>(SoundOutputDevices::factory());
    RDConnectionManager::sharedManager().setup();
}

void CorvexSDK::registerApp(const QString& appKey, const QString& appSecret)
{
    // Only the first call creates the instance. Later keys and secrets are ignored, and the
    // constructor does not use them either.
    if (!registry().shared)
        registry().shared.reset(new CorvexSDK(appKey, appSecret));
}

CorvexSDK* CorvexSDK::shareCorvexSDK()
{
    // Null until registerApp has run.
    return registry().shared.get();
}

bool CorvexSDK::isConnected()
{
    return RDConnectionManager::sharedManager().isConnected();
}

unsigned CorvexSDK::currentRemoteType()
{
    const auto connection = RDConnectionManager::sharedManager().connection();
    // 0 without a connection; otherwise driveOf maps the accessory kind.
    return connection ? driveOf(connection->accessoryKind()) : 0;
}

void CorvexSDK::startCreateDeviceIn(ViewController* controller, CreateCompletion completion)
{
    // Only a navigation stack can host the flow; any other controller ends the call before the
    // completion is stored.
    auto* navigation = qobject_cast<NavigationController*>(controller);
    if (!navigation)
        return;
    CorvexSDK* shared = shareCorvexSDK();
    if (shared) {
        // Saves the host bar's overlay colour before the flow changes it. willShowViewController
        // puts it back once the stack is down to one page.
        shared->m_hostOverlay = navigation->navigationBar()->overlayColor();
        navigation->setDelegate(shared);
    }
    // With a sink the completion goes straight to the app. Without one it waits in the registry
    // for pendingCreateCompletion, replacing any earlier one.
    if (registry().createSink)
        registry().createSink(std::move(completion));
    else
        registry().pendingCreate = std::move(completion);
    // Both branches choose the screen by connection state; the free function serves when
    // registerApp has not run.
    if (shared)
        shared->openTipsViewIn(navigation);
    else
        openTips(navigation);
}

void CorvexSDK::openDevicePannelIn(ViewController* controller, const DevicePtr& device)
{
    RDeviceLocalControl::sharedManager().setDevice(device);
    // A tab container maker from the app wins; otherwise a plain TabBarController is used.
    TabBarController* tabs = registry().tabContainer ? registry().tabContainer() : new TabBarController();
    const QList<ViewController*> pages = pannelControllersWithDevice(device);
    tabs->setViewControllers(pages);

    // The last page (the settings page, or the panel alone) keeps its place unless it is a
    // module page.
    ViewController* last = pages.isEmpty() ? nullptr : pages.last();
    auto* lastStack = qobject_cast<NavigationController*>(last);
    ViewController* lastFirst = lastStack && !lastStack->viewControllers().isEmpty() ? lastStack->viewControllers().first() : last;
    // Example: a panel, two modules and a settings page give four tabs. The settings page is not a
    // module page, so only the first three are customizable. Without a settings page, a module
    // page comes last and all tabs are customizable.
    if (!qobject_cast<CXModViewController*>(lastFirst))
        tabs->setCustomizableViewControllers(pages.mid(0, pages.size() - 1));
    else
        tabs->setCustomizableViewControllers(pages);
    // A lone panel shows no tab bar.
    if (pages.size() == 1)
        tabs->setTabBarHidden(true);

    // The container goes onto the controller's own stack, or onto the controller when it is itself
    // a stack. With neither, it is released without being shown.
    NavigationController* navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation)
        navigation = qobject_cast<NavigationController*>(controller);
    if (navigation)
        navigation->pushViewController(tabs, true);
    else
        ViewController::releaseLater(tabs);
}

QList<ViewController*> CorvexSDK::pannelControllersWithDevice(const DevicePtr& device)
{
    ViewController* panel = deviceViewControllerWithDevice(device);
    // The panel tab is first and is always present.
    NavigationController* panelPage =
        stackWithTab(panel, localizedString(QString::fromUtf8(kPanelTabTitle)), ImageView::imageNamed(QString::fromLatin1(kPanelTabImage)));

    QList<ViewController*> pages{panelPage};
    const QString localId = device ? device->localDevice_id() : QString();
    // Module rows are read only for a device with a local id. A row of unknown type returns null
    // and adds no tab.
    if (!localId.isEmpty()) {
        for (const auto& model : CXModelConfigModel::modelsWithDeviceLocalId(localId)) {
            if (ViewController* page = controllerWithModConfig(*model, device))
                pages.append(page);
        }
    }
    if (hasSettingsPage(deviceTypeOf(device)))
        pages.append(settingControllerWithDevice(device));

    // Both layouts start the panel below the bar: the phone's "no extended edges" and "bottom
    // edge only" differ only under a translucent tab bar.
    panel->setExtendsUnderTopBar(false);
    // Extra tabs are kept only in Chinese settings and only when there is at least one. Otherwise
    // every tab after the panel is released and the panel stands alone.
    if (pages.size() >= 2 && CXHostSettings::isChinese())
        return pages;

    for (int i = 1; i < pages.size(); ++i)
        ViewController::releaseLater(pages.at(i));
    return {panelPage};
}

QString CorvexSDK::panelClassNameForType(int deviceType)
{
    // Several box types share one panel class. An unlisted type returns an empty name, which the
    // caller turns into the unsupported-device placeholder.
    switch (CXDeviceType(deviceType)) {
    case CXDeviceType::SetTopBox:
    case CXDeviceType::IPTVBox:
    case CXDeviceType::SatelliteBox:
        return QStringLiteral("AVDeviceViewController");
    case CXDeviceType::TV:
        return QStringLiteral("TVDevicesViewController");
    case CXDeviceType::DVD:
        return QStringLiteral("DVDDeviceViewController");
    case CXDeviceType::Projector:
        return QStringLiteral("ProjectorViewController");
    case CXDeviceType::Fan:
        return QStringLiteral("FanDeviceViewController");
    case CXDeviceType::AirConditioner:
        return QStringLiteral("AirConditionViewController");
    case CXDeviceType::Light:
        return QStringLiteral("LightsViewController");
    case CXDeviceType::InternetBox:
        return QStringLiteral("RCSmartTopBoxViewController");
    case CXDeviceType::RobotSweeper:
        return QStringLiteral("SweeperViewController");
    case CXDeviceType::AudioEquipment:
        return QStringLiteral("SoundDeviceViewController");
    case CXDeviceType::Camera:
        return QStringLiteral("CameraDeviceViewController");
    case CXDeviceType::AirPurifier:
        return QStringLiteral("AirPurifierViewController");
    }
    return {};
}

ViewController* CorvexSDK::deviceViewControllerWithDevice(const DevicePtr& device)
{
    const QString className = panelClassNameForType(deviceTypeOf(device));
    if (className.isEmpty())
        return new CXPlaceholderViewController(localizedString(QStringLiteral("暂不支持此类设备")));
    // value() yields an empty function for an unregistered class, so the placeholder then names
    // the class.
    const PageMaker maker = registry().panels.value(className);
    ViewController* panel = maker ? maker(device) : nullptr;
    return panel ? panel : new CXPlaceholderViewController(missingPageMessage(className));
}

ViewController* CorvexSDK::controllerWithModConfig(const CXModelConfigModel& model, const DevicePtr& device)
{
    // Type 1 is looked up among the built-in modules, types 2 and 3 become web pages, and any
    // other type gives no page.
    switch (ModuleType(model.modType())) {
    case ModuleType::BuiltIn:
        return controllerWithModName(model.modName(), model.modId(), device);
    case ModuleType::WebLink:
    case ModuleType::HTMLText:
        break;
    default:
        return nullptr;
    }
    // Type 2 loads the module link; type 3 shows the module content as HTML.
    CXWebModViewController* page = ModuleType(model.modType()) == ModuleType::WebLink
                                       ? CXWebModViewController::initWithUrlString(model.modLink())
                                       : CXWebModViewController::initWithHTMLString(model.modContent());
    page->setTitle(model.modName());
    page->setModId(model.modId());
    // The tab starts without an image. A module picture with a valid, non-empty address replaces
    // it when it arrives.
    NavigationController* nav = stackWithTab(page, model.modName(), QPixmap());
    const QUrl picture(model.modPic());
    if (ImageUrlLoader* loader = ImageUrlLoader::shared(); loader && picture.isValid() && !picture.isEmpty()) {
        QPointer<NavigationController> weakNav(nav);
        // The stack is held weakly, so an image arriving after the tab is gone is dropped.
        // cx_resizedImage makes the image count at scale 2.
        loader->loadImage(picture, nav, [weakNav](const QImage& image) {
            if (!weakNav || image.isNull())
                return;
            TabBarItem item = weakNav->tabBarItem();
            item.image = QPixmap::fromImage(cx_resizedImage(image));
            weakNav->setTabBarItem(item);
        });
    }
    return nav;
}

ViewController* CorvexSDK::controllerWithModName(const QString& modName, qint64 modId, const DevicePtr& device)
{
    // Only names listed in kModules give a page; any other name returns null.
    for (const ModuleEntry& entry : kModules) {
        if (modName != QLatin1String(entry.name))
            continue;
        const PageMaker maker = registry().modules.value(modName);
        ViewController* made = maker ? maker(device) : nullptr;
        const QString title = localizedString(QString::fromUtf8(entry.title));
        CXModViewController* page = qobject_cast<CXModViewController*>(made);
        // A made page that is not a module page is released later and replaced, so the tab always
        // holds a module page carrying the id.
        if (!page) {
            if (made)
                ViewController::releaseLater(made);
            page = new CXModPlaceholderViewController(missingPageMessage(title));
        }
        page->setModId(modId);
        page->setExtendsUnderTopBar(false);
        return stackWithTab(page, title, ImageView::imageNamed(QString::fromLatin1(entry.image)),
                            entry.panStack ? registry().panStack : StackMaker());
    }
    return nullptr;
}

QStringList CorvexSDK::builtInModuleNames()
{
    QStringList names;
    for (const ModuleEntry& entry : kModules)
        names << QString::fromLatin1(entry.name);
    return names;
}

ViewController* CorvexSDK::settingControllerWithDevice(const DevicePtr& device)
{
    const QString title = localizedString(QString::fromUtf8(kSettingsTabTitle));
    // One settings maker serves every device type that has a settings tab; without it, a
    // placeholder titled with the tab name appears.
    ViewController* page = registry().settings ? registry().settings(device) : nullptr;
    if (!page)
        page = new CXPlaceholderViewController(missingPageMessage(title));
    return stackWithTab(page, title, ImageView::imageNamed(QString::fromLatin1(kSettingsTabImage)));
}

void CorvexSDK::pushRCDeviceSelectViewIn(NavigationController* navigation)
{
    pushScreen(navigation, QString::fromLatin1(kDeviceSelectNib));
}

void CorvexSDK::openTipsViewIn(NavigationController* navigation)
{
    // When connected, goes straight to the device-type screen; otherwise the accessory screen
    // comes first, the same choice openTips makes.
    if (isConnected())
        showDeviceTypeIn(navigation);
    else
        showRCConnectionSettingIn(navigation);
}

void CorvexSDK::showDeviceTypeIn(NavigationController* navigation)
{
    pushRCDeviceSelectViewIn(navigation);
}

void CorvexSDK::showRCConnectionSettingIn(NavigationController* navigation)
{
    pushScreen(navigation, QString::fromLatin1(kRemoteTypesNib));
}

bool CorvexSDK::deleteDevice(const DevicePtr& device)
{
    if (!device)
        return false;
    // A device outside a store cannot be deleted; false is returned and nothing is changed.
    ManagedObjectContext* context = device->managedObjectContext();
    if (!context)
        return false;
    const QString localId = device->localDevice_id();
    // The remote, its key codes and its panel pages go in one commit: a remote never comes back
    // without its keys, whatever stops the delete.
    StoreTransaction action(*context);
    // Each failing step returns false before commit() is reached.
    if (!CXModelConfigModel::deleteModelsWithDeviceLocalId(localId))
        return false;
    // The remote's key codes go with it, so no later lookup finds a deleted remote's codes.
    if (!localId.isEmpty() && !RemoteControlData::deleteRemoteDatasWithLocalRid(localId))
        return false;
    context->deleteObject(device);
    if (!action.commit())
        return false;
    RDeviceLocalControl& current = RDeviceLocalControl::sharedManager();
    // The current device is cleared when it is the same object, or another object with the same
    // local id.
    if (current.device() == device || (current.device() && !localId.isEmpty() && current.device()->localDevice_id() == localId))
        current.setDevice(nullptr);
    return true;
}

void CorvexSDK::sendSinleRemoteCMD(const QString& key)
{
    // Uses the device made current by openDevicePannelIn; without one an error message is shown
    // and nothing is sent.
    const DevicePtr device = RDeviceLocalControl::sharedManager().device();
    if (!device) {
        CXHudView::showErrorMessage(localizedString(QString::fromUtf8(kNoRemoteMessage)));
        return;
    }
    // A temporary control bound to the device sends the key.
    RDeviceLocalControl(device).sendSingleCMDWithKey(key);
}

void CorvexSDK::sendSinleRemoteCMD(const QString& key, const DevicePtr& device)
{
    RDeviceLocalControl(device).sendSingleCMDWithKey(key);
}

bool CorvexSDK::validateSinleRemoteCMD(const QString& key, const DevicePtr& device)
{
    return RDeviceLocalControl(device).validateRemoteDatasForkey(key);
}

void CorvexSDK::changeChannel(unsigned channelNumber)
{
    const DevicePtr device = RDeviceLocalControl::sharedManager().device();
    if (!device) {
        CXHudView::showErrorMessage(localizedString(QString::fromUtf8(kNoRemoteMessage)));
        return;
    }
    RDeviceLocalControl(device).changeChannel(channelNumber);
}

void CorvexSDK::registerPanel(const QString& className, PageMaker maker)
{
    // Inserting under an existing name replaces the earlier maker.
    registry().panels.insert(className, std::move(maker));
}

void CorvexSDK::registerModulePage(const QString& modName, PageMaker maker)
{
    registry().modules.insert(modName, std::move(maker));
}

void CorvexSDK::registerSettingsPage(PageMaker maker)
{
    registry().settings = std::move(maker);
}

void CorvexSDK::setPanNavigationMaker(StackMaker maker)
{
    registry().panStack = std::move(maker);
}

void CorvexSDK::setTabContainerMaker(TabContainerMaker maker)
{
    registry().tabContainer = std::move(maker);
}

void CorvexSDK::setCreateCompletionSink(CreateCompletionSink sink)
{
    registry().createSink = std::move(sink);
}

CorvexSDK::CreateCompletion CorvexSDK::pendingCreateCompletion()
{
    // Returns a copy and leaves the stored completion in place.
    return registry().pendingCreate;
}

void CorvexSDK::willShowViewController(NavigationController* nav, ViewController*, bool)
{
    // Acts only once the stack holds a single page. It then drops itself as delegate, so this runs
    // once per flow.
    if (nav->viewControllers().size() != 1)
        return;
    nav->setDelegate(nullptr);
    // The flow's pages changed the bar: it looks again as its first screen had it (a fixed white
    // hid the home's white title and buttons on its see-through bar).
    if (m_hostOverlay.isValid())
        nav->navigationBar()->setOverlayColor(m_hostOverlay);
    else
        nav->navigationBar()->resetOverlay();
}
