/*
 * Wraps a make function and keeps the one seam through which the chooser factory is installed and
 * found.
 */
#include "engine/AccessoryChooserFactory.h"

#include "engine/AccessoryChooser.h"

AccessoryChooserFactory::AccessoryChooserFactory(Make make)
    : m_make(std::move(make))
{
}

std::unique_ptr<AccessoryChooser> AccessoryChooserFactory::make() const
{
    // An empty function gives null, as no factory does.
    return m_make ? m_make() : nullptr;
}

corvex::Seam<AccessoryChooserFactory>& AccessoryChooserFactory::seam()
{
    static corvex::Seam<AccessoryChooserFactory> seam;
    return seam;
}
