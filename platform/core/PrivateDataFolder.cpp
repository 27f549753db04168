#include "platform/core/PrivateDataFolder.h"

#include "platform/core/CoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOthersRights = S_IRWXG | S_IRWXO;
// Open folders the walk may hold at once; deeper trees are still walked, only more slowly.
constexpr int kOpenFolders = 32;

thread_local int t_closed = 0;

int closeEntry(const char* path, const struct stat* info, int kind, struct FTW*)
{
    // Links (FTW_SL) and what cannot be looked at are left alone; a folder that cannot be read is
    // still closed itself.
    const bool entry = kind == FTW_F || kind == FTW_D || kind == FTW_DNR || kind == FTW_DP;
    if (!entry || info->st_uid != ::geteuid() || (info->st_mode & kOthersRights) == 0)
        return 0;
    if (::chmod(path, info->st_mode & ~kOthersRights & 07777) == 0)
        ++t_closed;
    return 0;
}

} // namespace

unsigned PrivateDataFolder::makeNewFilesPrivate()
{
    return unsigned(::umask(kOthersRights));
}

int PrivateDataFolder::closeToOthers(const QString& root)
{
    if (!QDir().mkpath(root)) {
        qCWarning(lcPlatformCore, "The data folder %s cannot be made.", qPrintable(root));
        return 0;
    }
    t_closed = 0;
    // A data folder given as a link is the folder it names: that one is the user's data and is
    // closed like any other. Only the links inside it are left alone.
    const QString folder = QFileInfo(root).canonicalFilePath();
    // FTW_PHYS: links are reported as links, never followed.
    if (folder.isEmpty() || ::nftw(QFile::encodeName(folder).constData(), closeEntry, kOpenFolders, FTW_PHYS) != 0)
        qCWarning(lcPlatformCore, "The data folder %s could not be walked whole to close it to others.", qPrintable(root));
    if (t_closed > 0)
        qCInfo(lcPlatformCore, "Closed %d entries of the data folder to other users.", t_closed);
    return t_closed;
}
