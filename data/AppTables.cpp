/*
 * Runs the row lookups and inserts that the database helper and its merges share, on a borrowed
 * context that must outlive this object. Fetches and inserts only stage changes in that context.
 * Nothing reaches the store until save, and save skips the store entirely when nothing is pending.
 */
#include "data/AppTables.h"

#include "data/DataLog.h"
#include "data/IdLists.h"
#include "platform/store/ManagedObjectContext.h"

#include <QStringList>

AppTables::AppTables(ManagedObjectContext& context)
    : m_context(context)
{
}

bool AppTables::save()
{
    // Nothing pending counts as success, and the store is not touched.
    if (!m_context.hasChanges()) {
        return true;
    }
    QString error;
    if (!m_context.save(&error)) {
        qCWarning(lcData, "Saving the app database failed: %s", qPrintable(error));
        return false;
    }
    return true;
}

ChannelPtr AppTables::insertChannel()
{
    ChannelPtr channel = m_context.insert<Channel>();
    // A new channel starts at status 0, the same default DBHelper::insertChannel gives.
    channel->setStatus(0);
    return channel;
}

QList<AreaChannelPtr> AppTables::areaChannelsWithProviderId(qint64 providerId)
{
    return m_context.fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId));
}

QList<AreaChannelPtr> AppTables::areaChannelsWithTagIds(const QString& tagIds, qint64 providerId)
{
    // Tag ids such as "1,3" become ["1","3"]. With SkipEmptyParts, "" or "," gives an empty list,
    // and that means every group row of the operator.
    const QStringList digits = tagIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (digits.isEmpty()) {
        return areaChannelsWithProviderId(providerId);
    }
    return m_context.fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId)
                              && Predicate::in(QStringLiteral("tagIds"), IdLists::toVariantList(digits)));
}

AreaChannelPtr AppTables::saveAreaChannelWithCids(const QString& cids, const QString& tagIds, qint64 providerId)
{
    const QList<AreaChannelPtr> rows = areaChannelsWithTagIds(tagIds, providerId);
    // When several rows match, only the first one is updated.
    if (!rows.isEmpty()) {
        const AreaChannelPtr& row = rows.first();
        if (!cids.isEmpty()) {
            // An empty cids leaves the stored list as it is. Otherwise the stored and new comma
            // lists go through IdLists::distinctPieces and are joined back with commas.
            row->setChannelIds(IdLists::distinctPieces({row->channelIds(), cids}).join(QLatin1Char(',')));
        }
        return row;
    }
    AreaChannelPtr row = m_context.insert<AreaChannel>();
    row->setString(QStringLiteral("tagIds"), tagIds);
    // An empty cids is stored as a null string, not as an empty one.
    row->setChannelIds(cids.isEmpty() ? QString() : cids);
    row->setValue(QStringLiteral("providerId"), providerId);
    return row;
}

SectionPtr AppTables::sectionWithId(qint64 sid, qint64 category)
{
    // With a limit of 1, this is the first row that matches both sid and category, or null.
    const auto rows = m_context.fetch<Section>(Predicate::equal(QStringLiteral("sid"), sid)
                                                   && Predicate::equal(QStringLiteral("cid"), category),
                                               {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

QList<SectionPtr> AppTables::displayedSectionsInCategory(qint64 category)
{
    return m_context.fetch<Section>(Predicate::equal(QStringLiteral("display"), true)
                          && Predicate::equal(QStringLiteral("cid"), category));
}
