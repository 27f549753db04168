#include "guide/GuideInstall.h"

#include "app/ProviderHelper.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/hots/HotsViewController.h"
#include "guide/live/LiveViewController.h"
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

} // namespace

void installGuide()
{
    CorvexSDK::registerModulePage(QString::fromLatin1(LiveViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr& device) { return new LiveViewController(device); });
    SceneRegistry::instance().registerScene(QString::fromLatin1(kGuideStoryboard),
                                            QString::fromLatin1(ChannelEPGForIphoneViewController::kSceneName),
                                            [] { return new ChannelEPGForIphoneViewController; });
    ProviderHelper::setChannelTableDownloader(downloadChannelTable);
    CorvexSDK::registerModulePage(QStringLiteral("hot_lanmu"),
                                  [](const CorvexSDK::DevicePtr& device) { return new HotsViewController(device); });
    // The remote side panel the detail container puts into its drawer's right side.
    SceneRegistry::instance().registerNib(QString::fromLatin1(DetailRightSideViewController::kNibName),
                                          [] { return new DetailRightSideViewController; });
}
