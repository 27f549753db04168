#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

#include <optional>

class ManagedObjectContext;

// A named mark kept in the engine's store itself ("the default remotes were stored once"), so
// that what was done to the store is told by the store and written in the same commit as the
// work it marks: a damaged preferences file or a kill between the work and its mark can no
// longer make the work run twice.
class StoreMark final : public ManagedObject {
public:
    // The first launch's default remotes and accessories were stored in this data folder.
    static constexpr auto kDefaultRemotesSeeded = "DefaultRemotesSeeded";
    // The sample remotes of a run against the stand-in server were stored in this data folder.
    static constexpr auto kSampleRemotesStored = "SampleRemotesStored";

    [[nodiscard]] static EntityDescriptionPtr entityDescription();

    [[nodiscard]] QString name() const { return stringValue(QStringLiteral("name")); }

    // Whether the mark is set (a pending one counts); none when the store cannot be read.
    [[nodiscard]] static std::optional<bool> isSet(ManagedObjectContext& context, const QString& name);
    // Sets the mark, pending until the context's next save (or the open transaction's commit).
    static void set(ManagedObjectContext& context, const QString& name);
};
