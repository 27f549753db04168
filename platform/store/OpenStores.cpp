#include "platform/store/OpenStores.h"

#include "platform/store/StoreFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <mutex>

namespace {

struct ProcessState {
    std::mutex mutex;
    // Open coordinators per store file: the first to open a file finds the marker of an
    // unclean end, the last to close it removes it.
    QHash<QString, int> openCounts;
    // What each store file held when this process opened it first, while it stays open here.
    QHash<QString, OpenStores::Opening> firstOpenings;
    // The count of rebuilds at each file's last one.
    QHash<QString, quint64> rebuiltPaths;
    std::atomic<quint64> rebuilds{0};
    std::atomic<quint64> commits{0};
};

ProcessState& processState()
{
    static ProcessState state;
    return state;
}

} // namespace

void OpenStores::noteCommit()
{
    processState().commits.fetch_add(1);
}

quint64 OpenStores::commits()
{
    return processState().commits.load();
}

bool OpenStores::hold(const QString& path, const Opening& opening)
{
    ProcessState& state = processState();
    std::lock_guard lock(state.mutex);
    int& count = state.openCounts[path];
    bool leftByAnUncleanEnd = false;
    if (count == 0) {
        const QString marker = StoreFiles::openMarkerPath(path);
        state.firstOpenings.insert(path, opening);
        leftByAnUncleanEnd = QFileInfo::exists(marker);
        StoreFiles::createMarker(marker);
    }
    ++count;
    return leftByAnUncleanEnd;
}

void OpenStores::release(const QString& path)
{
    ProcessState& state = processState();
    std::lock_guard lock(state.mutex);
    auto it = state.openCounts.find(path);
    if (it == state.openCounts.end())
        return;
    if (--it.value() > 0)
        return;
    state.openCounts.erase(it);
    state.firstOpenings.remove(path);
    QFile::remove(StoreFiles::openMarkerPath(path));
}

OpenStores::Opening OpenStores::firstOpening(const QString& path, const Opening& fallback)
{
    ProcessState& state = processState();
    std::lock_guard lock(state.mutex);
    return state.firstOpenings.value(path, fallback);
}

quint64 OpenStores::noteRebuild(const QString& path, const QString& keptCopy)
{
    ProcessState& state = processState();
    std::lock_guard lock(state.mutex);
    const quint64 count = state.rebuilds.fetch_add(1) + 1;
    state.rebuiltPaths.insert(path, count);
    if (auto found = state.firstOpenings.find(path); found != state.firstOpenings.end())
        found->keptCopy = keptCopy;
    return count;
}

quint64 OpenStores::rebuilds()
{
    return processState().rebuilds.load();
}

quint64 OpenStores::rebuiltAt(const QString& path)
{
    ProcessState& state = processState();
    std::lock_guard lock(state.mutex);
    return state.rebuiltPaths.value(path, 0);
}
