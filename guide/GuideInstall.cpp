/*
 * Registers the guide's screens with three registries: the programme detail opener with
 * ProgrammeDetailRegistry, device-bound module pages with CorvexSDK and scenes and nibs with
 * SceneRegistry. Each factory lambda builds a new controller on every call, and module-page
 * factories hand the device they receive to that controller's constructor. Every detail request
 * from any list goes through openDetail, which copies the request's tab flags and operator into a
 * DetailControllerAdapter and pushes from the opener.
 */
#include "guide/GuideInstall.h"

#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"

namespace {

// Every list's detail goes through the one adapter, with the flags its opener stands for.
void openDetail(ViewController* from, const ProgrammeDetailRegistry::Request& request, bool animated)
{
    DetailControllerAdapter adapter;
    // The sense is inverted: isNeedEPG is set when the request hides the schedule tab, since the
    // flag marks an opener that is itself a schedule.
    adapter.isNeedEPG = request.epg == ProgrammeDetailRegistry::Tab::Hidden;
    adapter.isNeedChannel = request.channelTab == ProgrammeDetailRegistry::Tab::Shown;
    adapter.provider = request.provider;
    // The adapter lives only for this call, and the drawer it returns is dropped, so an opener
    // without a navigation stack opens nothing and gets no signal of it.
    adapter.pushDetailViewController(from, request.channel, animated);
}

} // namespace

void installGuide()
{
    // From here on, every list's detail request reaches the adapter through openDetail.
    ProgrammeDetailRegistry::instance().registerOpener(openDetail);
    // The factory receives the device for the page and builds a fresh controller bound to it on
    // each lookup.
    CorvexSDK::registerModulePage(QString::fromLatin1(LiveViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new LiveViewController(device); });
    SceneRegistry::instance().registerScene(QString::fromLatin1(kGuideStoryboard),
                                            QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName),
                                            [] { return new ChannelEPGForIphoneViewController; });
    CorvexSDK::registerModulePage(QString::fromLatin1(PGMViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new PGMViewController(device); });
    // Nib registrations take no device: the factory builds the controller with its default
    // constructor.
    SceneRegistry::instance().registerNib(QString::fromLatin1(OrderProgramsViewController::kNibName),
                                          [] { return new OrderProgramsViewController; });
    CorvexSDK::registerModulePage(QStringLiteral("hot_lanmu"),
                                  [](const CorvexSDK::DevicePtr& device) { return new HotsViewController(device); });
    // The remote side panel the detail container puts into its drawer's right side.
    SceneRegistry::instance().registerNib(QString::fromLatin1(DetailRightSideViewController::kNibName),
                                          [] { return new DetailRightSideViewController; });
    // The detail container's first page.
    SceneRegistry::instance().registerNib(QString::fromLatin1(LiveDetailsViewController::kNibName),
                                          [] { return new LiveDetailsViewController; });
}
