#pragma once

#include "app/AppServices.h"
#include "app/BrowserServices.h"
#include "app/kit/BrowserSlot.h"
#include "app/DrawerServices.h"
#include "data/screens/HelpViewController.h"
#include "app/kit/HomeCenter.h"
#include "app/base/ProviderHelper.h"
#include "app/SplashRequestSlot.h"
#include "app/StartupServices.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SharingClient.h"

namespace corvex::test {

// Every registry that the install functions of the app and of the folders below it fill (the
// layouts and scenes, the sharing platforms, the view rules, the engine facade's registry and
// the app's slots), scoped to the test that holds one: what the test registers, itself or
// through installApp() and the engine's registration, goes when it ends, and what was registered
// before is back. A fixture declares it before anything that reads the registries.
struct AppRegistrations {
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SceneRegistry> scenes;
    corvex::Scoped<SharingClient> sharing;
    corvex::Scoped<NavigationBar::SizeRuleSlot> navigationBarSize;
    corvex::Scoped<ScrollView::SimultaneousRuleSlot> scrollViewGestures;
    corvex::Scoped<CorvexSDKRegistry> engineScreens;
    corvex::Scoped<AppServices::Slot> appServices;
    corvex::Scoped<StartupServices::Slot> startupServices;
    corvex::Scoped<BrowserServices::Slot> browserServices;
    corvex::Scoped<DrawerServices::Slot> drawerServices;
    corvex::Scoped<SplashRequestSlot::Slot> splashRequest;
    corvex::Scoped<BrowserSlot::Slot> browser;
    corvex::Scoped<HelpViewController::QQChatSlot> qqChat;
    corvex::Scoped<ProviderHelper::DownloaderSlot> channelTableDownloader;
    corvex::Scoped<HomeCenter::Slot> homeCenter;
};

} // namespace corvex::test
