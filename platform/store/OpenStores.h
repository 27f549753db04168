#pragma once

#include "platform/store/PersistentStoreCoordinator.h"

#include <QString>

// What this process knows of the store files its coordinators have open, shared by all of them
// (thread-safe): the count of commits made here (a data version read since is good only while
// it stays), the "-open" marker each file carries while it is open here, what each file held
// when it was opened first, and the rebuilds of damaged files that other coordinators of the
// same file must follow.
class OpenStores final {
public:
    using Opening = PersistentStoreCoordinator::Opening;

    OpenStores() = delete;

    // Counts a commit (or a change of the tables) through any coordinator of this process.
    static void noteCommit();
    [[nodiscard]] static quint64 commits();

    // One more coordinator has the file open. The first one records what the file held and
    // makes the marker; true when the marker was already there (a run ended without closing).
    static bool hold(const QString& path, const Opening& opening);
    // One coordinator less; the last one forgets the file and removes the marker.
    static void release(const QString& path);
    // What the file held when it was opened first here; fallback when it is not open here.
    [[nodiscard]] static Opening firstOpening(const QString& path, const Opening& fallback);

    // Counts a rebuild of the file, whose damaged copy was kept at keptCopy; the count after it.
    static quint64 noteRebuild(const QString& path, const QString& keptCopy);
    // Rebuilds in this process so far.
    [[nodiscard]] static quint64 rebuilds();
    // The count of rebuilds at the file's last one; 0 when it was never rebuilt here.
    [[nodiscard]] static quint64 rebuiltAt(const QString& path);
};
