/*
 * Implements the shared SQL helpers. It quotes names in two ways and runs one statement, keeping
 * the error text in an optional out-parameter. It lists a schema's tables and a table's columns,
 * and it sorts SQLite failures either by the native code the driver reports or, when only the text
 * is left, by words in the message. Every helper makes its own QSqlQuery on the given connection
 * except run(), which uses the caller's query so the caller can still read its results afterwards.
 */
#include "platform/store/StoreSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// SQLite's primary result codes that matter here (the driver reports them as text).
constexpr auto kSqliteBusy = "5";
constexpr auto kSqliteLocked = "6";
constexpr auto kSqliteCorrupt = "11";
constexpr auto kSqliteNotADatabase = "26";

} // namespace

QString StoreSql::quoted(const QString& identifier)
{
    // Wraps the name as it stands, and a double quote inside it is not doubled, so the name must
    // contain none.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString StoreSql::quotedName(QString identifier)
{
    // Doubling each quote is SQL's escape: a"b becomes "a""b", which the parser reads back as the
    // one name a"b.
    identifier.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool StoreSql::run(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error)
{
    // A statement that fails to prepare never gets values bound or runs, and its reason is kept
    // like an execution failure's.
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    // Values bind by position to the ? placeholders, in list order.
    for (const QVariant& value : binds)
        query.addBindValue(value);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

bool StoreSql::runPlain(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    // finish() ends the statement so the query keeps no pending result once it returns.
    query.finish();
    return true;
}

QStringList StoreSql::tablesOf(const QSqlDatabase& db, const QString& schema)
{
    QStringList tables;
    QSqlQuery list(db);
    // The schema is put in unquoted, so it must be a plain name such as main. The ESCAPE makes the
    // underscore literal, so only names starting with sqlite_ are skipped, and a table named
    // sqliteX is kept. A failed query gives an empty list.
    if (list.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'").arg(schema))) {
        while (list.next())
            tables << list.value(0).toString();
    }
    return tables;
}

QStringList StoreSql::columnsOf(const QSqlDatabase& db, const QString& schema, const QString& table)
{
    QSqlQuery query(db);
    QStringList columns;
    // table_info returns one row per column, and column 1 of each row is the column's name.
    if (!query.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedName(table))))
        return columns;
    while (query.next())
        columns << query.value(1).toString();
    return columns;
}

bool StoreSql::isBusy(const QSqlError& error)
{
    // The driver gives the native code as text, so it is compared with the code's digits as a
    // string.
    return error.nativeErrorCode() == QLatin1String(kSqliteBusy) || error.nativeErrorCode() == QLatin1String(kSqliteLocked);
}

bool StoreSql::isBroken(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String(kSqliteCorrupt)
        || error.nativeErrorCode() == QLatin1String(kSqliteNotADatabase);
}

bool StoreSql::isBrokenReason(const QString& reason)
{
    // Matches SQLite's message texts, such as "database disk image is malformed" and "file is not
    // a database".
    return reason.contains(QLatin1String("malformed")) || reason.contains(QLatin1String("not a database"));
}

bool StoreSql::isDiskFullReason(const QString& reason)
{
    return reason.contains(QLatin1String("disk is full"));
}

bool StoreSql::isLockedReason(const QString& reason)
{
    // Any text containing "locked" counts, including "database is locked" and "database table is
    // locked".
    return reason.contains(QLatin1String("locked"));
}
