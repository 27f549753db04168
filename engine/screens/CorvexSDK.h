#pragma once

#include "engine/AccessoryChooserFactory.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NavigationController.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CXModelConfigModel;
class RemoteDevice;
class TabBarController;
class ViewController;

// The one entry point through which the screens use the remote engine: registration, the
// add-remote flow, opening a remote as a tab container of its key panel and module pages,
// deleting a remote, sending a key or a channel number, and the accessory connection.
//
// The engine does not know the screens of the later parts of the app. They register here at
// start-up: key panels by class name, built-in module pages by module name, the settings page
// of set-top boxes, the wizard's first screens (by nib name in the scene registry), and the
// containers the app uses. A page that is not registered shows as a placeholder page with a
// short message; nothing here ever crashes for a missing page. Main thread only.
class CorvexSDK final : public QObject, public NavigationControllerDelegate {
    Q_OBJECT

public:
    using DevicePtr = std::shared_ptr<RemoteDevice>;
    // The wizard's answer: the new remotes, or an error text.
    using CreateCompletion = std::function<void(const QList<DevicePtr>& devices, const QString& error)>;
    // Makes a page for the remote (the maker hands the remote to the page).
    using PageMaker = std::function<ViewController*(const DevicePtr& device)>;
    // Wraps a root page into a navigation stack.
    using StackMaker = std::function<NavigationController*(ViewController* root)>;
    using TabContainerMaker = std::function<TabBarController*()>;
    // Where the wizard keeps the add-remote completion until it saved a remote.
    using CreateCompletionSink = std::function<void(CreateCompletion completion)>;

    static constexpr auto kPanelTabTitle = "遥控器";
    static constexpr auto kPanelTabImage = "RCIconWIFI";
    static constexpr auto kSettingsTabTitle = "遥控设置";
    static constexpr auto kSettingsTabImage = "icon_set";
    static constexpr auto kNoRemoteMessage = "请选择遥控器";
    static constexpr auto kDeviceSelectNib = "RCDeviceSelectViewController";
    static constexpr auto kRemoteTypesNib = "RDRemoteTypesController";

    // Registration: the first call makes the shared instance (kept in the installed
    // CorvexSDKRegistry) and sets up the audio connection, with the accessory chooser installed
    // for the instance's life; later calls do nothing. Key and secret are not kept.
    static void registerApp(const QString& appKey, const QString& appSecret);
    // The shared instance; null before registration.
    [[nodiscard]] static CorvexSDK* shareCorvexSDK();

    [[nodiscard]] static bool isConnected();
    // The drive number of the connected accessory kind (1 direct-drive, 2 FSK), 0 without a
    // connection.
    [[nodiscard]] static unsigned currentRemoteType();

    // Remotes and pages.
    static void startCreateDeviceIn(ViewController* controller, CreateCompletion completion);
    static void openDevicePannelIn(ViewController* controller, const DevicePtr& device);
    [[nodiscard]] static QList<ViewController*> pannelControllersWithDevice(const DevicePtr& device);
    // The key panel of the remote's device type, or a placeholder page.
    [[nodiscard]] static ViewController* deviceViewControllerWithDevice(const DevicePtr& device);
    // The panel's class name for a device type; empty for a type outside the table.
    [[nodiscard]] static QString panelClassNameForType(int deviceType);
    [[nodiscard]] static ViewController* controllerWithModConfig(const CXModelConfigModel& model, const DevicePtr& device);
    // A built-in module page in its container; null for a name outside the module table.
    [[nodiscard]] static ViewController* controllerWithModName(const QString& modName, qint64 modId, const DevicePtr& device);
    // The names of the built-in module pages, in table order.
    [[nodiscard]] static QStringList builtInModuleNames();
    [[nodiscard]] static ViewController* settingControllerWithDevice(const DevicePtr& device);
    static void pushRCDeviceSelectViewIn(NavigationController* navigation);
    void openTipsViewIn(NavigationController* navigation);
    static void showDeviceTypeIn(NavigationController* navigation);
    void showRCConnectionSettingIn(NavigationController* navigation);
    // Deletes the remote with its module pages and key codes; the current remote is cleared when
    // it is this one. False when a deletion could not be saved.
    static bool deleteDevice(const DevicePtr& device);

    // Keys and channels.
    static void sendSinleRemoteCMD(const QString& key);
    static void sendSinleRemoteCMD(const QString& key, const DevicePtr& device);
    [[nodiscard]] static bool validateSinleRemoteCMD(const QString& key, const DevicePtr& device);
    static void changeChannel(unsigned channelNumber);

    // Registries filled by the later parts of the app.
    static void registerPanel(const QString& className, PageMaker maker);
    static void registerModulePage(const QString& modName, PageMaker maker);
    static void registerSettingsPage(PageMaker maker);
    // The stack of the "hot_lanmu" page (a plain navigation stack until the app registers its own).
    static void setPanNavigationMaker(StackMaker maker);
    // The remote's tab container (a plain tab container until the app registers its own).
    static void setTabContainerMaker(TabContainerMaker maker);
    static void setCreateCompletionSink(CreateCompletionSink sink);
    // The add-remote completion when no sink is registered.
    [[nodiscard]] static CreateCompletion pendingCreateCompletion();

    // NavigationControllerDelegate: the add-remote flow is back on its first page.
    void willShowViewController(NavigationController* nav, ViewController* controller, bool animated) override;

    ~CorvexSDK() override;

private:
    CorvexSDK(const QString& appKey, const QString& appSecret);
    void setupAudioConnection();

    std::unique_ptr<corvex::Scoped<AccessoryChooserFactory>> m_chooser;
    // The bar's overlay of the screen the add-remote flow started from, put back on its return.
    QColor m_hostOverlay;
};
