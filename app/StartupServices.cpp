#include "app/StartupServices.h"

namespace {

StartupServices& slot()
{
    static StartupServices services;
    return services;
}

} // namespace

void StartupServices::install(StartupServices services)
{
    slot() = std::move(services);
}

const StartupServices& StartupServices::installed()
{
    return slot();
}
