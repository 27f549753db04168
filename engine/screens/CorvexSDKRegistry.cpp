#include "engine/screens/CorvexSDKRegistry.h"

#include "engine/AccessoryChooserFactory.h"

CorvexSDKRegistry::CorvexSDKRegistry() = default;

CorvexSDKRegistry::~CorvexSDKRegistry() = default;

corvex::Seam<CorvexSDKRegistry>& CorvexSDKRegistry::seam()
{
    // The registry's facade keeps the accessory chooser installed until it goes: that seam is
    // made first, so it is destroyed after this one at exit.
    static_cast<void>(AccessoryChooserFactory::seam());
    static corvex::Seam<CorvexSDKRegistry> seam([] { return std::make_shared<CorvexSDKRegistry>(); });
    return seam;
}

CorvexSDKRegistry& CorvexSDKRegistry::current()
{
    return *seam().get();
}
