#include "setup/SetupInstall.h"

#include "engine/screens/CorvexSDK.h"
#include "platform/ui/SceneRegistry.h"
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
    // The home's QR button and its connection guide scene action.
    scenes.registerScene(QString::fromLatin1(QRViewController::kStoryboard), QString::fromLatin1(QRViewController::kSceneIdentifier),
                         [] { return new QRViewController(); });
    scenes.registerNib(QString::fromLatin1(RCConnectSettingViewController::kNibName),
                       [] { return new RCConnectSettingViewController(); });
    CorvexSDK::setCreateCompletionSink(
        [](CorvexSDK::CreateCompletion completion) { RDCreateManager::sharedManager().setCompletion(std::move(completion)); });
}
