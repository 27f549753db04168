#include "setup/SetupInstall.h"

#include "engine/RemoteDevice.h"
#include "engine/screens/CorvexSDK.h"
#include "platform/ui/SceneRegistry.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/channels/RCProviderSettingController.h"
#include "setup/operator/ChannelTableDownloader.h"
#include "setup/operator/CityProviderSelectCell.h"
#include "setup/operator/LocationSelectViewController.h"
#include "setup/operator/RCCarrierViewController.h"
#include "setup/wizard/QRViewController.h"
#include "setup/wizard/RCConnectSettingViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RDCreateManager.h"
#include "setup/wizard/RDRemoteTypesController.h"

void installSetup()
{
    // The facade opens the flow's first screens by their nib names and hands the flow's
    // completion to the flow's shared state.
    SceneRegistry& scenes = SceneRegistry::instance();
    scenes.registerNib(QString::fromLatin1(CorvexSDK::kRemoteTypesNib), [] { return new RDRemoteTypesController(); });
    scenes.registerNib(QString::fromLatin1(CorvexSDK::kDeviceSelectNib), [] { return new RCDeviceSelectViewController(); });
    // The set-top-box settings tab is a scene of the remote storyboard; the facade asks for it
    // with the remote. The channel table editor is also made by its nib name (without operator).
    scenes.registerScene(QString::fromLatin1(RCProviderSettingController::kStoryboard),
                         QString::fromLatin1(RCProviderSettingController::kSceneName),
                         [] { return new RCProviderSettingController(); });
    CorvexSDK::registerSettingsPage([](const CorvexSDK::DevicePtr& device) -> ViewController* {
        auto* tab = SceneRegistry::instance().scene<RCProviderSettingController>(
            QString::fromLatin1(RCProviderSettingController::kStoryboard), QString::fromLatin1(RCProviderSettingController::kSceneName));
        if (tab)
            tab->setRemoteDevice(device);
        return tab;
    });
    scenes.registerNib(QString::fromLatin1(ChannelManagerViewController::kNibName),
                       [] { return new ChannelManagerViewController(); });
    // The home's QR button and its connection guide scene action.
    scenes.registerScene(QString::fromLatin1(QRViewController::kStoryboard), QString::fromLatin1(QRViewController::kSceneIdentifier),
                         [] { return new QRViewController(); });
    scenes.registerNib(QString::fromLatin1(RCConnectSettingViewController::kNibName),
                       [] { return new RCConnectSettingViewController(); });
    CorvexSDK::setCreateCompletionSink(
        [](CorvexSDK::CreateCompletion completion) { RDCreateManager::sharedManager().setCompletion(std::move(completion)); });
    // The operator chooser, opened by the set-top-box settings tab, and its all-cities page.
    scenes.registerNib(QString::fromLatin1(RCCarrierViewController::kNibName), [] { return new RCCarrierViewController(); });
    scenes.registerNib(QString::fromLatin1(LocationSelectViewController::kNibName),
                       [] { return new LocationSelectViewController(); });
    scenes.registerViewNib(QString::fromLatin1(CityProviderSelectCell::kNibName), [] { return new CityProviderSelectCell(); });
    // Every screen that keeps an operator downloads its channel table through the helper.
    ChannelTableDownloader::install();
}
