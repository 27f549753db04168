#include "platform/core/ApplicationEnd.h"

#include <QCoreApplication>

#include <mutex>
#include <vector>

namespace {

std::mutex& listMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: work may still be added while the C++ run-time ends the process.
std::vector<std::function<void()>>& pending()
{
    static auto* list = new std::vector<std::function<void()>>();
    return *list;
}

bool g_routineAdded = false;

} // namespace

void ApplicationEnd::add(std::function<void()> work)
{
    if (!work)
        return;
    std::lock_guard lock(listMutex());
    pending().push_back(std::move(work));
    // Qt runs its post routines first thing when the application object is destroyed, and
    // forgets them afterwards: the routine is added again for a later application object.
    if (!g_routineAdded) {
        g_routineAdded = true;
        qAddPostRoutine(&ApplicationEnd::runNow);
    }
}

void ApplicationEnd::runNow()
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(listMutex());
            if (pending().empty()) {
                g_routineAdded = false;
                return;
            }
            work = std::move(pending().back());
            pending().pop_back();
        }
        work();
    }
}
