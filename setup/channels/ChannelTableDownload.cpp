/*
 * Asks the request helper for the operator's living channel list. Inside the answer callback, it
 * either merges an array answer into the database and posts the update notification before
 * reporting true, or reports false.
 */
#include "setup/channels/ChannelTableDownload.h"

#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "platform/core/NotificationCenter.h"

void ChannelTableDownload::download(qint64 providerId, Completion complete)
{
    RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(
        providerId, [providerId, complete = std::move(complete)](const RequestAnswer& answer) {
            if (!answer.isArray()) {
                if (complete)
                    complete(false);
                return;
            }
            DBHelper::instance().updateChannelList(answer.array(), quint64(providerId));
            NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kAreaChannelDidUpdateNotification));
            if (complete)
                complete(true);
        });
}
