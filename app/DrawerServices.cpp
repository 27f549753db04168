/*
 * Keeps the drawer services as the Slot's current value, replaced whole by install.
 */
#include "app/DrawerServices.h"

#include <utility>

DrawerServices& DrawerServices::current()
{
    return Slot::current();
}

void DrawerServices::install(DrawerServices services)
{
    current() = std::move(services);
}

// Saves a copy of the current services and puts it back on destruction.
DrawerServices::Scoped::Scoped(DrawerServices services) : m_previous(std::make_unique<DrawerServices>(current()))
{
    current() = std::move(services);
}

DrawerServices::Scoped::~Scoped()
{
    current() = std::move(*m_previous);
}
