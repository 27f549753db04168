/*
 * Keeps the browser services as the Slot's current value, replaced whole by install.
 */
#include "app/BrowserServices.h"

#include <utility>

BrowserServices& BrowserServices::current()
{
    return Slot::current();
}

void BrowserServices::install(BrowserServices services)
{
    current() = std::move(services);
}

// Saves a copy of the current services and puts it back on destruction.
BrowserServices::Scoped::Scoped(BrowserServices services) : m_previous(std::make_unique<BrowserServices>(current()))
{
    current() = std::move(services);
}

BrowserServices::Scoped::~Scoped()
{
    current() = std::move(*m_previous);
}
