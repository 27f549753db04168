#include "guide/GuideInstall.h"

#include "app/ProviderHelper.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/grid/PGMViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
#include "guide/models/ProgrammeDetailSlot.h"
#include "guide/reservations/OrderProgramsViewController.h"
#include "guide/schedule/ChannelEPGForIphoneViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/SceneRegistry.h"

namespace {

// Downloads an operator's default channel table, merges it and tells every list ("加载中" to
// "更新完成" on the live list). Only an array answer counts as a table.
void downloadChannelTable(qint64 providerId, ProviderHelper::Completion complete)
{
    RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(
        providerId, [providerId, complete = std::move(complete)](const RequestAnswer& answer) {
            if (!answer.isArray()) {
                complete(false);
                return;
            }
            DBHelper::instance().updateChannelList(answer.array(), quint64(providerId));
            NotificationCenter::defaultCenter().postNotificationName(
                QString::fromLatin1(LiveViewController::kAreaChannelDidUpdate));
            complete(true);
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
    ProviderHelper::setChannelTableDownloader(downloadChannelTable);
    CorvexSDK::registerModulePage(QString::fromLatin1(PGMViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new PGMViewController(device); });
    SceneRegistry::instance().registerNib(QString::fromLatin1(OrderProgramsViewController::kNibName),
                                          [] { return new OrderProgramsViewController; });
    CorvexSDK::registerModulePage(QStringLiteral("hot_lanmu"),
                                  [](const CorvexSDK::DevicePtr& device) { return new HotsViewController(device); });
}
