#include "guide/GuideInstall.h"

#include <QPointer>

#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
#include "guide/live/OperatorChooserSlot.h"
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

} // namespace

void installGuide()
{
    CorvexSDK::registerModulePage(QString::fromLatin1(LiveViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new LiveViewController(device); });
    SceneRegistry::instance().registerScene(QString::fromLatin1(kGuideStoryboard),
                                            QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName),
                                            [] { return new ChannelEPGForIphoneViewController; });
    OperatorChooserSlot::setFinder(findOperator);
    CorvexSDK::registerModulePage(QStringLiteral("hot_lanmu"),
                                  [](const CorvexSDK::DevicePtr& device) { return new HotsViewController(device); });
    // The remote side panel the detail container puts into its drawer's right side.
    SceneRegistry::instance().registerNib(QString::fromLatin1(DetailRightSideViewController::kNibName),
                                          [] { return new DetailRightSideViewController; });
}
