#include "data/ChannelListMerge.h"

#include "data/AppTables.h"
#include "data/DataLog.h"
#include "data/IdLists.h"
#include "data/records/ChannelItemReader.h"
#include "data/records/JsonLenient.h"
#include "platform/store/ChangeScope.h"
#include "platform/store/ManagedObjectContext.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace {

constexpr int kGroupCount = 5; // group digits "1" to "5"

} // namespace

ChannelListMerge::ChannelListMerge(ManagedObjectContext& context)
    : m_context(context)
{
}

void ChannelListMerge::merge(const QJsonArray& list, qint64 providerId)
{
    AppTables tables(m_context);
    const ChangeScope merge(m_context);

    // The operator's rows, read once; of two rows with one cid the first is the one kept.
    bool ok = false;
    const auto stored = m_context.fetch<Channel>(Predicate::equal(QStringLiteral("providerId"), providerId), {}, 0, &ok);
    if (!ok) {
        // Without the stored rows every channel would be added a second time.
        qCWarning(lcData, "The channel list could not be merged: the stored channels cannot be read");
        return;
    }
    QHash<qint64, ChannelPtr> byCid;
    byCid.reserve(stored.size() + list.size());
    for (const ChannelPtr& row : stored) {
        if (!row->isNil(QStringLiteral("cid")) && !byCid.contains(row->cid())) {
            byCid.insert(row->cid(), row);
        }
    }

    ChannelItemReader reader;
    QStringList groups[kGroupCount];
    for (const QJsonValue& value : list) {
        const QJsonObject item = value.toObject();
        // An item without a usable id cannot be matched again and would pollute the groups.
        const auto cid = IdLists::idValue(ChannelItemReader::attribute(item, "id"));
        if (!cid) {
            qCWarning(lcData, "A channel item without an id was skipped");
            continue;
        }
        ChannelPtr channel = byCid.value(*cid);
        if (!channel) {
            channel = tables.insertChannel();
            channel->setValue(QStringLiteral("controlId"), ChannelItemReader::attribute(item, "control_id"));
            channel->setOrderId(JsonLenient::int64Value(item.value(QLatin1String("sort_id"))));
            channel->setCid(*cid);
            channel->setProviderId(providerId);
            byCid.insert(*cid, channel);
        }
        reader.fill(*channel, item);

        // A channel without groups joins none of them.
        const QString tags = channel->tagId();
        if (tags.isEmpty()) {
            continue;
        }
        for (int digit = 1; digit <= kGroupCount; ++digit) {
            if (tags.contains(QString::number(digit))) {
                groups[digit - 1] << QString::number(*cid);
            }
        }
    }

    for (int digit = 1; digit <= kGroupCount; ++digit) {
        const QStringList& ids = groups[digit - 1];
        tables.saveAreaChannelWithCids(ids.isEmpty() ? QString() : ids.join(QLatin1Char(',')), QString::number(digit),
                                       providerId);
    }
    tables.save();
}
