#include "data/HotSections.h"

#include "data/DBHelper.h"
#include "data/records/ChannelItemReader.h"

#include <QDateTime>
#include <QSet>

HotSections::HotSections(DBHelper& helper)
    : m_helper(helper)
{
}

QList<ChannelModel> HotSections::save(const QList<ChannelModel>& items, qint64 category)
{
    ManagedObjectContext* context = m_helper.managedObjectContext();
    if (context == nullptr) {
        return {};
    }
    const ChangeScope operation(*context);
    QList<ChannelModel> displayed;
    for (const ChannelModel& item : items) {
        const QDateTime deadline = ChannelItemReader::serverDate(item.deadline);
        SectionPtr row = m_helper.sectionWithId(item.sectionId, category);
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
            row = context->insert<Section>();
            row->setValue(QStringLiteral("sid"), item.sectionId);
            row->setValue(QStringLiteral("cid"), category);
            row->setDisplay(item.display);
            row->setString(QStringLiteral("name"), item.sectionName);
            row->setValue(QStringLiteral("datetime"), deadline);
        }
        if (row->display()) {
            displayed << item;
        }
    }
    m_helper.saveContext();
    return displayed;
}

QList<ChannelModel> HotSections::displayedIn(const QList<ChannelModel>& items, qint64 category)
{
    QSet<qint64> shown;
    for (const SectionPtr& row : m_helper.displayedSectionsInCategory(category)) {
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
