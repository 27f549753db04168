/*
 * Small helpers that turn stored channel and programme data into values the live list uses, with
 * no view or database access of their own.
 */
#include "guide/live/LiveRules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LiveRules {

qreal playProgressRate(const QDateTime& start, const QDateTime& now, qint64 lengthSeconds)
{
    if (!start.isValid() || lengthSeconds == 0)
        return 0;
    // msecsTo counts from start to now; the result is turned into seconds to match the length.
    const qreal elapsed = std::abs(qreal(start.msecsTo(now))) / 1000.0;
    return std::min<qreal>(elapsed / qreal(lengthSeconds), 1.0);
}

qreal shownProgress(qreal rate, bool hasStart, qint64 lengthSeconds, bool hasNext)
{
    if (rate >= 1.0)
        return 1.0;
    if (!hasStart || lengthSeconds == 0 || !hasNext)
        return 0;
    return rate;
}

qint64 defaultCategoryId(qint64 stored)
{
    return stored == 0 ? kLocalCategory : stored;
}

QVariantList channelIdsOfList(const QString& channelIds)
{
    QVariantList ids;
    // Example: "12, 7,,x" yields 12 and 7: the empty part is skipped, spaces are trimmed, and "x"
    // or a number outside 32 bits fails toInt.
    for (const QString& part : channelIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 id = part.trimmed().toInt(&ok);
        if (ok)
            ids << qint64(id);
    }
    return ids;
}

Predicate tagListPredicate(const QVariantList& ids, qint64 providerId)
{
    return Predicate::in(QStringLiteral("cid"), ids) && Predicate::less(QStringLiteral("status"), kHiddenStatus)
        && Predicate::equal(QStringLiteral("providerId"), providerId);
}

} // namespace LiveRules
