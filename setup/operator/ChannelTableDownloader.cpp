/*
 * Supplies ProviderHelper's downloader. install() registers download, which requests an operator's
 * channel table, stores an array answer under the requested id, posts the update notice and
 * reports success to the completion.
 */
#include "setup/operator/ChannelTableDownloader.h"

#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "platform/core/NotificationCenter.h"

void ChannelTableDownloader::download(qint64 providerId, ProviderHelper::Completion complete)
{
    RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(
        providerId, [providerId, complete = std::move(complete)](const RequestAnswer& answer) {
            const bool stored = answer.isArray();
            if (stored) {
                DBHelper::instance().updateChannelList(answer.array(), quint64(providerId));
                NotificationCenter::defaultCenter().postNotificationName(
                    QString::fromLatin1(kAreaChannelDidUpdateNotification));
            }
            // An empty completion is allowed and is simply skipped.
            if (complete)
                complete(stored);
        });
}

void ChannelTableDownloader::install()
{
    ProviderHelper::DownloaderRegistry::current() = &ChannelTableDownloader::download;
}
