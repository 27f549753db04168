#include "engine/AccessoryChooser.h"

#include <mutex>

namespace {

std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

AccessoryChooser::Factory& registeredFactory()
{
    static AccessoryChooser::Factory factory;
    return factory;
}

} // namespace

void AccessoryChooser::setFactory(Factory factory)
{
    std::lock_guard lock(factoryMutex());
    registeredFactory() = std::move(factory);
}

std::unique_ptr<AccessoryChooser> AccessoryChooser::make()
{
    Factory factory;
    {
        std::lock_guard lock(factoryMutex());
        factory = registeredFactory();
    }
    return factory ? factory() : nullptr;
}
