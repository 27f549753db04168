#pragma once

#include "data/db/AreaChannel.h"
#include "data/db/Channel.h"
#include "data/db/Section.h"

#include <QList>
#include <QString>

class ManagedObjectContext;

// The row operations that the database helper and the merges it runs share, on one context:
// the merges use these instead of calling back into the helper that calls them.
class AppTables final {
public:
    explicit AppTables(ManagedObjectContext& context);

    // Commits the context when it has changes; false when that failed (it is logged, and the
    // changes of the innermost open scope are undone).
    bool save();
    // A new channel row with the model's defaults (status 0); pending until saved.
    ChannelPtr insertChannel();

    [[nodiscard]] QList<AreaChannelPtr> areaChannelsWithProviderId(qint64 providerId);
    // The operator's rows of the groups named by the comma-joined digits (none: every group).
    [[nodiscard]] QList<AreaChannelPtr> areaChannelsWithTagIds(const QString& tagIds, qint64 providerId);
    // Adds the comma-joined ids (null: none) to the operator's row of the group, making the row
    // when missing; not committed.
    AreaChannelPtr saveAreaChannelWithCids(const QString& cids, const QString& tagIds, qint64 providerId);

    [[nodiscard]] SectionPtr sectionWithId(qint64 sid, qint64 category);
    [[nodiscard]] QList<SectionPtr> displayedSectionsInCategory(qint64 category);

private:
    ManagedObjectContext& m_context;
};
