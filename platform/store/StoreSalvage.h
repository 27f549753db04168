#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Copies what can still be read of a damaged store file into a fresh store: every table in it,
// this model's or another stack's (made as it was when the fresh store lacks it), a whole
// table at once where it reads, row by row where it does not. The damaged file is only read.
class StoreSalvage final {
public:
    struct Result {
        QStringList tables; // the tables found in the damaged file; empty when it could not be read
        QStringList lost;   // the tables of which some rows could not be read
    };

    StoreSalvage() = delete;

    // Reads the file at source into the database "main" of the connection.
    [[nodiscard]] static Result copyInto(const QSqlDatabase& db, const QString& source);
};
