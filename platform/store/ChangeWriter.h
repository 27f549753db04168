#pragma once

#include "platform/store/PersistentStoreCoordinator.h"

#include <QList>
#include <QString>

class QSqlDatabase;

// Writes to a store's connection inside one write transaction, all or nothing: opens it
// (waiting out another connection's write lock a few times), writes a context's deletes,
// updates and inserts with each statement prepared once, and ends it with a commit or, when
// anything failed, a rollback that leaves the store as it was. Stateless.
class ChangeWriter final {
public:
    ChangeWriter() = delete;

    // BEGIN IMMEDIATE, tried again after a pause that doubles each time while another
    // connection holds the lock; false with the reason in *error.
    static bool begin(const QSqlDatabase& db, QString* error);
    // Commits when written is true and the commit goes through; otherwise rolls back. Counts
    // the commit for the process's data versions either way.
    static bool end(const QSqlDatabase& db, bool written, QString* error);
    // Rolls back an open transaction, ignoring a failure (there is nothing left to undo).
    static void rollBack(const QSqlDatabase& db);

    // Writes the changes in a transaction of their own; on success *insertedKeys holds the new
    // rows' keys in the order of changes.inserts.
    static bool write(const QSqlDatabase& db, const PersistentStoreCoordinator::Changes& changes,
                      QList<qint64>* insertedKeys, QString* error);
};
