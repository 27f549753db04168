#include "guide/models/OperatorChannelTable.h"

#include "data/DBHelper.h"
#include "platform/core/StringTable.h"

bool OperatorChannelTable::lacksChannel(quint64 cid, const std::optional<ProviderModel>& provider)
{
    if (cid == 0 || !provider)
        return false;
    DBHelper& db = DBHelper::instance();
    return db.didAreaChannelUpdate(provider->prov_id) && !db.channelWithCid(QVariant::fromValue(cid), provider->prov_id);
}

QString OperatorChannelTable::notCarriedText(const QString& channelName, const ProviderModel& provider)
{
    return localizedString(kNotCarriedFormat).arg(channelName, provider.provider);
}
