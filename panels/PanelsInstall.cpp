/*
 * Registers the remote panels' screens and views at start-up. Reusable kit views register their
 * own nibs. The title view's nib and the home and initial scenes go to the nib and scene
 * registries, and the facade gets the tab container maker. Each device panel is entered under its
 * class name with a factory that builds a new panel bound to the remote it is opened for. Three
 * panels are registered by hand and the other nine through one template that does the same thing.
 */
#include "panels/PanelsInstall.h"

#include "engine/screens/CorvexSDK.h"
#include "panels/devices/AVDeviceViewController.h"
#include "panels/devices/AirConditionViewController.h"
#include "panels/devices/AirPurifierViewController.h"
#include "panels/devices/CameraDeviceViewController.h"
#include "panels/devices/DVDDeviceViewController.h"
#include "panels/devices/FanDeviceViewController.h"
#include "panels/devices/LightsViewController.h"
#include "panels/devices/ProjectorViewController.h"
#include "panels/devices/RCSmartTopBoxViewController.h"
#include "panels/devices/SoundDeviceViewController.h"
#include "panels/devices/SweeperViewController.h"
#include "panels/devices/TVDevicesViewController.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCHomeViewController.h"
#include "panels/home/RCInitialViewController.h"
#include "panels/home/RCTitleView.h"
#include "panels/kit/LightTopButtonGroupView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDAddSubGroupView.h"
#include "panels/kit/RDCursorGroupView.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDLightGroupView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDPlayControlGroupView.h"
#include "panels/kit/RDTimerButton.h"
#include "panels/kit/RDTopButtonGroupView.h"
#include "panels/kit/RDVolGroupView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"

namespace {

// A panel registered under its class name, made for one remote.
template <typename Panel>
void registerDevicePanel()
{
    // The factory runs once per opening, so each remote gets its own panel instance with its
    // device already set.
    CorvexSDK::registerPanel(QString::fromLatin1(Panel::kClassName), [](const CorvexSDK::DevicePtr& device) {
        auto* panel = new Panel();
        panel->setDevice(device);
        return panel;
    });
}

} // namespace

void installPanels()
{
    // Each kit view registers its own nib through its static registerNib.
    RDAddSubButton::registerNib();
    RDTopButtonGroupView::registerNib();
    RDAddSubGroupView::registerNib();
    RDCursorView::registerNib();
    RDCursorGroupView::registerNib();
    RDVolGroupView::registerNib();
    RDPlayControlBasicView::registerNib();
    RDPlayControlGroupView::registerNib();
    LightTopButtonGroupView::registerNib();
    RDLightGroupView::registerNib();
    RDTimerButton::registerNib();
    // The title view is registered directly; the factory returns a one-element list holding a new
    // view made from its nib.
    NibRegistry::instance().registerNib(QString::fromLatin1(RCTitleView::kNibName),
                                        [] { return QList<QObject*>{RCTitleView::makeFromNib()}; });
    // The home scene is keyed by storyboard and scene identifier, and each request builds a new
    // navigation stack.
    SceneRegistry::instance().registerScene(QString::fromLatin1(RCHomeViewController::kStoryboard),
                                            QString::fromLatin1(RCHomeViewController::kSceneIdentifier),
                                            [] { return RCHomeViewController::makeNavigation(); });
    // The initial controller is registered as a nib-backed scene and is created anew on each
    // request.
    SceneRegistry::instance().registerNib(QString::fromLatin1(RCInitialViewController::kNibName),
                                          [] { return new RCInitialViewController(); });
    // The facade builds its tab container through this maker.
    CorvexSDK::setTabContainerMaker(&CustomTabBarController::make);
    // This registration and the next two are written out in full, but they have the same shape as
    // registerDevicePanel.
    CorvexSDK::registerPanel(QString::fromLatin1(TVDevicesViewController::kClassName), [](const CorvexSDK::DevicePtr& device) {
        auto* panel = new TVDevicesViewController();
        panel->setDevice(device);
        return panel;
    });
    CorvexSDK::registerPanel(QString::fromLatin1(AVDeviceViewController::kClassName), [](const CorvexSDK::DevicePtr& device) {
        auto* panel = new AVDeviceViewController();
        panel->setDevice(device);
        return panel;
    });
    CorvexSDK::registerPanel(QString::fromLatin1(AirConditionViewController::kClassName),
                             [](const CorvexSDK::DevicePtr& device) {
                                 auto* panel = new AirConditionViewController();
                                 panel->setDevice(device);
                                 return panel;
                             });
    // The remaining nine panels go through the template, each keyed by its own kClassName.
    registerDevicePanel<RCSmartTopBoxViewController>();
    registerDevicePanel<DVDDeviceViewController>();
    registerDevicePanel<SoundDeviceViewController>();
    registerDevicePanel<ProjectorViewController>();
    registerDevicePanel<LightsViewController>();
    registerDevicePanel<FanDeviceViewController>();
    registerDevicePanel<AirPurifierViewController>();
    registerDevicePanel<SweeperViewController>();
    registerDevicePanel<CameraDeviceViewController>();
}
