/*
 * Keeps the per-category section rows in the store in step with the server's item lists, and
 * filters item lists down to the sections marked as displayed. save writes inside one ChangeScope
 * and saves the tables once after the loop; displayedIn only reads.
 */
#include "data/HotSections.h"

#include "data/AppTables.h"
#include "data/records/ChannelItemReader.h"
#include "platform/store/ChangeScope.h"
#include "platform/store/ManagedObjectContext.h"

#include <QDateTime>
#include <QSet>

HotSections::HotSections(ManagedObjectContext& context)
    : m_context(context)
{
}

QList<ChannelModel> HotSections::save(const QList<ChannelModel>& items, qint64 category)
{
    AppTables tables(m_context);
    const ChangeScope operation(m_context);
    QList<ChannelModel> displayed;
    for (const ChannelModel& item : items) {
        // An item without a usable deadline gives an invalid date, which an existing row ignores
        // and a new row stores as is.
        const QDateTime deadline = ChannelItemReader::serverDate(item.deadline);
        SectionPtr row = tables.sectionWithId(item.sectionId, category);
        if (row) {
            // The user's choice holds until the server names a new deadline. An answer without
            // one says nothing new, so it leaves the row alone; a row that never had one takes
            // the first answer that has.
            if (deadline.isValid() && row->datetime() != deadline) {
                row->setDisplay(item.display);
                row->setValue(QStringLiteral("datetime"), deadline);
                row->setString(QStringLiteral("name"), item.sectionName);
            }
        } else {
            row = m_context.insert<Section>();
            row->setValue(QStringLiteral("sid"), item.sectionId);
            row->setValue(QStringLiteral("cid"), category);
            row->setDisplay(item.display);
            row->setString(QStringLiteral("name"), item.sectionName);
            row->setValue(QStringLiteral("datetime"), deadline);
        }
        // The returned list keeps the items' order and holds each item whose row ends up
        // displayed, whether the row is new or old.
        if (row->display()) {
            displayed << item;
        }
    }
    tables.save();
    return displayed;
}

QList<ChannelModel> HotSections::displayedIn(const QList<ChannelModel>& items, qint64 category)
{
    QSet<qint64> shown;
    for (const SectionPtr& row : AppTables(m_context).displayedSectionsInCategory(category)) {
        shown.insert(row->sid());
    }
    QList<ChannelModel> displayed;
    for (const ChannelModel& item : items) {
        if (shown.contains(item.sectionId)) {
            displayed << item;
        }
    }
    return displayed;
}
