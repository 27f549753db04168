/*
 * Brings a SQLite store up to an ObjectModel inside one transaction. It creates a version table,
 * and for each entity it creates the table, adds the attribute columns it lacks, creates its
 * indexes and records its version. Any failure rolls the whole transaction back.
 * isWrittenByNewerModel() detects a store that a later model wrote, either from a recorded version
 * above the model's or from a required column the model does not know.
 */
#include "platform/store/StoreSchema.h"

#include "platform/store/ChangeWriter.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreSql.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// The table holding one version per entity name, already quoted for SQL.
constexpr auto kSchemaTable = "\"_corvex_schema\"";

// Bool and Date are stored as INTEGER. The TEXT after the switch covers values outside the listed
// types.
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

// The entity's table, its new columns, its indexes and its version row.
bool bringEntityUpToDate(const QSqlDatabase& db, const EntityDescription& entity, QString* error)
{
    const auto quoted = &StoreSql::quoted;
    const QString table = quoted(entity.name());
    // The key column comes first, then one typed column per attribute. IF NOT EXISTS leaves an
    // existing table unchanged, which is why the missing columns are added below.
    QStringList columns{QLatin1String(StoreSql::kKeyColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const auto& attribute : entity.attributes())
        columns << quoted(attribute.name) + QLatin1Char(' ') + columnType(attribute.type);
    if (!StoreSql::runPlain(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(QStringLiteral(", "))),
                            error))
        return false;

    // Additive migration: a newer model may only add attributes.
    QSet<QString> existing;
    {
        QSqlQuery query(db);
        // In table_info, column 1 holds the name and column 3 the not-null flag.
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        while (query.next())
            existing.insert(query.value(1).toString());
    }
    // Only missing columns are added. Existing ones are never dropped or retyped.
    for (const auto& attribute : entity.attributes()) {
        if (existing.contains(attribute.name))
            continue;
        if (!StoreSql::runPlain(db,
                                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                    .arg(table, quoted(attribute.name), columnType(attribute.type)),
                                error))
            return false;
    }
    for (const QStringList& index : entity.indexes()) {
        QStringList quotedColumns;
        for (const QString& column : index)
            quotedColumns << quoted(column);
        // The index is named from the entity and its columns: Device with [a, b] gives
        // "Device_by_a_b". IF NOT EXISTS makes a rerun do nothing.
        const QString name = quoted(entity.name() + QStringLiteral("_by_") + index.join(QLatin1Char('_')));
        if (!StoreSql::runPlain(db,
                                QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                    .arg(name, table, quotedColumns.join(QStringLiteral(", "))),
                                error))
            return false;
    }
    QSqlQuery version(db);
    // The upsert keeps the larger version, so an older model never lowers the version a newer one
    // recorded.
    return StoreSql::run(version,
                         QStringLiteral("INSERT INTO %1 (entity, version) VALUES (?, ?) "
                                        "ON CONFLICT(entity) DO UPDATE SET version = max(version, excluded.version)")
                             .arg(QLatin1String(kSchemaTable)),
                         {entity.name(), entity.version()}, error);
}

} // namespace

bool StoreSchema::isWrittenByNewerModel(const QSqlDatabase& db, const ObjectModel& model)
{
    QSqlQuery versions(db);
    // When the version table cannot be read, this check is skipped. Entities the model does not
    // know are ignored.
    if (versions.exec(QStringLiteral("SELECT entity, version FROM %1").arg(QLatin1String(kSchemaTable)))) {
        while (versions.next()) {
            const EntityDescriptionPtr entity = model.entity(versions.value(0).toString());
            if (entity && versions.value(1).toLongLong() > entity->version())
                return true;
        }
    }
    // A required column this model does not know was added by a newer one, which needs it filled.
    // One that may stay empty is no sign: an older model may have left it, and rows written
    // without it are whole.
    const QString key = QString::fromLatin1(StoreSql::kKeyColumn).remove(QLatin1Char('"'));
    for (const auto& entity : model.entities()) {
        QSqlQuery columns(db);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)").arg(StoreSql::quoted(entity->name()))))
            continue;
        while (columns.next()) {
            const QString name = columns.value(1).toString();
            const bool required = columns.value(3).toInt() != 0;
            if (name == key || !required)
                continue;
            const auto& attributes = entity->attributes();
            if (std::none_of(attributes.begin(), attributes.end(), [&name](const auto& a) { return a.name == name; }))
                return true;
        }
    }
    return false;
}

bool StoreSchema::bringUpToDate(const QSqlDatabase& db, const ObjectModel& model, QString* error)
{
    // All steps run in one ChangeWriter transaction, so a failure leaves no half-updated schema.
    if (!ChangeWriter::begin(db, error))
        return false;
    if (!StoreSql::runPlain(db,
                            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (entity TEXT PRIMARY KEY, version INTEGER NOT NULL)")
                                .arg(QLatin1String(kSchemaTable)),
                            error)) {
        ChangeWriter::rollBack(db);
        return false;
    }
    for (const auto& entity : model.entities()) {
        if (!bringEntityUpToDate(db, *entity, error)) {
            ChangeWriter::rollBack(db);
            return false;
        }
    }
    // Passing true ends the transaction by committing it.
    return ChangeWriter::end(db, true, error);
}
