#pragma once

#include <QString>

class ObjectModel;
class QSqlDatabase;

// The tables of a model in a store file: each entity's table with its key column, made when
// missing and extended with the attributes a newer model adds (a model may only add), its
// indexes, and the version of each entity kept in the store's own table. Stateless.
class StoreSchema final {
public:
    StoreSchema() = delete;

    // Whether a newer model wrote the store: an entity of a higher version, or a required (NOT
    // NULL) column this model does not know. Such a store is not brought up to date (nor written)
    // by this one.
    [[nodiscard]] static bool isWrittenByNewerModel(const QSqlDatabase& db, const ObjectModel& model);
    // Brings the store's tables up to date with the model in one write transaction; false with
    // the reason in *error, and nothing of it done.
    static bool bringUpToDate(const QSqlDatabase& db, const ObjectModel& model, QString* error);
};
