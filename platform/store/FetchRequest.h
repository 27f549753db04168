#pragma once

#include "platform/store/Predicate.h"

#include <QList>
#include <QString>

struct SortDescriptor {
    QString key;
    bool ascending = true;
};

// What to fetch: the rows of one entity that match the predicate, sorted by the descriptors
// (null first when ascending) and, where they tie or none is given, in insertion order.
struct FetchRequest {
    QString entityName;
    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0; // 0: no limit
    int fetchOffset = 0;
};
