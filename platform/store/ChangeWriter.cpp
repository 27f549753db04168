/*
 * Turns a context's pending changes into SQL on one connection inside a single write transaction.
 * write() calls begin() to take the write lock with BEGIN IMMEDIATE, waiting out a busy store. It
 * then calls writeChanges(), which runs the deletes, then the updates, then the inserts through a
 * PreparedStatements cache, so each distinct SQL text is prepared once. Last, end() commits or
 * rolls back. Any failure rolls the whole transaction back and leaves the reason in *error, and
 * inserted keys are handed out only after the commit.
 */
#include "platform/store/ChangeWriter.h"

#include "platform/store/OpenStores.h"
#include "platform/store/StoreLog.h"
#include "platform/store/StoreSql.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <memory>
#include <unordered_map>

namespace {

// The statements of one write, each prepared once and run again for every row that needs it:
// a merge of thousands of rows writes them with a handful of statements.
class PreparedStatements final {
public:
    explicit PreparedStatements(QSqlDatabase db)
        : m_db(std::move(db))
    {
    }

    // Runs the statement with the values bound in order; null on failure (reason in *error).
    QSqlQuery* run(const QString& sql, const QVariantList& binds, QString* error)
    {
        // operator[] adds an empty slot the first time this SQL text is seen; a failed prepare
        // erases it again, so the next call retries instead of finding a null entry.
        auto& query = m_prepared[sql];
        if (!query) {
            query = std::make_unique<QSqlQuery>(m_db);
            if (!query->prepare(sql)) {
                if (error)
                    *error = query->lastError().text();
                m_prepared.erase(sql);
                return nullptr;
            }
        }
        // Values are bound by position, so binds must follow the order of the ? marks; each run of
        // the same text overwrites the previous values.
        for (int i = 0; i < binds.size(); ++i)
            query->bindValue(i, binds.at(i));
        if (!query->exec()) {
            if (error)
                *error = query->lastError().text();
            return nullptr;
        }
        return query.get();
    }

private:
    QSqlDatabase m_db;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
};

bool writeChanges(const QSqlDatabase& db, const PersistentStoreCoordinator::Changes& changes, QList<qint64>* keys,
                  QString* error)
{
    const auto quoted = &StoreSql::quoted;
    const QLatin1String key(StoreSql::kKeyColumn);
    PreparedStatements statements(db);
    for (const auto& change : changes.deletes) {
        if (!statements.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(change.entity->name()), key),
                            {change.pk}, error))
            return false;
    }
    for (const auto& change : changes.updates) {
        QStringList sets;
        QVariantList binds;
        // change.attributes holds attribute positions paired by index with change.values, so
        // positions {2, 0} give "c2 = ?, c0 = ?" with the two values in that order.
        for (int i = 0; i < change.attributes.size(); ++i) {
            const auto& attribute = change.entity->attributes().at(change.attributes.at(i));
            sets << quoted(attribute.name) + QStringLiteral(" = ?");
            binds << EntityDescription::toStorage(attribute.type, change.values.at(i));
        }
        if (sets.isEmpty())
            continue;
        // The key goes last so it matches the WHERE clause's mark, which follows all the SET
        // marks.
        binds << change.pk;
        if (!statements.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(quoted(change.entity->name()), sets.join(QStringLiteral(", ")), key),
                            binds, error))
            return false;
    }
    QHash<QString, QString> insertSql;
    for (const auto& change : changes.inserts) {
        const auto& attributes = change.entity->attributes();
        // Built once per entity name, so every row of that entity runs the identical text and
        // reuses one prepared statement.
        QString& sql = insertSql[change.entity->name()];
        if (sql.isEmpty()) {
            QStringList names;
            QStringList marks;
            for (const auto& attribute : attributes) {
                names << quoted(attribute.name);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(change.entity->name()), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        QVariantList binds;
        for (int i = 0; i < attributes.size(); ++i)
            binds << EntityDescription::toStorage(attributes.at(i).type, change.values.value(i));
        QSqlQuery* query = statements.run(sql, binds, error);
        if (!query)
            return false;
        *keys << query->lastInsertId().toLongLong();
    }
    return true;
}

} // namespace

bool ChangeWriter::begin(const QSqlDatabase& db, QString* error)
{
    // With kBusyRetries retries there are kBusyRetries + 1 attempts; the pauses run first, twice
    // first, four times first, and so on.
    int pauseMs = PersistentStoreCoordinator::kFirstBusyPauseMs;
    for (int attempt = 0;; ++attempt) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        const bool busy = StoreSql::isBusy(query.lastError());
        // An error other than a busy lock fails at once, with no wait.
        if (!busy || attempt == PersistentStoreCoordinator::kBusyRetries) {
            if (error)
                *error = busy ? QStringLiteral("the store is locked by another program: %1").arg(query.lastError().text())
                              : query.lastError().text();
            return false;
        }
        // Another connection (a second instance, a backup tool) holds the write lock: wait a
        // little longer each time for it to let go.
        qCWarning(lcPlatformStore, "The store is locked; trying the save again in %d ms.", pauseMs);
        QThread::msleep(ulong(pauseMs));
        pauseMs *= 2;
    }
}

bool ChangeWriter::end(const QSqlDatabase& db, bool written, QString* error)
{
    // Counted before the commit and whether or not it goes through, so a DataVersionWatch
    // comparing OpenStores::commits() reads the data version again.
    OpenStores::noteCommit();
    // When written is false, the short circuit skips COMMIT and *error keeps the reason
    // writeChanges gave.
    if (!written || !StoreSql::runPlain(db, QStringLiteral("COMMIT"), error)) {
        rollBack(db);
        return false;
    }
    return true;
}

void ChangeWriter::rollBack(const QSqlDatabase& db)
{
    QString ignored;
    StoreSql::runPlain(db, QStringLiteral("ROLLBACK"), &ignored);
}

bool ChangeWriter::write(const QSqlDatabase& db, const PersistentStoreCoordinator::Changes& changes,
                         QList<qint64>* insertedKeys, QString* error)
{
    if (!begin(db, error))
        return false;
    QList<qint64> keys;
    const bool written = writeChanges(db, changes, &keys, error);
    if (!end(db, written, error))
        return false;
    // On any failure above, *insertedKeys is left untouched.
    if (insertedKeys)
        *insertedKeys = keys;
    return true;
}
