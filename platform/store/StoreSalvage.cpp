/*
 * Attaches the damaged file as the schema "damaged" and lists its tables. It copies each table
 * into "main", creating the table first when "main" lacks it. Each copy is one INSERT … SELECT
 * over the columns both tables share, and falls back to one row at a time when that fails. Tables
 * not fully copied are reported as lost, and the file is detached at the end.
 */
#include "platform/store/StoreSalvage.h"

#include "platform/store/StoreSql.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The schema names used in ATTACH and passed to StoreSql to list tables and columns.
constexpr auto kDamaged = "damaged";
constexpr auto kMain = "main";

// Makes another stack's table in the fresh store as it was, so its rows have a place.
bool createLike(const QSqlDatabase& db, const QString& table, const QStringList& from)
{
    QStringList columns;
    for (const QString& column : from)
        columns << (column == QLatin1String("_pk")
                        ? QLatin1String(StoreSql::kKeyColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                        : StoreSql::quotedName(column));
    QString ignored;
    return !columns.isEmpty()
        && StoreSql::runPlain(db,
                              QStringLiteral("CREATE TABLE main.%1 (%2)")
                                  .arg(StoreSql::quotedName(table), columns.join(QStringLiteral(", "))),
                              &ignored);
}

// Copies the rows of one table; false when some of them could not be read.
bool copyTable(const QSqlDatabase& db, const QString& table)
{
    const QStringList from = StoreSql::columnsOf(db, QLatin1String(kDamaged), table);
    // The table is created only when "main" has no columns for it; an existing table is kept as it
    // is.
    if (StoreSql::columnsOf(db, QLatin1String(kMain), table).isEmpty() && !createLike(db, table, from))
        return false;
    const QStringList into = StoreSql::columnsOf(db, QLatin1String(kMain), table);
    QStringList common;
    // Only columns present on both sides are copied, so tables whose columns differ still get
    // their shared values.
    for (const QString& column : from) {
        if (into.contains(column))
            common << StoreSql::quotedName(column);
    }
    if (common.isEmpty())
        return true;
    const QString names = common.join(QStringLiteral(", "));
    // OR IGNORE skips a row that clashes with one already in "main" instead of failing the whole
    // copy.
    const QString copy = QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM damaged.%1")
                             .arg(StoreSql::quotedName(table), names);
    QString reason;
    if (StoreSql::runPlain(db, copy, &reason))
        return true;
    // The whole table cannot be read: each row that still can be.
    QList<qint64> rowids;
    bool whole = true;
    {
        QSqlQuery walk(db);
        walk.setForwardOnly(true);
        if (walk.exec(QStringLiteral("SELECT rowid FROM damaged.%1").arg(StoreSql::quotedName(table)))) {
            while (walk.next())
                rowids << walk.value(0).toLongLong();
        }
        // The walk stops at a page it cannot read: the rows beyond it are lost.
        if (walk.lastError().isValid())
            whole = false;
    }
    int copied = 0;
    QSqlQuery one(db);
    // The same copy statement limited to one rowid, run once for each rowid the walk found.
    if (one.prepare(copy + QStringLiteral(" WHERE rowid = ?"))) {
        for (const qint64 rowid : std::as_const(rowids)) {
            one.bindValue(0, rowid);
            if (one.exec())
                ++copied;
        }
    }
    // Releases the prepared statement before the caller detaches the damaged file.
    one.finish();
    // The table counts as whole only when the walk read to its end, every row copied and at least
    // one rowid was found.
    return whole && copied == rowids.size() && !rowids.isEmpty();
}

} // namespace

StoreSalvage::Result StoreSalvage::copyInto(const QSqlDatabase& db, const QString& source)
{
    Result result;
    QSqlQuery attach(db);
    // When the file cannot be attached, the Result stays empty; empty tables means unreadable.
    if (!attach.prepare(QStringLiteral("ATTACH DATABASE ? AS damaged")))
        return result;
    attach.addBindValue(source);
    if (!attach.exec())
        return result;
    result.tables = StoreSql::tablesOf(db, QLatin1String(kDamaged));
    for (const QString& table : std::as_const(result.tables)) {
        if (!copyTable(db, table))
            result.lost << table;
    }
    QString ignored;
    // The detach result is ignored; the Result is already complete.
    StoreSql::runPlain(db, QStringLiteral("DETACH DATABASE damaged"), &ignored);
    return result;
}
