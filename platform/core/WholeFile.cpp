#include "platform/core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kWholeFileOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kWholeFileAsUmaskAllows = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t kWholeFileModeBits = 07777;
constexpr int kWholeFileMaxLinks = 40; // as the system's own bound on a chain of links
constexpr int kWholeFileNameTries = 16;
constexpr qint64 kWholeFileLargestWrite = qint64(1) << 30;

WholeFile::Result wholeFileFailure(const QString& what)
{
    const int error = errno;
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    return {full ? WholeFile::Outcome::DiskFull : WholeFile::Outcome::Failed,
            what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

// The file a link at the path leads to, through every link on the way (the path itself when it
// is no link); a rename over the link would replace the link and leave that file as it was.
QString fileBehindLinks(const QString& path)
{
    QString file = path;
    for (int links = 0; links < kWholeFileMaxLinks; ++links) {
        const QFileInfo info(file);
        if (!info.isSymLink())
            break;
        file = info.symLinkTarget();
    }
    return file;
}

// Every byte, or false with errno telling why; a write that takes nothing counts as no room.
bool writeEveryByte(int descriptor, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(std::min(left, kWholeFileLargestWrite)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool closeChecked(int descriptor)
{
    return ::close(descriptor) == 0 || errno == EINTR;
}

// The rename itself reaches the disk once the folder is synced; a folder that cannot be synced
// (some file systems refuse it) still holds the new file, so this is not a failure to report.
void syncFolderOf(const QString& folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

WholeFile::Result WholeFile::write(const QString& path, const QByteArray& bytes, Readers readers)
{
    const QString target = fileBehindLinks(path);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder))
        return wholeFileFailure(QStringLiteral("cannot make the folder ") + folder);
    const QByteArray encodedTarget = QFile::encodeName(info.absoluteFilePath());
    struct stat existing {};
    const bool replaces = ::stat(encodedTarget.constData(), &existing) == 0;
    const mode_t mode = readers == Readers::Owner ? kWholeFileOwnerOnly : kWholeFileAsUmaskAllows;

    QByteArray temp;
    int descriptor = -1;
    for (int tries = 0; descriptor < 0 && tries < kWholeFileNameTries; ++tries) {
        temp = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".")
                                 + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".new"));
        descriptor = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0)
        return wholeFileFailure(QStringLiteral("cannot make a new file in ") + folder);

    const auto giveUp = [&](const QString& what, bool stillOpen) {
        Result result = wholeFileFailure(what + QStringLiteral(" ") + QFile::decodeName(temp));
        if (stillOpen)
            ::close(descriptor);
        ::unlink(temp.constData());
        return result;
    };
    // The file replaced keeps who may read it; what the user alone may read stays so.
    if (replaces && readers == Readers::AsBefore && ::fchmod(descriptor, existing.st_mode & kWholeFileModeBits) != 0)
        return giveUp(QStringLiteral("cannot set who may read"), true);
    if (!writeEveryByte(descriptor, bytes))
        return giveUp(QStringLiteral("cannot write"), true);
    if (::fsync(descriptor) != 0)
        return giveUp(QStringLiteral("cannot sync"), true);
    if (!closeChecked(descriptor))
        return giveUp(QStringLiteral("cannot close"), false);
    if (std::rename(temp.constData(), encodedTarget.constData()) != 0)
        return giveUp(QStringLiteral("cannot rename to ") + target + QStringLiteral(":"), false);
    syncFolderOf(folder);
    return {Outcome::Written, {}};
}

bool WholeFile::create(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kWholeFileOwnerOnly);
    if (descriptor < 0)
        return errno == EEXIST;
    ::close(descriptor);
    return true;
}

WholeFile::Result WholeFile::append(const QString& path, const QByteArray& bytes)
{
    const QString target = fileBehindLinks(path);
    errno = 0;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return wholeFileFailure(QStringLiteral("cannot make the folder ") + folder);
    const QByteArray encoded = QFile::encodeName(target);
    int descriptor = ::open(encoded.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // A file this append makes is removed again when its first line cannot be written.
    const bool made = descriptor < 0 && errno == ENOENT;
    if (made)
        descriptor = ::open(encoded.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, kWholeFileOwnerOnly);
    if (descriptor < 0)
        return wholeFileFailure(QStringLiteral("cannot open ") + target);
    struct stat before {};
    if (::fstat(descriptor, &before) != 0) {
        Result result = wholeFileFailure(QStringLiteral("cannot read the size of ") + target);
        ::close(descriptor);
        return result;
    }
    if (!writeEveryByte(descriptor, bytes) || ::fdatasync(descriptor) != 0) {
        Result result = wholeFileFailure(QStringLiteral("cannot append to ") + target);
        // Cutting back frees what the part written took, so it cannot itself want room.
        if (made)
            ::unlink(encoded.constData());
        else if (::ftruncate(descriptor, before.st_size) == 0)
            ::fdatasync(descriptor);
        ::close(descriptor);
        return result;
    }
    if (!closeChecked(descriptor))
        return wholeFileFailure(QStringLiteral("cannot close ") + target);
    return {Outcome::Written, {}};
}
