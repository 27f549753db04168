// The output volume around the IR accessory as the app goes to the back and comes to the front.
#include "tests/shell/AppDelegateFixture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

using AccessoryVolumeTest = AppDelegateFixture;

TEST_F(AccessoryVolumeTest, VolumeAroundTheAccessory)
{
    delegate = std::make_unique<AppDelegate>();
    (void)delegate->appInitHelper(); // starts the analytics
    defaults().removeObjectForKey(AccessoryVolume::kOldVolumeKey);
    delegate->applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.25f);

    OutputVolume::instance().setVolume(0.6f);
    delegate->applicationWillEnterForeground();
    OutputVolume::instance().setVolume(1.0f);
    delegate->applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.6f);

    EXPECT_EQ(AccessoryVolume::forRemoteType(2), 0.875f);
    EXPECT_EQ(AccessoryVolume::forRemoteType(1), 1.0f);
    EXPECT_EQ(AccessoryVolume::forRemoteType(0), std::nullopt);
    // Without a connected accessory, becoming active leaves the volume alone.
    delegate->applicationDidBecomeActive();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.6f);
    const QStringList events = Analytics::instance().recorded();
    EXPECT_TRUE(events.contains(QStringLiteral("end\tApplication_launched\t应用进入后台")));
}
