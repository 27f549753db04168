#include "platform/store/DataVersionWatch.h"

#include "platform/core/LoopTurn.h"
#include "platform/store/OpenStores.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The size SQLite maps its WAL index in; the header opens the first region.
constexpr int kWalIndexRegionBytes = 32768;
// The bits of the told version above the connection's own counter hold the opening.
constexpr int kOpeningShift = 32;

} // namespace

DataVersionWatch::DataVersionWatch() = default;

DataVersionWatch::~DataVersionWatch() = default;

void DataVersionWatch::watchWalIndex(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    sqlite3_file* file = nullptr;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0
        && sqlite3_file_control(*static_cast<sqlite3* const*>(handle.constData()), "main", SQLITE_FCNTL_FILE_POINTER, &file)
            == SQLITE_OK
        && file && file->pMethods && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap)
        m_walFile = file;
}

void DataVersionWatch::forget()
{
    m_versionQuery.reset();
    m_walFile = nullptr;
    m_knownVersion.reset();
    m_knownHeader.reset();
}

std::optional<DataVersionWatch::WalIndexHeader> DataVersionWatch::walIndexHeader() const
{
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

std::optional<qint64> DataVersionWatch::read(const QSqlDatabase& db, qint64 opening)
{
    const bool turns = LoopTurn::applies();
    const quint64 commits = OpenStores::commits();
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
        auto query = std::make_unique<QSqlQuery>(db);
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
    const qint64 told = (opening << kOpeningShift) + version;
    m_knownVersion = told;
    m_knownTurn = turns ? LoopTurn::current() : 0;
    m_knownCommits = commits;
    m_knownHeader = header;
    return told;
}
