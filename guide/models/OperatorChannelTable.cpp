/*
 * Decides, at the moment of a switch, what to key on the box for a channel. switchFor finds the
 * operator through currentOperator and looks for the channel in that operator's stored rows. Only
 * when no row is found does it ask lacksChannel whether the table is stored at all. Only when
 * nothing is known does it fall back to the handed number.
 */
#include "guide/models/OperatorChannelTable.h"

#include "data/DBHelper.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/RemoteDevice.h"
#include "platform/core/StringTable.h"

#include <QVariant>

#include <algorithm>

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

std::optional<ProviderModel> OperatorChannelTable::currentOperator(const std::optional<ProviderModel>& opener)
{
    const std::shared_ptr<RemoteDevice> remote = RDeviceLocalControl::sharedManager().device();
    // The remote's own operator wins over the one the opener handed over.
    if (std::optional<ProviderModel> own = ProviderModel::ofRemote(remote.get()))
        return own;
    return opener;
}

OperatorChannelTable::Switch OperatorChannelTable::switchFor(quint64 cid, const QString& channelName, quint64 handedNumber,
                                                             const std::optional<ProviderModel>& opener)
{
    Switch result;
    const std::optional<ProviderModel> provider = currentOperator(opener);
    if (cid != 0 && provider) {
        if (const ChannelPtr row = DBHelper::instance().channelWithCid(QVariant::fromValue(cid), provider->prov_id)) {
            result.kind = Switch::Kind::Send;
            // A negative control id is clamped to 0, so a found row still gives Send, with number
            // 0.
            result.number = quint64(std::max<qint64>(0, row->controlId()));
            return result;
        }
        if (lacksChannel(cid, provider)) {
            result.kind = Switch::Kind::NotCarried;
            result.notCarriedText = notCarriedText(channelName, *provider);
            return result;
        }
    }
    // This is reached with cid 0, without an operator, or with no table stored. A handed 0 leaves
    // the Unknown default.
    if (handedNumber != 0) {
        result.kind = Switch::Kind::Send;
        result.number = handedNumber;
    }
    return result;
}
