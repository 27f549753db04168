/*
 * Caches the first-launch answer behind a mutex and reaches the current state through a
 * process-wide seam that is created on first use.
 */
#include "helpers/LaunchState.h"

bool LaunchState::firstLaunch(const std::function<bool()>& ask)
{
    std::lock_guard lock(m_mutex);
    // ask runs under the lock and only while nothing is stored, so concurrent first callers all
    // get one answer.
    if (!m_firstLaunch)
        m_firstLaunch = ask();
    return *m_firstLaunch;
}

LaunchState& LaunchState::current()
{
    return *seam().get();
}

corvex::Seam<LaunchState>& LaunchState::seam()
{
    static corvex::Seam<LaunchState> seam([] { return std::make_shared<LaunchState>(); });
    return seam;
}
