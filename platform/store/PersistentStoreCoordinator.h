#pragma once

#include "platform/store/DataVersionWatch.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/Predicate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSqlDatabase;

// The link between one model and one SQLite file (Qt SQL with its SQLite driver): it owns the
// stack's own connection, creates and extends the model's tables when the store is added, reads
// rows and writes a context's changes in one transaction.
//
// Several coordinators may open the same file, each with its own connection: the file is in
// WAL mode with a busy timeout, and a write transaction is only ever open inside commit(), so
// two stacks on one thread never wait for each other. Used on the thread that made it.
class PersistentStoreCoordinator final {
public:
    struct Row {
        qint64 pk = 0;
        QList<QVariant> values; // by attribute position, coerced
    };
    struct Insert {
        EntityDescriptionPtr entity;
        QList<QVariant> values;
    };
    struct Update {
        EntityDescriptionPtr entity;
        qint64 pk = 0;
        QList<int> attributes; // positions of the changed attributes
        QList<QVariant> values;
    };
    struct Delete {
        EntityDescriptionPtr entity;
        qint64 pk = 0;
    };
    struct Changes {
        QList<Delete> deletes;
        QList<Update> updates;
        QList<Insert> inserts; // in insertion order
    };

    static constexpr int kDefaultBusyTimeoutMs = 2000;
    // A write that still finds the store locked after the busy time-out is tried this many more
    // times, after a pause that doubles each time, before the save fails.
    static constexpr int kBusyRetries = 3;
    static constexpr int kFirstBusyPauseMs = 100;

    explicit PersistentStoreCoordinator(std::shared_ptr<const ObjectModel> model);
    ~PersistentStoreCoordinator();

    PersistentStoreCoordinator(const PersistentStoreCoordinator&) = delete;
    PersistentStoreCoordinator& operator=(const PersistentStoreCoordinator&) = delete;

    [[nodiscard]] const ObjectModel& managedObjectModel() const { return *m_model; }

    // How long a statement waits for another connection's write lock; set before adding the store.
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }
    // Opens (creating when missing, owner-only) the SQLite file and brings the model's tables up
    // to date. False with a reason in *error when the file cannot be opened or migrated; the
    // coordinator then stays without a store.
    //
    // A store file without write permission, or one whose journal files cannot be made next to
    // it (its folder may not be written), is opened for reading only: everything saved can be
    // fetched, and every commit fails with a clear reason. A file that is not a database (or
    // is damaged) is moved aside, renamed with the date and time (nothing is deleted), and a
    // fresh store is made in its place; movedAsidePath() then tells where it went.
    //
    // A store whose last user ended without closing it (its "-open" marker is still there) is
    // checked whole (SQLite's quick check) before use, and so is one that answers "malformed"
    // later on. A store that fails the check is rebuilt: the damaged file is moved aside as
    // above, and every row that can still be read, of every table in it, is copied into a fresh
    // store; wasRebuilt() then says so, and kStoreRebuiltNotification is posted with the path it
    // went to. Other coordinators of this process on the same file open the new one before
    // their next read or write.
    //
    // A store file that is empty, shorter than SQLite's header or gone while a write-ahead log
    // with something in it lies beside it (a kill leaves the latest commits there; a copy or a
    // sync tool may then empty the file) is rebuilt the same way before SQLite opens it: both
    // files are kept aside as they were, and what the log holds is read into the fresh store.
    bool addSQLiteStore(const QString& path, QString* error = nullptr);
    static constexpr auto kStoreRebuiltNotification = "PersistentStoreRebuiltNotification";
    // Posted (with the store's path) when a save, or the opening's update of the tables, failed
    // because the disk is full: nothing of that write is in the store.
    static constexpr auto kDiskFullNotification = "PersistentStoreDiskFullNotification";
    // The last opening or save failed for want of disk space (the store may then be open for
    // reading only).
    [[nodiscard]] bool isDiskFull() const { return m_diskFull; }
    // The store was found damaged inside and rebuilt (at opening or since).
    [[nodiscard]] bool wasRebuilt() const { return m_rebuilt; }
    [[nodiscard]] QString storePath() const { return m_path; }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    // The store was written by a newer version of the app: opened for reading only, so that
    // nothing this version writes breaks what the newer one keeps.
    [[nodiscard]] bool isWrittenByNewerVersion() const { return m_newerVersion; }
    // Where a broken store file was moved by the last addSQLiteStore(); empty when none was.
    [[nodiscard]] QString movedAsidePath() const { return m_movedAsidePath; }
    // What the file held when this process first opened it, before any model's tables were
    // added (after a rebuild at that opening: what the damaged file held), and where a damaged
    // file was kept aside since; known while any coordinator of this process has it open.
    // An empty list of tables: the file was new, emptied or unreadable.
    struct Opening {
        QStringList tables;
        QString keptCopy;
    };
    [[nodiscard]] Opening firstOpening() const;

    // The saved rows of the entity that match, in insertion order; nothing on failure.
    [[nodiscard]] std::optional<QList<Row>> fetchRows(const EntityDescription& entity, const Predicate& predicate,
                                                      QString* error = nullptr);
    // A number that changes whenever another connection commits to the file, or the store is
    // opened again (SQLite's data_version, told apart per opening); this connection's own
    // commits leave it as it is. None without a store or when it cannot be read.
    //
    // On the application's thread it is read from the file once per turn of the event loop
    // while no coordinator of this process commits: a screen's reads in one turn ask once, a
    // commit here is seen at once and another program's from the next turn. In WAL mode a new
    // turn first looks at the shared WAL index in memory, and reads the file only when it
    // changed.
    [[nodiscard]] std::optional<qint64> dataVersion();
    // Writes every change in one transaction; all or nothing. On success *insertedKeys holds
    // the new rows' keys in the order of changes.inserts.
    bool commit(const Changes& changes, QList<qint64>* insertedKeys, QString* error = nullptr);

private:
    [[nodiscard]] QSqlDatabase connection() const;
    // Runs SQLite's quick check; true when the store is whole (or the check cannot tell).
    bool passesQuickCheck();
    // Moves the damaged store aside and makes a fresh one of what can be read of it.
    enum class Damage { Inside, EmptiedBesideLog };
    bool rebuild(QString* error, Damage damage = Damage::Inside);
    // After a read or write answered "malformed": checks the store and rebuilds it when damaged.
    // True when the store was rebuilt.
    bool recoverFromDamage();
    // Opens the file again when another coordinator of this process rebuilt it.
    void followRebuild();
    // The "-open" marker next to the store, held while this process has it open.
    void holdOpenMarker(bool* leftByAnUncleanEnd);
    void releaseOpenMarker();
    void closeConnection();
    // Opens the connection and checks that the file is a readable database.
    enum class OpenResult { Opened, NotADatabase, Failed };
    // Unchanging: read-only without locks or journal files (nobody may write next to the file).
    enum class OpenMode { ReadWrite, ReadOnly, Unchanging };
    OpenResult openConnection(OpenMode mode, QString* error);
    // The steps of addSQLiteStore(): forget the last file; make the folder and keep an emptied
    // file aside; after a file that is no database, move it aside and open a fresh one (none:
    // it could not be moved); after a failed opening, read what can be read; after a run that
    // ended with the file open, check it whole.
    void startOver(const QString& path);
    bool prepareFiles(QString* error);
    std::optional<OpenResult> startAfresh(QString* error);
    bool readAfterFailedOpening(const QString& reason);
    bool checkAfterUncleanEnd(QString* error);
    // Opens the file for reading only, with or without its journal files; false when it cannot be read.
    bool openForReading(QString* error);
    std::optional<QList<Row>> readRows(const EntityDescription& entity, const Predicate& predicate, QString* error);
    bool write(const Changes& changes, QList<qint64>* insertedKeys, QString* error);

    std::shared_ptr<const ObjectModel> m_model;
    QString m_connectionName;
    QString m_path;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool m_connected = false;
    bool m_readOnly = false;
    bool m_newerVersion = false;
    DataVersionWatch m_versionWatch;
    qint64 m_openings = 0;
    QString m_movedAsidePath;
    Opening m_opening;
    bool m_rebuilt = false;
    bool m_diskFull = false;
    bool m_holdsMarker = false;
    // The count of rebuilds in this process when the file was opened: another coordinator's
    // rebuild of the same file makes this one open it again.
    quint64 m_seenRebuilds = 0;
};
