#pragma once

#include "data/records/ChannelModel.h"

#include <QList>

class ManagedObjectContext;

// The hot sections of a programme category as the user chose to show or hide them: stores the
// server's sections under the category, keeping the user's choice until the server names a new
// deadline, and picks the items of the sections shown.
class HotSections final {
public:
    explicit HotSections(ManagedObjectContext& context);

    // Stores each item's section and answers the items shown, in order.
    QList<ChannelModel> save(const QList<ChannelModel>& items, qint64 category);
    // The items whose sections are shown, in order.
    [[nodiscard]] QList<ChannelModel> displayedIn(const QList<ChannelModel>& items, qint64 category);

private:
    ManagedObjectContext& m_context;
};
