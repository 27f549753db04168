#include "platform/store/PersistentStoreCoordinator.h"

#include "platform/core/LoopTurn.h"
#include "platform/core/NotificationCenter.h"
#include "platform/store/StoreLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QtDebug>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

namespace {

// Commits (and schema changes) through any coordinator of this process, counted: a data version
// read since is good only while this count stays.
std::atomic<quint64>& commitsOfThisProcess()
{
    static std::atomic<quint64> commits{0};
    return commits;
}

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

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The folder of the store and any missing parent, created owner-only (the store's folder is
// made owner-only even when it already existed: it holds the store's journal files too).
bool ensureOwnerOnlyFolder(const QString& folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : std::as_const(missing)) {
        if (!QDir().mkdir(path, kOwnerOnlyFolder) && !QFileInfo(path).isDir())
            return false;
    }
    QFile::setPermissions(folder, kOwnerOnlyFolder);
    return QFileInfo(folder).isDir();
}

// A missing store file is made empty and owner-only before SQLite opens it: SQLite would create
// it readable by everyone, and gives its journal files the mode of the store file.
bool ensureOwnerOnlyFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

// SQLite's primary result codes that matter here (the driver reports them as text).
constexpr auto kSqliteBusy = "5";
constexpr auto kSqliteLocked = "6";
constexpr auto kSqliteCorrupt = "11";
constexpr auto kSqliteNotADatabase = "26";

bool isBusy(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String(kSqliteBusy) || error.nativeErrorCode() == QLatin1String(kSqliteLocked);
}

bool isBroken(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String(kSqliteCorrupt)
        || error.nativeErrorCode() == QLatin1String(kSqliteNotADatabase);
}

// The same, from the text of an error whose code was not kept.
bool isBrokenReason(const QString& reason)
{
    return reason.contains(QLatin1String("malformed")) || reason.contains(QLatin1String("not a database"));
}

// A write the disk had no room for (SQLite's "database or disk is full").
bool isDiskFullReason(const QString& reason)
{
    return reason.contains(QLatin1String("disk is full"));
}

// A failure because another connection holds the store, not because of the file itself.
bool isLockedReason(const QString& reason)
{
    return reason.contains(QLatin1String("locked"));
}

// A store file the user (or a backup tool) made read-only; root ignores the mode, so the mode
// bits are looked at, not only the access check.
bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

// Renames the file and its journal files with the date and time; the new name of the file.
QString moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, target))
        return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal))
            QFile::rename(journal, target + QLatin1String(suffix));
    }
    return target;
}

// SQLite's file header: a store file shorter than this holds no database at all.
constexpr qint64 kSqliteHeaderBytes = 100;
// The write-ahead log's own header and each frame's (SQLite's file format).
constexpr qint64 kWalHeaderBytes = 32;
constexpr qint64 kWalFrameHeaderBytes = 24;

quint32 bigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// A store file emptied (or cut shorter than its header, or gone) while its write-ahead log lies
// beside it with something in it: SQLite would open it as an empty database and delete the log,
// which after a kill may hold every remote.
bool isEmptiedBesideItsLog(const QString& path)
{
    const QFileInfo store(path);
    const QFileInfo log(path + QStringLiteral("-wal"));
    return log.isFile() && log.size() > 0 && (!store.exists() || (store.isFile() && store.size() < kSqliteHeaderBytes));
}

// A copy of an emptied store and its log that SQLite reads: the log behind one page, the log's
// newest first page when it holds one (SQLite opens a log only beside a store of one page or
// more). Made as "<path>.salvage" with its own "-wal"; empty when no copy could be made.
QString readableCopyOfLog(const QString& emptied)
{
    QFile log(emptied + QStringLiteral("-wal"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = log.read(kWalHeaderBytes);
    if (header.size() < kWalHeaderBytes)
        return {};
    const qint64 pageSize = bigEndian32(header.constData() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return {};
    QByteArray firstPage(pageSize, '\0');
    for (qint64 at = kWalHeaderBytes; at + kWalFrameHeaderBytes + pageSize <= log.size(); at += kWalFrameHeaderBytes + pageSize) {
        if (!log.seek(at))
            break;
        const QByteArray frame = log.read(kWalFrameHeaderBytes + pageSize);
        // Only frames of the log's present round (their salts are the header's) are its own.
        if (frame.size() < kWalFrameHeaderBytes + pageSize || frame.mid(8, 8) != header.mid(16, 8))
            break;
        if (bigEndian32(frame.constData()) == 1)
            firstPage = frame.mid(kWalFrameHeaderBytes);
    }
    log.close();
    const QString copy = emptied + QStringLiteral(".salvage");
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
    QFile store(copy);
    if (!store.open(QIODevice::WriteOnly) || store.write(firstPage) != pageSize)
        return {};
    store.close();
    if (!QFile::copy(emptied + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return {};
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(copy + QStringLiteral("-wal"), QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// Open coordinators of this process per store file, for the "-open" marker: the first to open a
// file finds the marker of an unclean end, the last to close it removes it.
std::mutex& markerMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, int>& openCounts()
{
    static QHash<QString, int> counts;
    return counts;
}

// What each store file held when this process opened it first, while it stays open here.
QHash<QString, PersistentStoreCoordinator::Opening>& firstOpenings()
{
    static QHash<QString, PersistentStoreCoordinator::Opening> openings;
    return openings;
}

// The tables of a database of the connection ("main" or an attached one).
QStringList tablesOf(const QSqlDatabase& db, const QString& schema)
{
    QStringList tables;
    QSqlQuery list(db);
    if (list.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'").arg(schema))) {
        while (list.next())
            tables << list.value(0).toString();
    }
    return tables;
}

QString openMarkerPath(const QString& path)
{
    return path + QStringLiteral("-open");
}

// Rebuilds of damaged stores in this process: their count, and the count at each file's last one.
std::atomic<quint64>& rebuildCount()
{
    static std::atomic<quint64> count{0};
    return count;
}

QHash<QString, quint64>& rebuiltPaths()
{
    static QHash<QString, quint64> paths;
    return paths;
}

// An identifier read from a damaged file, quoted so that no name can end the quotes.
QString quotedName(QString identifier)
{
    identifier.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The column names of a table, from "main" or the attached "damaged"; empty when unreadable.
QStringList columnsOf(const QSqlDatabase& db, const QString& schema, const QString& table)
{
    QSqlQuery query(db);
    QStringList columns;
    if (!query.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedName(table))))
        return columns;
    while (query.next())
        columns << query.value(1).toString();
    return columns;
}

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
    releaseOpenMarker();
}

void PersistentStoreCoordinator::holdOpenMarker(bool* leftByAnUncleanEnd)
{
    *leftByAnUncleanEnd = false;
    if (m_holdsMarker)
        return;
    std::lock_guard lock(markerMutex());
    int& count = openCounts()[m_path];
    const QString marker = openMarkerPath(m_path);
    if (count == 0) {
        firstOpenings().insert(m_path, m_opening);
        *leftByAnUncleanEnd = QFileInfo::exists(marker);
        const int fd = ::open(QFile::encodeName(marker).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    ++count;
    m_holdsMarker = true;
}

void PersistentStoreCoordinator::releaseOpenMarker()
{
    if (!m_holdsMarker)
        return;
    m_holdsMarker = false;
    std::lock_guard lock(markerMutex());
    auto it = openCounts().find(m_path);
    if (it == openCounts().end())
        return;
    if (--it.value() > 0)
        return;
    openCounts().erase(it);
    firstOpenings().remove(m_path);
    QFile::remove(openMarkerPath(m_path));
}

bool PersistentStoreCoordinator::passesQuickCheck()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return !isBroken(query.lastError()) && !isBrokenReason(query.lastError().text());
    const bool whole = query.next() && query.value(0).toString() == QLatin1String("ok") && !query.next();
    if (query.lastError().isValid() && isBrokenReason(query.lastError().text()))
        return false;
    query.finish();
    return whole;
}

PersistentStoreCoordinator::Opening PersistentStoreCoordinator::firstOpening() const
{
    std::lock_guard lock(markerMutex());
    return firstOpenings().value(m_path, m_opening);
}

bool PersistentStoreCoordinator::rebuild(QString* error, Damage damage)
{
    closeConnection();
    const QString aside = moveAside(m_path);
    if (aside.isEmpty()) {
        if (error)
            *error = QStringLiteral("the store file is damaged and cannot be moved aside");
        return false;
    }
    if (!ensureOwnerOnlyFile(m_path) || openConnection(OpenMode::ReadWrite, error) != OpenResult::Opened || !migrate(error)) {
        closeConnection();
        return false;
    }
    // Every table of the damaged file, this model's or another stack's, row by row where a
    // whole table cannot be read: what can still be read is kept.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QStringList lost;
    // An emptied store is read through a copy of its log behind a page: the kept files stay as
    // they were found.
    const QString source = damage == Damage::EmptiedBesideLog ? readableCopyOfLog(aside) : aside;
    QStringList tables;
    if (!source.isEmpty()) {
        QSqlQuery attach(db);
        if (attach.prepare(QStringLiteral("ATTACH DATABASE ? AS damaged"))) {
            attach.addBindValue(source);
            if (attach.exec()) {
                tables = tablesOf(db, QStringLiteral("damaged"));
                for (const QString& table : std::as_const(tables)) {
                    const QStringList from = columnsOf(db, QStringLiteral("damaged"), table);
                    if (columnsOf(db, QStringLiteral("main"), table).isEmpty()) {
                        // Another stack's table: made as it was, so its rows have a place.
                        QStringList columns;
                        for (const QString& column : from)
                            columns << (column == QLatin1String("_pk") ? QLatin1String(kKeyColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                                                                       : quotedName(column));
                        QString ignored;
                        if (columns.isEmpty()
                            || !runPlain(db, QStringLiteral("CREATE TABLE main.%1 (%2)").arg(quotedName(table), columns.join(QStringLiteral(", "))), &ignored)) {
                            lost << table;
                            continue;
                        }
                    }
                    const QStringList into = columnsOf(db, QStringLiteral("main"), table);
                    QStringList common;
                    for (const QString& column : from) {
                        if (into.contains(column))
                            common << quotedName(column);
                    }
                    if (common.isEmpty())
                        continue;
                    const QString names = common.join(QStringLiteral(", "));
                    const QString copy = QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM damaged.%1")
                                             .arg(quotedName(table), names);
                    QString reason;
                    if (runPlain(db, copy, &reason))
                        continue;
                    // The whole table cannot be read: each row that still can be.
                    QList<qint64> rowids;
                    {
                        QSqlQuery walk(db);
                        walk.setForwardOnly(true);
                        if (walk.exec(QStringLiteral("SELECT rowid FROM damaged.%1").arg(quotedName(table)))) {
                            while (walk.next())
                                rowids << walk.value(0).toLongLong();
                        }
                        // The walk stops at a page it cannot read: the rows beyond it are lost.
                        if (walk.lastError().isValid())
                            lost << table;
                    }
                    int copied = 0;
                    QSqlQuery one(db);
                    if (one.prepare(copy + QStringLiteral(" WHERE rowid = ?"))) {
                        for (const qint64 rowid : std::as_const(rowids)) {
                            one.bindValue(0, rowid);
                            if (one.exec())
                                ++copied;
                        }
                    }
                    one.finish();
                    if ((copied < rowids.size() || rowids.isEmpty()) && !lost.contains(table))
                        lost << table;
                }
                QString ignored;
                runPlain(db, QStringLiteral("DETACH DATABASE damaged"), &ignored);
            }
        }
    }
    if (source != aside && !source.isEmpty()) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(source + QLatin1String(suffix));
    }
    if (damage == Damage::EmptiedBesideLog && tables.isEmpty())
        qCWarning(lcPlatformStore, "Nothing could be read from the write-ahead log of the emptied store.");
    commitsOfThisProcess().fetch_add(1);
    m_movedAsidePath = aside;
    m_rebuilt = true;
    {
        std::lock_guard lock(markerMutex());
        const quint64 count = rebuildCount().fetch_add(1) + 1;
        rebuiltPaths().insert(m_path, count);
        m_seenRebuilds = count;
        // Rebuilt as it is opened: what this process found is what the damaged file held.
        if (!m_holdsMarker)
            m_opening.tables = tables;
        m_opening.keptCopy = aside;
        if (auto found = firstOpenings().find(m_path); found != firstOpenings().end())
            found->keptCopy = aside;
    }
    if (damage == Damage::EmptiedBesideLog)
        qCWarning(lcPlatformStore, "The store file was emptied beside its write-ahead log; both were moved aside and the "
                                   "store rebuilt from what the log held.");
    else
        qCWarning(lcPlatformStore, "The store file was damaged inside; it was moved aside and rebuilt from what could be read.");
    if (!lost.isEmpty())
        qCWarning(lcPlatformStore, "Rows of %s could not be read from the damaged store.", qPrintable(lost.join(QStringLiteral(", "))));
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
    const quint64 now = rebuildCount().load();
    if (now == m_seenRebuilds)
        return;
    quint64 rebuiltAt = 0;
    {
        std::lock_guard lock(markerMutex());
        rebuiltAt = rebuiltPaths().value(m_path, 0);
    }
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
    m_versionQuery.reset();
    m_walFile = nullptr;
    m_knownVersion.reset();
    m_knownHeader.reset();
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
    if (path != m_path)
        releaseOpenMarker();
    m_path = path;
    m_readOnly = false;
    m_rebuilt = false;
    m_diskFull = false;
    m_movedAsidePath.clear();
    m_opening = {};
    m_seenRebuilds = rebuildCount().load();
    const QFileInfo info(path);
    if (!ensureOwnerOnlyFolder(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of the store");
        return false;
    }
    if (isEmptiedBesideItsLog(path)) {
        // Opened as it is, it would read as an empty store and its log would be deleted: both
        // are kept aside first, and what the log holds is read into a fresh store.
        QString reason;
        if (!ensureOwnerOnlyFile(path) || !rebuild(&reason, Damage::EmptiedBesideLog)) {
            if (error)
                *error = reason.isEmpty() ? QStringLiteral("the emptied store file cannot be moved aside") : reason;
            closeConnection();
            return false;
        }
        closeConnection();
    }
    if (isReadOnlyFile(path))
        return openForReading(error);
    if (!ensureOwnerOnlyFile(path)) {
        if (error)
            *error = QStringLiteral("cannot create the store file");
        return false;
    }
    QString reason;
    OpenResult opened = openConnection(OpenMode::ReadWrite, &reason);
    if (opened == OpenResult::Opened && !m_rebuilt)
        m_opening.tables = tablesOf(QSqlDatabase::database(m_connectionName, false), QStringLiteral("main"));
    if (opened == OpenResult::Opened && !migrate(&reason))
        opened = isBrokenReason(reason) ? OpenResult::NotADatabase : OpenResult::Failed;
    if (error)
        *error = reason;
    if (opened == OpenResult::NotADatabase && info.isFile()) {
        // Kept for whoever wants to rescue it; the app goes on with a fresh store.
        closeConnection();
        m_movedAsidePath = moveAside(path);
        if (m_movedAsidePath.isEmpty()) {
            if (error)
                *error = QStringLiteral("the store file is damaged and cannot be moved aside");
            return false;
        }
        m_opening = {QStringList(), m_movedAsidePath};
        qCWarning(lcPlatformStore, "The store file was not a database; it was moved aside and a new store was made.");
        opened = ensureOwnerOnlyFile(path) ? openConnection(OpenMode::ReadWrite, error) : OpenResult::Failed;
        if (opened == OpenResult::Opened && !migrate(error))
            opened = OpenResult::Failed;
    }
    if (opened == OpenResult::Failed && isDiskFullReason(reason)) {
        // Not the file's fault: told as a full disk, not as a read-only store.
        m_diskFull = true;
        qCWarning(lcPlatformStore, "The disk is full: the store's tables could not be brought up to date.");
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kDiskFullNotification), m_path);
    }
    if (opened == OpenResult::Failed && info.isFile() && !isLockedReason(reason)) {
        // A file that may be written in a folder that may not (another owner's, read-only
        // media): its journal files cannot be made, but what it holds can still be read.
        QString readReason;
        if (openForReading(&readReason))
            return true;
    }
    if (opened != OpenResult::Opened) {
        closeConnection();
        return false;
    }
    // A store left open by a run that ended without closing it may have been damaged where
    // SQLite's opening does not look: it is checked whole before use.
    bool uncleanEnd = false;
    holdOpenMarker(&uncleanEnd);
    if (uncleanEnd && !passesQuickCheck()) {
        QString reason;
        if (!rebuild(&reason)) {
            if (error)
                *error = reason;
            closeConnection();
            return false;
        }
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
        return isBroken(db.lastError()) ? OpenResult::NotADatabase : OpenResult::Failed;
    }
    m_connected = true;
    ++m_openings;
    // SQLite reads the file only now: a file that is no database fails here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (error)
            *error = probe.lastError().text();
        return isBroken(probe.lastError()) ? OpenResult::NotADatabase : OpenResult::Failed;
    }
    probe.finish();
    if (!readOnly) {
        // WAL lets one stack read while another writes; it must be set outside a transaction.
        QSqlQuery journal(db);
        if (journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && journal.next()
            && journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            const QVariant handle = db.driver()->handle();
            sqlite3_file* file = nullptr;
            if (qstrcmp(handle.typeName(), "sqlite3*") == 0
                && sqlite3_file_control(*static_cast<sqlite3* const*>(handle.constData()), "main",
                                        SQLITE_FCNTL_FILE_POINTER, &file)
                    == SQLITE_OK
                && file && file->pMethods && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap)
                m_walFile = file;
        }
        journal.finish();
        QString ignored;
        // In WAL mode this still survives a crash of the app; it only skips a sync per commit.
        runPlain(db, QStringLiteral("PRAGMA synchronous=NORMAL"), &ignored);
    }
    return OpenResult::Opened;
}

bool PersistentStoreCoordinator::beginWrite(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    int pauseMs = kFirstBusyPauseMs;
    for (int attempt = 0;; ++attempt) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        if (!isBusy(query.lastError()) || attempt == kBusyRetries) {
            if (error)
                *error = isBusy(query.lastError())
                    ? QStringLiteral("the store is locked by another program: %1").arg(query.lastError().text())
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

bool PersistentStoreCoordinator::migrate(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!beginWrite(error))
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
    commitsOfThisProcess().fetch_add(1);
    if (!runPlain(db, QStringLiteral("COMMIT"), error))
        return fail();
    return true;
}

std::optional<QList<PersistentStoreCoordinator::Row>>
PersistentStoreCoordinator::fetchRows(const EntityDescription& entity, const Predicate& predicate, QString* error)
{
    followRebuild();
    QString reason;
    auto rows = readRows(entity, predicate, &reason);
    // A store damaged inside answers "malformed": checked, rebuilt when it is damaged, and read
    // again from what could be kept.
    if (!rows && isBrokenReason(reason) && recoverFromDamage())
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

std::optional<PersistentStoreCoordinator::WalIndexHeader> PersistentStoreCoordinator::walIndexHeader() const
{
    // The size SQLite maps its WAL index in; the header opens the first region.
    constexpr int kWalIndexRegionBytes = 32768;
    if (!m_walFile)
        return std::nullopt;
    // Not extended: a region not there yet is not made.
    volatile void* region = nullptr;
    if (m_walFile->pMethods->xShmMap(m_walFile, 0, kWalIndexRegionBytes, 0, &region) != SQLITE_OK || !region)
        return std::nullopt;
    // Another process may be writing it: a copy caught halfway differs from the last one seen,
    // which only costs a read of the file.
    WalIndexHeader header;
    const auto* bytes = static_cast<const volatile unsigned char*>(region);
    for (int i = 0; i < kWalIndexHeaderBytes; ++i)
        header[size_t(i)] = bytes[i];
    return header;
}

std::optional<qint64> PersistentStoreCoordinator::dataVersion()
{
    followRebuild();
    if (!m_connected)
        return std::nullopt;
    const bool turns = LoopTurn::applies();
    const quint64 commits = commitsOfThisProcess().load();
    if (m_knownVersion && m_knownCommits == commits) {
        if (turns && m_knownTurn == LoopTurn::current())
            return m_knownVersion;
        if (m_knownHeader && walIndexHeader() == m_knownHeader) {
            if (turns)
                m_knownTurn = LoopTurn::current();
            return m_knownVersion;
        }
    }
    m_knownVersion.reset();
    // Seen before the read: a commit after it shows as a changed header at the next ask.
    const std::optional<WalIndexHeader> header = walIndexHeader();
    if (!m_versionQuery) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        if (!query->prepare(QStringLiteral("PRAGMA data_version")))
            return std::nullopt;
        m_versionQuery = std::move(query);
    }
    QSqlQuery& query = *m_versionQuery;
    if (!query.exec() || !query.next()) {
        query.finish();
        return std::nullopt;
    }
    const qint64 version = query.value(0).toLongLong();
    query.finish();
    // The counter is per connection: a new connection may start where the last one stood.
    const qint64 told = (m_openings << 32) + version;
    m_knownVersion = told;
    m_knownTurn = turns ? LoopTurn::current() : 0;
    m_knownCommits = commits;
    m_knownHeader = header;
    return told;
}

bool PersistentStoreCoordinator::commit(const Changes& changes, QList<qint64>* insertedKeys, QString* error)
{
    followRebuild();
    QString reason;
    m_diskFull = false;
    if (write(changes, insertedKeys, &reason))
        return true;
    if (isDiskFullReason(reason)) {
        // The transaction was rolled back: nothing of it is in the store.
        m_diskFull = true;
        reason = QStringLiteral("the disk is full: %1").arg(reason);
        NotificationCenter::defaultCenter().postNotificationName(QLatin1String(kDiskFullNotification), m_path);
    }
    // Nothing was written; a store damaged inside is checked and rebuilt for the next save.
    if (isBrokenReason(reason) && recoverFromDamage())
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
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!beginWrite(error))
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
    commitsOfThisProcess().fetch_add(1);
    if (!written || !runPlain(db, QStringLiteral("COMMIT"), error)) {
        QString ignored;
        runPlain(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    if (insertedKeys)
        *insertedKeys = keys;
    return true;
}
