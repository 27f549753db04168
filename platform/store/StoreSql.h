#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The few SQL words the store's classes share: how a name is quoted, how one statement is run
// with its reason kept, and how SQLite's failures are told apart (another connection's lock, a
// damaged file, a full disk). Stateless.
class StoreSql final {
public:
    // The key column every table of the model has.
    static constexpr auto kKeyColumn = "\"_pk\"";

    StoreSql() = delete;

    // A name of the model, quoted for a statement.
    [[nodiscard]] static QString quoted(const QString& identifier);
    // A name read from a file (a damaged one's too), quoted so that no name can end the quotes.
    [[nodiscard]] static QString quotedName(QString identifier);

    // Prepares and runs the statement with the values bound in order; false with the reason in
    // *error.
    static bool run(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error);
    // Runs a statement without values and ends it; false with the reason in *error.
    static bool runPlain(const QSqlDatabase& db, const QString& sql, QString* error);

    // The tables of a database of the connection ("main" or an attached one).
    [[nodiscard]] static QStringList tablesOf(const QSqlDatabase& db, const QString& schema);
    // The column names of a table of that database; empty when it cannot be read.
    [[nodiscard]] static QStringList columnsOf(const QSqlDatabase& db, const QString& schema, const QString& table);

    // Another connection holds the store (SQLite's busy or locked).
    [[nodiscard]] static bool isBusy(const QSqlError& error);
    // The file is damaged or is no database.
    [[nodiscard]] static bool isBroken(const QSqlError& error);
    // The same, from the text of an error whose code was not kept.
    [[nodiscard]] static bool isBrokenReason(const QString& reason);
    // A write the disk had no room for (SQLite's "database or disk is full").
    [[nodiscard]] static bool isDiskFullReason(const QString& reason);
    // A failure because another connection holds the store, not because of the file itself.
    [[nodiscard]] static bool isLockedReason(const QString& reason);
};
