#include "platform/store/PersistentStoreCoordinator.h"

#include "platform/core/NotificationCenter.h"
#include "platform/store/ChangeWriter.h"
#include "platform/store/OpenStores.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreLog.h"
#include "platform/store/StoreSalvage.h"
#include "platform/store/StoreSchema.h"
#include "platform/store/StoreSql.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>

namespace {

constexpr auto kDriver = "QSQLITE";

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("corvex-store-%1").arg(++counter);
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
    releaseOpenMarker();
}

QSqlDatabase PersistentStoreCoordinator::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void PersistentStoreCoordinator::holdOpenMarker(bool* leftByAnUncleanEnd)
{
    *leftByAnUncleanEnd = false;
    if (m_holdsMarker)
        return;
    *leftByAnUncleanEnd = OpenStores::hold(m_path, m_opening);
    m_holdsMarker = true;
}

void PersistentStoreCoordinator::releaseOpenMarker()
{
    if (!m_holdsMarker)
        return;
    m_holdsMarker = false;
    OpenStores::release(m_path);
}

PersistentStoreCoordinator::Opening PersistentStoreCoordinator::firstOpening() const
{
    return OpenStores::firstOpening(m_path, m_opening);
}

bool PersistentStoreCoordinator::passesQuickCheck()
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return !StoreSql::isBroken(query.lastError()) && !StoreSql::isBrokenReason(query.lastError().text());
    const bool whole = query.next() && query.value(0).toString() == QLatin1String("ok") && !query.next();
    if (query.lastError().isValid() && StoreSql::isBrokenReason(query.lastError().text()))
        return false;
    query.finish();
    return whole;
}

bool PersistentStoreCoordinator::rebuild(QString* error, Damage damage)
{
    closeConnection();
    const QString aside = StoreFiles::moveAside(m_path);
    if (aside.isEmpty()) {
        if (error)
            *error = QStringLiteral("the store file is damaged and cannot be moved aside");
        return false;
    }
    if (!StoreFiles::ensureOwnerOnlyFile(m_path) || openConnection(OpenMode::ReadWrite, error) != OpenResult::Opened
        || !StoreSchema::bringUpToDate(connection(), *m_model, error)) {
        closeConnection();
        return false;
    }
    // An emptied store is read through a copy of its log behind a page: the kept files stay as
    // they were found.
    const QString source = damage == Damage::EmptiedBesideLog ? StoreFiles::readableCopyOfLog(aside) : aside;
    StoreSalvage::Result salvaged;
    if (!source.isEmpty())
        salvaged = StoreSalvage::copyInto(connection(), source);
    if (source != aside && !source.isEmpty())
        StoreFiles::removeCopy(source);
    if (damage == Damage::EmptiedBesideLog && salvaged.tables.isEmpty())
        qCWarning(lcPlatformStore, "Nothing could be read from the write-ahead log of the emptied store.");
    OpenStores::noteCommit();
    m_movedAsidePath = aside;
    m_rebuilt = true;
    m_seenRebuilds = OpenStores::noteRebuild(m_path, aside);
    // Rebuilt as it is opened: what this process found is what the damaged file held.
    if (!m_holdsMarker)
        m_opening.tables = salvaged.tables;
    m_opening.keptCopy = aside;
    if (damage == Damage::EmptiedBesideLog)
        qCWarning(lcPlatformStore, "The store file was emptied beside its write-ahead log; both were moved aside and the "
                                   "store rebuilt from what the log held.");
    else
        qCWarning(lcPlatformStore, "The store file was damaged inside; it was moved aside and rebuilt from what could be read.");
    if (!salvaged.lost.isEmpty())
        qCWarning(lcPlatformStore, "Rows of %s could not be read from the damaged store.",
                  qPrintable(salvaged.lost.join(QStringLiteral(", "))));
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kStoreRebuiltNotification), aside);
    return true;
}

bool PersistentStoreCoordinator::recoverFromDamage()
{
    if (!m_connected || m_readOnly || passesQuickCheck())
        return false;
    QString error;
    if (rebuild(&error))
        return true;
    qCWarning(lcPlatformStore, "The damaged store could not be rebuilt: %s", qPrintable(error));
    return false;
}

void PersistentStoreCoordinator::followRebuild()
{
    const quint64 now = OpenStores::rebuilds();
    if (now == m_seenRebuilds)
        return;
    const quint64 rebuiltAt = OpenStores::rebuiltAt(m_path);
    const quint64 seen = m_seenRebuilds;
    m_seenRebuilds = now;
    if (rebuiltAt > seen && !m_path.isEmpty()) {
        // Another coordinator put a rebuilt file in this one's place.
        QString error;
        if (!addSQLiteStore(m_path, &error))
            qCWarning(lcPlatformStore, "The rebuilt store could not be opened: %s", qPrintable(error));
    }
}

void PersistentStoreCoordinator::closeConnection()
{
    // A statement may not outlive its connection.
    m_versionWatch.forget();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
}

bool PersistentStoreCoordinator::addSQLiteStore(const QString& path, QString* error)
{
    startOver(path);
    if (!prepareFiles(error))
        return false;
    if (StoreFiles::isReadOnlyFile(path))
        return openForReading(error);
    if (!StoreFiles::ensureOwnerOnlyFile(path)) {
        if (error)
            *error = QStringLiteral("cannot create the store file");
        return false;
    }
    QString reason;
    OpenResult opened = openConnection(OpenMode::ReadWrite, &reason);
    if (opened == OpenResult::Opened && !m_rebuilt)
        m_opening.tables = StoreSql::tablesOf(connection(), QStringLiteral("main"));
    if (opened == OpenResult::Opened && StoreSchema::isWrittenByNewerModel(connection(), *m_model)) {
        // Written half-compatibly by this version, the newer one's rows could break: it is read only.
        closeConnection();
        m_newerVersion = true;
        qCWarning(lcPlatformStore, "The store was written by a newer version of the app: it is opened for reading only.");
        return openForReading(error);
    }
    if (opened == OpenResult::Opened && !StoreSchema::bringUpToDate(connection(), *m_model, &reason))
        opened = StoreSql::isBrokenReason(reason) ? OpenResult::NotADatabase : OpenResult::Failed;
    if (error)
        *error = reason;
    if (opened == OpenResult::NotADatabase && QFileInfo(path).isFile()) {
        const std::optional<OpenResult> fresh = startAfresh(error);
        if (!fresh)
            return false;
        opened = *fresh;
    }
    if (opened == OpenResult::Failed && readAfterFailedOpening(reason))
        return true;
    if (opened != OpenResult::Opened) {
        closeConnection();
        return false;
    }
    return checkAfterUncleanEnd(error);
}

void PersistentStoreCoordinator::startOver(const QString& path)
{
    closeConnection();
    if (path != m_path)
        releaseOpenMarker();
    m_path = path;
    m_readOnly = false;
    m_newerVersion = false;
    m_rebuilt = false;
    m_diskFull = false;
    m_movedAsidePath.clear();
    m_opening = {};
    m_seenRebuilds = OpenStores::rebuilds();
}

bool PersistentStoreCoordinator::prepareFiles(QString* error)
{
    if (!StoreFiles::ensureOwnerOnlyFolder(QFileInfo(m_path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of the store");
        return false;
    }
    if (StoreFiles::isEmptiedBesideItsLog(m_path)) {
        // Opened as it is, it would read as an empty store and its log would be deleted: both
        // are kept aside first, and what the log holds is read into a fresh store.
        QString reason;
        if (!StoreFiles::ensureOwnerOnlyFile(m_path) || !rebuild(&reason, Damage::EmptiedBesideLog)) {
            if (error)
                *error = reason.isEmpty() ? QStringLiteral("the emptied store file cannot be moved aside") : reason;
            closeConnection();
            return false;
        }
        closeConnection();
    }
    return true;
}

std::optional<PersistentStoreCoordinator::OpenResult> PersistentStoreCoordinator::startAfresh(QString* error)
{
    // Kept for whoever wants to rescue it; the app goes on with a fresh store.
    closeConnection();
    m_movedAsidePath = StoreFiles::moveAside(m_path);
    if (m_movedAsidePath.isEmpty()) {
        if (error)
            *error = QStringLiteral("the store file is damaged and cannot be moved aside");
        return std::nullopt;
    }
    m_opening = {QStringList(), m_movedAsidePath};
    qCWarning(lcPlatformStore, "The store file was not a database; it was moved aside and a new store was made.");
    OpenResult opened = StoreFiles::ensureOwnerOnlyFile(m_path) ? openConnection(OpenMode::ReadWrite, error) : OpenResult::Failed;
    if (opened == OpenResult::Opened && !StoreSchema::bringUpToDate(connection(), *m_model, error))
        opened = OpenResult::Failed;
    return opened;
}

bool PersistentStoreCoordinator::readAfterFailedOpening(const QString& reason)
{
    if (StoreSql::isDiskFullReason(reason)) {
        // Not the file's fault: told as a full disk, not as a read-only store.
        m_diskFull = true;
        qCWarning(lcPlatformStore, "The disk is full: the store's tables could not be brought up to date.");
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kDiskFullNotification), m_path);
    }
    if (!QFileInfo(m_path).isFile() || StoreSql::isLockedReason(reason))
        return false;
    // A file that may be written in a folder that may not (another owner's, read-only media):
    // its journal files cannot be made, but what it holds can still be read.
    QString readReason;
    return openForReading(&readReason);
}

bool PersistentStoreCoordinator::checkAfterUncleanEnd(QString* error)
{
    // A store left open by a run that ended without closing it may have been damaged where
    // SQLite's opening does not look: it is checked whole before use.
    bool uncleanEnd = false;
    holdOpenMarker(&uncleanEnd);
    if (!uncleanEnd || passesQuickCheck())
        return true;
    QString reason;
    if (!rebuild(&reason)) {
        if (error)
            *error = reason;
        closeConnection();
        return false;
    }
    return true;
}

bool PersistentStoreCoordinator::openForReading(QString* error)
{
    // A store kept in WAL mode is read through its "-shm" file, which SQLite makes next to it.
    // Where that cannot be made (the folder may not be written), the file is read on its own as
    // one that does not change; only changes still waiting in its "-wal" file are then missed.
    if (openConnection(OpenMode::ReadOnly, error) != OpenResult::Opened
        && openConnection(OpenMode::Unchanging, error) != OpenResult::Opened) {
        closeConnection();
        return false;
    }
    // The tables cannot be brought up to date: what is there is read as it is.
    m_readOnly = true;
    qCWarning(lcPlatformStore, "The store file cannot be written: saved data can be read, but nothing can be saved.");
    return true;
}

PersistentStoreCoordinator::OpenResult PersistentStoreCoordinator::openConnection(OpenMode mode, QString* error)
{
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    if (mode == OpenMode::Unchanging) {
        // SQLite's "immutable" file: no locks, no journal files.
        db.setDatabaseName(QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
    } else {
        db.setDatabaseName(m_path);
        if (mode == OpenMode::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    }
    const bool readOnly = mode != OpenMode::ReadWrite;
    db.setConnectOptions(options);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return StoreSql::isBroken(db.lastError()) ? OpenResult::NotADatabase : OpenResult::Failed;
    }
    m_connected = true;
    ++m_openings;
    // SQLite reads the file only now: a file that is no database fails here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (error)
            *error = probe.lastError().text();
        return StoreSql::isBroken(probe.lastError()) ? OpenResult::NotADatabase : OpenResult::Failed;
    }
    probe.finish();
    if (!readOnly) {
        // WAL lets one stack read while another writes; it must be set outside a transaction.
        QSqlQuery journal(db);
        if (journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && journal.next()
            && journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            m_versionWatch.watchWalIndex(db);
        journal.finish();
        QString ignored;
        // In WAL mode this still survives a crash of the app; it only skips a sync per commit.
        StoreSql::runPlain(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &ignored);
    }
    return OpenResult::Opened;
}

std::optional<QList<PersistentStoreCoordinator::Row>>
PersistentStoreCoordinator::fetchRows(const EntityDescription& entity, const Predicate& predicate, QString* error)
{
    followRebuild();
    QString reason;
    auto rows = readRows(entity, predicate, &reason);
    // A store damaged inside answers "malformed": checked, rebuilt when it is damaged, and read
    // again from what could be kept.
    if (!rows && StoreSql::isBrokenReason(reason) && recoverFromDamage())
        rows = readRows(entity, predicate, &reason);
    if (!rows && error)
        *error = reason;
    return rows;
}

std::optional<QList<PersistentStoreCoordinator::Row>>
PersistentStoreCoordinator::readRows(const EntityDescription& entity, const Predicate& predicate, QString* error)
{
    if (!m_connected) {
        if (error)
            *error = QStringLiteral("no store");
        return std::nullopt;
    }
    QStringList columns{QLatin1String(StoreSql::kKeyColumn)};
    for (const auto& attribute : entity.attributes())
        columns << StoreSql::quoted(attribute.name);
    QVariantList binds;
    const QString where = predicate.sql(entity, binds);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                            .arg(columns.join(QStringLiteral(", ")), StoreSql::quoted(entity.name()), where,
                                 QLatin1String(StoreSql::kKeyColumn));
    QList<Row> rows;
    {
        QSqlQuery query(connection());
        query.setForwardOnly(true);
        if (!StoreSql::run(query, sql, binds, error))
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
        // A read that stops on a damaged page ends the loop as the last row would.
        if (query.lastError().isValid()) {
            if (error)
                *error = query.lastError().text();
            query.finish();
            return std::nullopt;
        }
        // Ends the statement, so this connection holds no read snapshot between operations.
        query.finish();
    }
    return rows;
}

std::optional<qint64> PersistentStoreCoordinator::dataVersion()
{
    followRebuild();
    if (!m_connected)
        return std::nullopt;
    return m_versionWatch.read(connection(), m_openings);
}

bool PersistentStoreCoordinator::commit(const Changes& changes, QList<qint64>* insertedKeys, QString* error)
{
    followRebuild();
    QString reason;
    m_diskFull = false;
    if (write(changes, insertedKeys, &reason))
        return true;
    if (StoreSql::isDiskFullReason(reason)) {
        // The transaction was rolled back: nothing of it is in the store.
        m_diskFull = true;
        reason = QStringLiteral("the disk is full: %1").arg(reason);
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kDiskFullNotification), m_path);
    }
    // Nothing was written; a store damaged inside is checked and rebuilt for the next save.
    if (StoreSql::isBrokenReason(reason) && recoverFromDamage())
        reason = QStringLiteral("the store was damaged and has been rebuilt: %1").arg(reason);
    if (error)
        *error = reason;
    return false;
}

bool PersistentStoreCoordinator::write(const Changes& changes, QList<qint64>* insertedKeys, QString* error)
{
    if (!m_connected) {
        if (error)
            *error = QStringLiteral("no store");
        return false;
    }
    if (m_readOnly) {
        if (error)
            *error = QStringLiteral("the store file is read-only: nothing can be saved");
        return false;
    }
    return ChangeWriter::write(connection(), changes, insertedKeys, error);
}
