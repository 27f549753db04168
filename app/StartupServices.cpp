/*
 * Replaces or reads the whole StartupServices value held in its slot.
 */
#include "app/StartupServices.h"

void StartupServices::install(StartupServices services)
{
    Slot::current() = std::move(services);
}

const StartupServices& StartupServices::installed()
{
    return Slot::current();
}
