#include "platform/store/PersistentStoreCoordinator.h"

#include <atomic>
#include <memory>
#include <unordered_map>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace {

constexpr auto kDriver = "QSQLITE";
constexpr auto kSchemaTable = "\"_corvex_schema\"";
constexpr auto kKeyColumn = "\"_pk\"";

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return QStringLiteral("TEXT");
    case AttributeType::Double:
        return QStringLiteral("REAL");
    case AttributeType::Integer:
    case AttributeType::Bool:
    case AttributeType::Date:
        return QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("corvex-store-%1").arg(++counter);
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error)
{
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    for (const QVariant& value : binds)
        query.addBindValue(value);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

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

bool runPlain(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    query.finish();
    return true;
}

} // namespace

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ObjectModel> model)
    : m_model(std::move(model))
    , m_connectionName(nextConnectionName())
{
}

PersistentStoreCoordinator::~PersistentStoreCoordinator()
{
    closeConnection();
}

void PersistentStoreCoordinator::closeConnection()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
}

bool PersistentStoreCoordinator::addSQLiteStore(const QString& path, QString* error)
{
    closeConnection();
    m_path = path;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of the store");
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            // WAL lets one stack read while another writes; it must be set outside a transaction.
            QString ignored;
            runPlain(db, QStringLiteral("PRAGMA journal_mode=WAL"), &ignored);
            // In WAL mode this still survives a crash of the app; it only skips a sync per commit.
            runPlain(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &ignored);
            m_connected = true;
        }
    }
    if (!m_connected) {
        closeConnection();
        return false;
    }
    if (!migrate(error)) {
        closeConnection();
        return false;
    }
    return true;
}

bool PersistentStoreCoordinator::migrate(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!runPlain(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    auto fail = [&] {
        QString ignored;
        runPlain(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    };
    if (!runPlain(db,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (entity TEXT PRIMARY KEY, version INTEGER NOT NULL)")
                      .arg(QLatin1String(kSchemaTable)),
                  error))
        return fail();

    for (const auto& entity : m_model->entities()) {
        const QString table = quoted(entity->name());
        QStringList columns{QLatin1String(kKeyColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
        for (const auto& attribute : entity->attributes())
            columns << quoted(attribute.name) + QLatin1Char(' ') + columnType(attribute.type);
        if (!runPlain(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(QStringLiteral(", "))),
                      error))
            return fail();

        // Additive migration: a newer model may only add attributes.
        QSet<QString> existing;
        {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
                if (error)
                    *error = query.lastError().text();
                return fail();
            }
            while (query.next())
                existing.insert(query.value(1).toString());
        }
        for (const auto& attribute : entity->attributes()) {
            if (existing.contains(attribute.name))
                continue;
            if (!runPlain(db,
                          QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(table, quoted(attribute.name), columnType(attribute.type)),
                          error))
                return fail();
        }
        for (const QStringList& index : entity->indexes()) {
            QStringList quotedColumns;
            for (const QString& column : index)
                quotedColumns << quoted(column);
            const QString name = quoted(entity->name() + QStringLiteral("_by_") + index.join(QLatin1Char('_')));
            if (!runPlain(db,
                          QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                              .arg(name, table, quotedColumns.join(QStringLiteral(", "))),
                          error))
                return fail();
        }
        QSqlQuery version(db);
        if (!run(version,
                 QStringLiteral("INSERT INTO %1 (entity, version) VALUES (?, ?) "
                                "ON CONFLICT(entity) DO UPDATE SET version = max(version, excluded.version)")
                     .arg(QLatin1String(kSchemaTable)),
                 {entity->name(), entity->version()}, error))
            return fail();
    }
    if (!runPlain(db, QStringLiteral("COMMIT"), error))
        return fail();
    return true;
}

std::optional<QList<PersistentStoreCoordinator::Row>>
PersistentStoreCoordinator::fetchRows(const EntityDescription& entity, const Predicate& predicate, QString* error)
{
    if (!m_connected) {
        if (error)
            *error = QStringLiteral("no store");
        return std::nullopt;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QStringList columns{QLatin1String(kKeyColumn)};
    for (const auto& attribute : entity.attributes())
        columns << quoted(attribute.name);
    QVariantList binds;
    const QString where = predicate.sql(entity, binds);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                            .arg(columns.join(QStringLiteral(", ")), quoted(entity.name()), where,
                                 QLatin1String(kKeyColumn));
    QList<Row> rows;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!run(query, sql, binds, error))
            return std::nullopt;
        const auto& attributes = entity.attributes();
        while (query.next()) {
            Row row;
            row.pk = query.value(0).toLongLong();
            row.values.reserve(attributes.size());
            for (int i = 0; i < attributes.size(); ++i)
                row.values << EntityDescription::fromStorage(attributes.at(i).type, query.value(i + 1));
            rows << row;
        }
        // Ends the statement, so this connection holds no read snapshot between operations.
        query.finish();
    }
    return rows;
}

bool PersistentStoreCoordinator::commit(const Changes& changes, QList<qint64>* insertedKeys, QString* error)
{
    if (!m_connected) {
        if (error)
            *error = QStringLiteral("no store");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!runPlain(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    QList<qint64> keys;
    const bool written = [&] {
        PreparedStatements statements(db);
        for (const Delete& change : changes.deletes) {
            if (!statements.run(
                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(change.entity->name()), QLatin1String(kKeyColumn)),
                    {change.pk}, error))
                return false;
        }
        for (const Update& change : changes.updates) {
            QStringList sets;
            QVariantList binds;
            for (int i = 0; i < change.attributes.size(); ++i) {
                const auto& attribute = change.entity->attributes().at(change.attributes.at(i));
                sets << quoted(attribute.name) + QStringLiteral(" = ?");
                binds << EntityDescription::toStorage(attribute.type, change.values.at(i));
            }
            if (sets.isEmpty())
                continue;
            binds << change.pk;
            if (!statements.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                    .arg(quoted(change.entity->name()), sets.join(QStringLiteral(", ")),
                                         QLatin1String(kKeyColumn)),
                                binds, error))
                return false;
        }
        QHash<QString, QString> insertSql;
        for (const Insert& change : changes.inserts) {
            const auto& attributes = change.entity->attributes();
            QString& sql = insertSql[change.entity->name()];
            if (sql.isEmpty()) {
                QStringList names;
                QStringList marks;
                for (const auto& attribute : attributes) {
                    names << quoted(attribute.name);
                    marks << QStringLiteral("?");
                }
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(change.entity->name()), names.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", ")));
            }
            QVariantList binds;
            for (int i = 0; i < attributes.size(); ++i)
                binds << EntityDescription::toStorage(attributes.at(i).type, change.values.value(i));
            QSqlQuery* query = statements.run(sql, binds, error);
            if (!query)
                return false;
            keys << query->lastInsertId().toLongLong();
        }
        return true;
    }();
    if (!written || !runPlain(db, QStringLiteral("COMMIT"), error)) {
        QString ignored;
        runPlain(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    if (insertedKeys)
        *insertedKeys = keys;
    return true;
}
