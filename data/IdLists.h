#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The id lists the channel tables keep and are asked with: comma-joined texts ("12,7,31") and
// lists of ids that come as texts or numbers. Stateless.
class IdLists final {
public:
    IdLists() = delete;

    // The pieces of comma-joined id lists, each once, in first-seen order; empty pieces dropped.
    [[nodiscard]] static QStringList distinctPieces(const QStringList& lists);
    [[nodiscard]] static QVariantList toVariantList(const QStringList& texts);
    // An id of a list as the store compares it: its integer value, when it has one.
    [[nodiscard]] static std::optional<qint64> idValue(const QVariant& id);
};
