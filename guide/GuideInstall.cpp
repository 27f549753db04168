#include "guide/GuideInstall.h"

#include <QPointer>

#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
#include "guide/live/OperatorChooserSlot.h"
#include "guide/models/ProgrammeDetailSlot.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"
#include "setup/operator/ProviderManager.h"

namespace {

// The operator finder of the page that asks, made on its first question and kept as long as
// the page: a second question while a search runs replaces that search.
void findOperator(ViewController* from, OperatorChooserSlot::Completion completion)
{
    static QPointer<ProviderManager> withoutPage;
    ProviderManager* manager = from ? from->findChild<ProviderManager*>(QString(), Qt::FindDirectChildrenOnly)
                                    : withoutPage.data();
    if (!manager) {
        manager = new ProviderManager(from);
        if (!from)
            withoutPage = manager;
    }
    manager->fetchProviderWithCompletion(
        [completion = std::move(completion)](const ProviderModel& provider, const std::optional<QString>&) {
            if (completion)
                completion(provider);
        });
}

// Every list's detail goes through the one adapter, with the flags its opener stands for.
void openDetail(ViewController* from, const ProgrammeDetailSlot::Request& request, bool animated)
{
    DetailControllerAdapter adapter;
    adapter.isNeedEPG = request.epg == ProgrammeDetailSlot::Tab::Hidden;
    adapter.isNeedChannel = request.channelTab == ProgrammeDetailSlot::Tab::Shown;
    adapter.provider = request.provider;
    adapter.pushDetailViewController(from, request.channel, animated);
}

} // namespace

void installGuide()
{
    ProgrammeDetailSlot::setOpener(openDetail);
    CorvexSDK::registerModulePage(QString::fromLatin1(LiveViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new LiveViewController(device); });
    SceneRegistry::instance().registerScene(QString::fromLatin1(kGuideStoryboard),
                                            QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName),
                                            [] { return new ChannelEPGForIphoneViewController; });
    OperatorChooserSlot::setFinder(findOperator);
    CorvexSDK::registerModulePage(QString::fromLatin1(PGMViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new PGMViewController(device); });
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
