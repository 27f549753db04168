#include "platform/image/PictureFolderWatch.h"

#include <QFile>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Whatever changes what a folder's pictures are: a file made, removed, written, touched (its
// time set) or moved in or out, and the folder itself removed or moved. Reads are not watched:
// the app's own reads would wake it for nothing.
constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO
                              | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

corvex::Seam<PictureFolderWatch>& PictureFolderWatch::seam()
{
    static corvex::Seam<PictureFolderWatch> seam([] { return std::make_shared<PictureFolderWatch>(); });
    return seam;
}

PictureFolderWatch::PictureFolderWatch(Kind kind)
{
    if (kind == Kind::Inotify)
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

PictureFolderWatch::~PictureFolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PictureFolderWatch::watch(const QString& folder)
{
    if (m_fd < 0)
        return false;
    if (m_descriptors.contains(folder))
        return true;
    const int descriptor = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kChanges);
    if (descriptor < 0)
        return false;
    m_descriptors.insert(folder, descriptor);
    m_folders[descriptor].append(folder);
    return true;
}

void PictureFolderWatch::forgetDescriptor(int descriptor, Changes& changes)
{
    const QStringList folders = m_folders.take(descriptor);
    for (const QString& folder : folders) {
        m_descriptors.remove(folder);
        changes.folders.append(folder);
    }
}

PictureFolderWatch::Changes PictureFolderWatch::takeChanges()
{
    Changes changes;
    if (m_fd < 0)
        return changes;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                changes.everything = true;
                continue;
            }
            if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // The path no longer leads to what is watched: let the watch go, so the folder is
                // watched anew (whatever is there by then) the next time it is read.
                if (!(event.mask & IN_IGNORED))
                    ::inotify_rm_watch(m_fd, event.wd);
                forgetDescriptor(event.wd, changes);
                continue;
            }
            const auto folders = m_folders.constFind(event.wd);
            if (folders != m_folders.cend())
                changes.folders.append(*folders);
        }
    }
    if (changes.folders.size() > 1)
        changes.folders.removeDuplicates();
    return changes;
}
