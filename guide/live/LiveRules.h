#pragma once

#include "platform/store/Predicate.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

// The live list's rules that need no screen: the progress of a programme, the category a remote
// opens on, and the query of a category's channels. Pure functions.
namespace LiveRules {

// The category shown when nothing useful is stored: "本地".
inline constexpr qint64 kLocalCategory = 3;
// Channels of this status or above (hidden, removed) are left out of the category lists.
inline constexpr qint64 kHiddenStatus = 2;

// |now - start| / length, at most 1; 0 without a start or a length. A start still ahead counts
// like one behind: the list has always drawn it so.
[[nodiscard]] qreal playProgressRate(const QDateTime& start, const QDateTime& now, qint64 lengthSeconds);
// What the bar shows for a rate: a finished programme shows 1; otherwise 0 when the start, the
// length or the next programme is unknown.
[[nodiscard]] qreal shownProgress(qreal rate, bool hasStart, qint64 lengthSeconds, bool hasNext);
// The stored choice, with 0 ("最近", or nothing stored) read as "本地".
[[nodiscard]] qint64 defaultCategoryId(qint64 stored);
// The ids of a stored comma-separated list, each read as a signed 32-bit number; parts that are
// not numbers are dropped.
[[nodiscard]] QVariantList channelIdsOfList(const QString& channelIds);
// The operator's shown channels among the ids; the ids travel as bound values, never as text
// of the query.
[[nodiscard]] Predicate tagListPredicate(const QVariantList& ids, qint64 providerId);

} // namespace LiveRules
