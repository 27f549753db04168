#include "platform/store/StoreFiles.h"

#include "platform/core/BrokenFile.h"
#include "platform/core/WholeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// SQLite's file header: a store file shorter than this holds no database at all.
constexpr qint64 kSqliteHeaderBytes = 100;
// The write-ahead log's own header and each frame's (SQLite's file format).
constexpr qint64 kWalHeaderBytes = 32;
constexpr qint64 kWalFrameHeaderBytes = 24;
constexpr qint64 kSmallestPage = 512;
constexpr qint64 kLargestPage = 65536;

quint32 bigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

} // namespace

bool StoreFiles::ensureOwnerOnlyFolder(const QString& folder)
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

bool StoreFiles::ensureOwnerOnlyFile(const QString& path)
{
    return QFileInfo::exists(path) || WholeFile::create(path);
}

bool StoreFiles::isReadOnlyFile(const QString& path)
{
    // Root ignores the mode, so the mode bits are looked at, not only the access check.
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

QString StoreFiles::moveAside(const QString& path)
{
    const QString target = BrokenFile::moveAside(path);
    if (target.isEmpty())
        return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (QFileInfo::exists(journal))
            QFile::rename(journal, target + QLatin1String(suffix));
    }
    return target;
}

bool StoreFiles::isEmptiedBesideItsLog(const QString& path)
{
    // SQLite would open such a file as an empty database and delete the log, which after a
    // kill may hold every remote.
    const QFileInfo store(path);
    const QFileInfo log(path + QStringLiteral("-wal"));
    return log.isFile() && log.size() > 0 && (!store.exists() || (store.isFile() && store.size() < kSqliteHeaderBytes));
}

QString StoreFiles::readableCopyOfLog(const QString& emptied)
{
    // The log goes behind one page, the log's newest first page when it holds one (SQLite opens
    // a log only beside a store of one page or more).
    QFile log(emptied + QStringLiteral("-wal"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = log.read(kWalHeaderBytes);
    if (header.size() < kWalHeaderBytes)
        return {};
    const qint64 pageSize = bigEndian32(header.constData() + 8);
    if (pageSize < kSmallestPage || pageSize > kLargestPage || (pageSize & (pageSize - 1)) != 0)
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
    // The copy's log is the log as it stands, byte for byte.
    const QByteArray wholeLog = log.seek(0) ? log.readAll() : QByteArray();
    log.close();
    if (wholeLog.size() < kWalHeaderBytes)
        return {};
    const QString copy = emptied + QStringLiteral(".salvage");
    removeCopy(copy);
    if (!WholeFile::write(copy, firstPage).written() || !WholeFile::write(copy + QStringLiteral("-wal"), wholeLog).written()) {
        removeCopy(copy);
        return {};
    }
    return copy;
}

void StoreFiles::removeCopy(const QString& copy)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
}

QString StoreFiles::openMarkerPath(const QString& path)
{
    return path + QStringLiteral("-open");
}

void StoreFiles::createMarker(const QString& marker)
{
    [[maybe_unused]] const bool made = WholeFile::create(marker);
}
