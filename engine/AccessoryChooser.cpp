/*
 * Builds a chooser through whichever factory the seam holds now, giving null without one.
 */
#include "engine/AccessoryChooser.h"

#include "engine/AccessoryChooserFactory.h"

std::unique_ptr<AccessoryChooser> AccessoryChooser::make()
{
    const auto factory = AccessoryChooserFactory::seam().get();
    return factory ? factory->make() : nullptr;
}
