#pragma once

#include "platform/core/Seam.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Tells which of the pictures' folders changed, so pictures found and read from a folder can be
// handed out again without asking the file system for each of them until the folder changes.
// One inotify descriptor watches every folder asked for; the kernel queues a change as it
// happens, so a change made before takeChanges() is among the folders it hands back. A folder it
// cannot watch (no inotify, the watch limit reached, a folder not there) is not watched: its
// pictures must be checked as before. Used from the application thread only.
class PictureFolderWatch final {
public:
    enum class Kind {
        Inotify,
        // Watches nothing, as where inotify cannot be had: for tests of the checks without it.
        Unavailable,
    };

    explicit PictureFolderWatch(Kind kind = Kind::Inotify);
    ~PictureFolderWatch();
    PictureFolderWatch(const PictureFolderWatch&) = delete;
    PictureFolderWatch& operator=(const PictureFolderWatch&) = delete;

    [[nodiscard]] static corvex::Seam<PictureFolderWatch>& seam();

    // Starts watching `folder` (a path ending in '/'), if not watched yet; whether it is watched.
    // Called before the folder is read, so a change made while it is read is reported.
    bool watch(const QString& folder);

    struct Changes {
        // The folders (as given to watch()) in which something was created, deleted, written,
        // touched or moved in or out since the last call, or which were deleted or moved
        // themselves; those are watched no more.
        QStringList folders;
        // Changes were lost (the kernel's queue overflowed): anything may have changed.
        bool everything = false;
    };
    // What changed since the last call: one read of the descriptor when nothing did.
    [[nodiscard]] Changes takeChanges();

private:
    void forgetDescriptor(int descriptor, Changes& changes);

    int m_fd = -1;
    QHash<QString, int> m_descriptors;
    // Several spellings of a folder share its descriptor.
    QHash<int, QStringList> m_folders;
};
