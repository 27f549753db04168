/*
 * Turns comma-joined id texts and mixed id values into the forms the channel store queries use.
 */
#include "data/IdLists.h"

#include "platform/store/EntityDescription.h"

#include <QSet>

QStringList IdLists::distinctPieces(const QStringList& lists)
{
    QStringList pieces;
    QSet<QString> seen;
    for (const QString& list : lists) {
        // Pieces are not trimmed: {"12,7", "7,,31"} gives 12, 7, 31, but " 7" would count as a new
        // piece.
        for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!seen.contains(piece)) {
                seen.insert(piece);
                pieces << piece;
            }
        }
    }
    return pieces;
}

QVariantList IdLists::toVariantList(const QStringList& texts)
{
    QVariantList list;
    list.reserve(texts.size());
    for (const QString& text : texts) {
        list << text;
    }
    return list;
}

std::optional<qint64> IdLists::idValue(const QVariant& id)
{
    // Coercion follows the store's integer attribute rule; an id it can't convert yields no value.
    const QVariant coerced = EntityDescription::coerce(AttributeType::Integer, id);
    if (!coerced.isValid()) {
        return std::nullopt;
    }
    return coerced.toLongLong();
}
