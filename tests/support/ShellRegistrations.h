#pragma once

#include "helpers/ProviderHelper.h"
#include "kit/HomeCenter.h"
#include "engine/screens/BrowserRegistry.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SharingClient.h"

namespace corvex::test {

// Every registry that installShell() and the install functions of the folders below it fill (the
// layouts and scenes, the sharing platforms, the view rules, the engine facade's registry and
// the kit's slots), scoped to the test that holds one: what the test registers, itself or
// through the install functions and the engine's registration, goes when it ends, and what was
// registered before is back. A fixture declares it before anything that reads the registries.
// Shared by the tests of every floor from the kit up, hence here rather than under tests/shell.
struct ShellRegistrations {
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SceneRegistry> scenes;
    corvex::Scoped<SharingClient> sharing;
    corvex::Scoped<NavigationBar::SizeRuleRegistry> navigationBarSize;
    corvex::Scoped<ScrollView::SimultaneousRuleRegistry> scrollViewGestures;
    corvex::Scoped<CorvexSDKRegistry> engineScreens;
    corvex::Scoped<BrowserRegistry> browser;
    corvex::Scoped<ProviderHelper::DownloaderRegistry> channelTableDownloader;
    corvex::Scoped<HomeCenter::Registry> homeCenter;
};

} // namespace corvex::test
