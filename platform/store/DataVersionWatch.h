#pragma once

#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3_file;

// Tells whether another connection committed to a store file since the last ask, as cheaply
// as it can: SQLite's data_version, read from the file at most once per turn of the event loop
// while no coordinator of this process commits, and in WAL mode only when the shared WAL index
// in memory changed since. One per connection; used on the thread that made it.
class DataVersionWatch final {
public:
    DataVersionWatch();
    ~DataVersionWatch();

    DataVersionWatch(const DataVersionWatch&) = delete;
    DataVersionWatch& operator=(const DataVersionWatch&) = delete;

    // Follows the connection's WAL index; called once the connection is in WAL mode.
    void watchWalIndex(const QSqlDatabase& db);
    // Forgets the connection (before it closes: a statement may not outlive it).
    void forget();
    // The data version of the connection, told apart per opening (the counter is per
    // connection: a new one may start where the last one stood); none when it cannot be read.
    [[nodiscard]] std::optional<qint64> read(const QSqlDatabase& db, qint64 opening);

private:
    // The two copies of the header of the WAL index that every connection to the file shares
    // (SQLite's file format): a commit of any connection rewrites them. Read from memory, with
    // no lock and no system call; none when the store is not in WAL mode or not mapped yet.
    static constexpr int kWalIndexHeaderBytes = 96;
    using WalIndexHeader = std::array<unsigned char, kWalIndexHeaderBytes>;
    [[nodiscard]] std::optional<WalIndexHeader> walIndexHeader() const;

    // The data version statement, prepared once per connection: preparing it again at each ask
    // cost more than running it (SQLite checks its schema for every new statement).
    std::unique_ptr<QSqlQuery> m_versionQuery;
    // The connection's main database file while it is in WAL mode, for walIndexHeader(); SQLite
    // keeps the object for as long as the connection is open.
    sqlite3_file* m_walFile = nullptr;
    // The version last read, the turn it was read in, the count of this process's commits then
    // and the WAL index header seen just before: while that header stays the same, no
    // connection has committed since, and the version is still the same.
    std::optional<qint64> m_knownVersion;
    quint64 m_knownTurn = 0;
    quint64 m_knownCommits = 0;
    std::optional<WalIndexHeader> m_knownHeader;
};
