#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationItem.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RDRemoteTypesController.h"
#include "tests/setup/WizardFixture.h"

using corvex::test::advance;

namespace {

const auto kConnect = QStringLiteral("NotificationDeviceDidConnect");

class AddRemoteFlow : public WizardTest {
protected:
    // Taps the home's add cell, the last item of its grid.
    void tapAddCell()
    {
        CollectionView* grid = home->collectionView();
        ASSERT_TRUE(driver().tapItem(grid, IndexPath::forItem(grid->numberOfItems(0) - 1, 0)));
        advance(1);
    }
};

TEST_F(AddRemoteFlow, ConnectedStartOpensTheDeviceTypeStepWhoseBackReturnsHome)
{
    ASSERT_TRUE(showHome());
    tapAddCell();
    ASSERT_NE(qobject_cast<RCDeviceSelectViewController*>(top()), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    // The step asks for the device types under a loading overlay: the user waits for it to go.
    ASSERT_TRUE(waitForTouches());
    ASSERT_TRUE(driver().tapBarItem(navigation->topViewController()->navigationItem()->leftBarButtonItem()));
    advance(1);
    EXPECT_EQ(top(), home);
}

// Escape pressed while the first step slides in is not lost: it waits for the slide, and for
// the device types the step asks for under its loading overlay, then the home shows again.
TEST_F(AddRemoteFlow, EscapeWhileTheFirstStepSlidesInReturnsHome)
{
    ASSERT_TRUE(showHome());
    CollectionView* grid = home->collectionView();
    ASSERT_TRUE(driver().tapItem(grid, IndexPath::forItem(grid->numberOfItems(0) - 1, 0)));
    ASSERT_EQ(navigation->viewControllers().size(), 2) << "the tap opened nothing";
    advance(0.15);
    driver().pressKey(Qt::Key_Escape);
    // The stand-in answers in real time, the wish waits on the test's clock, and only so long:
    // moved on while the answer is still coming (a loaded machine), it ran out first. So the
    // clock stands until the answer took the overlay away.
    ASSERT_TRUE(waitForTouches());
    EXPECT_NE(top(), home) << "the step went while it slid in";
    EXPECT_TRUE(corvex::test::waitUntil([&] {
        advance(0.1);
        return top() == home;
    })) << "the step stayed";
}

TEST_F(AddRemoteFlow, WithoutAccessoryTheAccessoryStepMovesOnWhenTheAccessoryConnects)
{
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    ASSERT_TRUE(showHome());
    tapAddCell();
    auto* accessory = qobject_cast<RDRemoteTypesController*>(top());
    ASSERT_NE(accessory, nullptr);

    recorder.setActs(corvex::test::CommandRecorder::Acts::Connected);
    NotificationCenter::defaultCenter().postNotificationName(kConnect, 2);
    advance(1);
    EXPECT_NE(qobject_cast<RCDeviceSelectViewController*>(top()), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 3);

    // Connecting while the device type step shows only turns its dot on.
    NotificationCenter::defaultCenter().postNotificationName(kConnect, 2);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST_F(AddRemoteFlow, AControllerThatIsNoNavigationStackOpensNothingAndKeepsNoCompletion)
{
    ASSERT_TRUE(showHome());
    int calls = 0;
    CorvexSDK::startCreateDeviceIn(home, [&calls](const auto&, const auto&) { ++calls; });
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_FALSE(RDCreateManager::sharedManager().completion());
    EXPECT_EQ(calls, 0);
}

TEST_F(AddRemoteFlow, ASecondStartReplacesTheFirstCompletion)
{
    ASSERT_TRUE(showHome());
    int first = 0;
    int second = 0;
    CorvexSDK::startCreateDeviceIn(navigation, [&first](const auto&, const auto&) { ++first; });
    advance(1);
    navigation->popToRootViewController(false);
    advance(1);
    CorvexSDK::startCreateDeviceIn(navigation, [&second](const auto&, const auto&) { ++second; });
    advance(1);
    ASSERT_TRUE(RDCreateManager::sharedManager().completion());
    RDCreateManager::sharedManager().completion()({}, QString());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
