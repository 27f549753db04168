/*
 * Reads and writes one operator's Channel rows through DBHelper's object context. myChannels
 * gathers channel ids from the operator's area-channel rows and fetches the matching rows that are
 * not taken out; mineAmong and channelById scan the operator's rows. Writes go through a
 * StoreTransaction. saveEdit wraps any caller's edit. toggle either shifts a row's status by the
 * removed offset or inserts a new row with its area-channel groups. A refused commit shows an
 * error message.
 */
#include "setup/channels/MyChannelsStore.h"

#include "kit/HudView.h"
#include "data/DBHelper.h"
#include "platform/core/StringTable.h"
#include "platform/store/StoreTransaction.h"

#include <QSet>
#include <QStringList>

namespace {

constexpr auto kStoreRefused = "保存失败，请稍后再试";

} // namespace

MyChannelsStore::MyChannelsStore(qint64 providerId)
    : m_providerId(providerId)
{
}

QList<ChannelPtr> MyChannelsStore::operatorRows() const
{
    ManagedObjectContext* context = DBHelper::instance().managedObjectContext();
    // Without a context the operator has no rows: an empty list, not nullopt.
    return context ? context->fetch<Channel>(Predicate::equal(QStringLiteral("providerId"), m_providerId)) : QList<ChannelPtr>();
}

std::optional<QList<ChannelPtr>> MyChannelsStore::myChannels() const
{
    DBHelper& db = DBHelper::instance();
    QVariantList ids;
    for (const AreaChannelPtr& row : db.areaChannelsWithTagIds(QString(), m_providerId)) {
        // channelIds is a comma-separated list: empty parts are skipped and each part is trimmed,
        // so "3, 5,,7" gives 3, 5 and 7. A part that is not a number gives 0.
        for (const QString& part : row->channelIds().split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toLongLong();
    }
    ManagedObjectContext* context = db.managedObjectContext();
    // nullopt tells an unreadable store apart from an empty list of my channels.
    if (!context)
        return std::nullopt;
    bool ok = true;
    const Predicate predicate = Predicate::in(QStringLiteral("cid"), ids)
                                && Predicate::less(QStringLiteral("status"), kRemovedOffset)
                                && Predicate::equal(QStringLiteral("providerId"), m_providerId);
    // In the user's order (the rows' order values, which a drag moves), so that a restart keeps
    // it; rows of one order value by their numbers.
    QList<ChannelPtr> rows =
        context->fetch<Channel>(predicate, {{QStringLiteral("orderId"), true}, {QStringLiteral("controlId"), true}}, 0, &ok);
    // A failed fetch also gives nullopt, so callers keep what they showed rather than an empty
    // table.
    if (!ok)
        return std::nullopt;
    return rows;
}

QList<ChannelModel> MyChannelsStore::mineAmong(const QList<ChannelModel>& list) const
{
    if (list.isEmpty())
        return {};
    QSet<qint64> mine;
    for (const ChannelPtr& channel : operatorRows()) {
        // Only statuses 0 to 3 count as mine; 4 and above were taken out.
        if (channel->status() < kRemovedOffset)
            mine.insert(channel->cid());
    }
    QList<ChannelModel> marks;
    for (const ChannelModel& model : list) {
        if (mine.contains(qint64(model.cid)))
            marks << model;
    }
    return marks;
}

ChannelPtr MyChannelsStore::channelById(qint64 cid) const
{
    ChannelPtr found;
    for (const ChannelPtr& channel : operatorRows()) {
        if (channel->cid() == cid)
            found = channel;
    }
    return found;
}

bool MyChannelsStore::saveEdit(const std::function<void()>& edit)
{
    ManagedObjectContext* context = DBHelper::instance().managedObjectContext();
    if (!context)
        return false;
    // The transaction is opened before edit runs, so every change the edit makes falls into the
    // one commit.
    StoreTransaction action(*context);
    edit();
    if (action.commit())
        return true;
    HudView::showErrorMessage(localizedString(kStoreRefused));
    return false;
}

MyChannelsStore::Toggle MyChannelsStore::toggle(const ChannelModel& model, qint64 lastOrder) const
{
    DBHelper& db = DBHelper::instance();
    ManagedObjectContext* context = db.managedObjectContext();
    if (!context)
        return Toggle::Unsaved;
    // The channel and its groups are one commit: a refused save keeps neither, and the row
    // shows what the store holds.
    StoreTransaction action(*context);
    bool added = true;
    if (ChannelPtr channel = channelById(qint64(model.cid))) {
        // A status of 4 or above was taken out, so this tap adds the row back. Status 6 (hidden,
        // taken out) returns as 2, and removing a row at 3 gives 7, keeping its marks.
        added = channel->status() >= kRemovedOffset;
        channel->setStatus(added ? channel->status() - kRemovedOffset : channel->status() + kRemovedOffset);
    } else {
        const qint64 controlId = db.localChannelMaxControlId();
        if (ChannelPtr inserted = db.insertChannel()) {
            inserted->setString(QStringLiteral("name"), model.name);
            inserted->setCid(qint64(model.cid));
            inserted->setString(QStringLiteral("tagId"), model.tagId);
            inserted->setStatus(0);
            inserted->setControlId(controlId);
            // Order lastOrder + 1 puts the new row after the last row shown.
            inserted->setOrderId(lastOrder + 1);
            inserted->setProviderId(m_providerId);
        }
        const QString cid = QString::number(model.cid);
        const QStringList tags = model.tagId.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A channel with no tags still gets one area-channel row, under an empty tag; otherwise
        // each trimmed tag gets its own row.
        if (tags.isEmpty())
            db.saveAreaChannelWithCids(cid, QString(), m_providerId);
        for (const QString& tag : tags)
            db.saveAreaChannelWithCids(cid, tag.trimmed(), m_providerId);
    }
    if (!action.commit()) {
        HudView::showErrorMessage(localizedString(kStoreRefused));
        return Toggle::Unsaved;
    }
    // added stays true for a newly inserted channel, so an insert reports Added.
    return added ? Toggle::Added : Toggle::Removed;
}
