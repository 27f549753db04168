#include <gtest/gtest.h>

#include "engine/AccessoryChooser.h"
#include "engine/screens/CorvexSDK.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "engine/screens/EngineScreensInstall.h"
#include "engine/screens/SoundOutputDevices.h"
#include "platform/ui/Window.h"
#include "tests/engine/screens/FacadeFixture.h"

namespace {

TEST_F(FacadeTest, InstallingTheEngineScreensRegistersTheFacadeWithItsChooserForItsLife)
{
    ASSERT_EQ(CorvexSDK::shareCorvexSDK(), nullptr);
    {
        const corvex::Scoped<CorvexSDKRegistry> registered;
        installEngineScreens();
        CorvexSDK* facade = CorvexSDK::shareCorvexSDK();
        ASSERT_NE(facade, nullptr);
        const auto chooser = AccessoryChooser::make();
        EXPECT_NE(dynamic_cast<SoundOutputDevices*>(chooser.get()), nullptr);
        installEngineScreens(); // a second call keeps the first facade
        EXPECT_EQ(CorvexSDK::shareCorvexSDK(), facade);
    }
    // The registry that held the facade is gone, and the chooser it installed with it.
    EXPECT_EQ(CorvexSDK::shareCorvexSDK(), nullptr);
    EXPECT_EQ(AccessoryChooser::make(), nullptr);
}

} // namespace
