// What every step of the add-remote flow takes from its step base: while it shows, plugging the
// accessory in or out moves its dot; covered, it no longer hears either; it puts the flow's bar
// look on as it appears, except the connection guide, which keeps the bar its opener left.
#include "panels/home/RCTitleView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationBar.h"
#include "setup/wizard/AddRDevicesViewController.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "setup/wizard/RCConnectSettingViewController.h"
#include "setup/wizard/RCDeviceSelectViewController.h"
#include "setup/wizard/RDRemoteTypesController.h"
#include "tests/setup/WizardFixture.h"

#include <QColor>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using corvex::test::advance;

namespace {

// Expected dot colour while the accessory is connected.
const QColor kDotOn(0, 255, 0);
// Expected dot colour while it is not.
const QColor kDotOff(255, 255, 255, 128);
const QColor kFlowOverlay(255, 255, 255, 26);
// Set on the bar before the push, so the test can see whether the step replaced it with the flow's
// overlay or kept this one.
const QColor kOpenersOverlay(200, 0, 0, 60);
constexpr auto kConnect = "NotificationDeviceDidConnect";
constexpr auto kDisconnect = "NotificationConnectDeviceDidDisConnect";
// Device type handed to the brand and test-and-match steps.
constexpr int kTvType = 2;

// `make` builds a fresh step for each run. `titleView` reaches that step's title view through its
// own type. `bar` says which overlay the bar must show once the step appears.
struct StepCase {
    const char* name;
    std::function<ViewController*()> make;
    std::function<RCTitleView*(ViewController*)> titleView;
    StepBar bar;
};

// Lets gtest print a row by its name.
void PrintTo(const StepCase& row, std::ostream* os)
{
    *os << row.name;
}

// The cast in `titleView` is valid because the shown controller is the one `make` returned.
template <typename Step>
StepCase step(const char* name, StepBar bar, std::function<Step*()> make)
{
    return StepCase{name, [make] { return make(); },
                    [](ViewController* shown) { return static_cast<Step*>(shown)->titleView(); }, bar};
}

class WizardStepTest : public WizardTest, public ::testing::WithParamInterface<StepCase> {
protected:
    // The second of clock after posting lets the steps handle the notification before the dot is
    // read.
    static void post(const char* name)
    {
        NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(name));
        advance(1);
    }
};

TEST_P(WizardStepTest, TheDotFollowsTheAccessoryOnlyWhileTheStepShowsAndTheBarTakesItsLook)
{
    const StepCase& c = GetParam();
    // The recorder acts as not connected, so every step starts with its dot off.
    recorder.setActs(corvex::test::CommandRecorder::Acts::NotConnected);
    showStack();
    navigation->navigationBar()->setOverlayColor(kOpenersOverlay);
    ViewController* shown = push(c.make());
    EXPECT_EQ(navigation->navigationBar()->overlayColor(), c.bar == StepBar::FlowLook ? kFlowOverlay : kOpenersOverlay);
    // QPointer becomes null if the title view is deleted, and the ASSERTs check for that before
    // each read.
    QPointer<RCTitleView> title = c.titleView(shown);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusColor(), kDotOff);

    post(kConnect);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusColor(), kDotOn);

    // The steps that move on when the accessory comes are covered by the next one by now.
    if (top() == shown)
        push(new ViewController());
    // The step is covered at this point, so its dot must stay on. If it turned off, the step would
    // still be hearing the notification.
    post(kDisconnect);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->statusColor(), kDotOn);
}

// Only the connection guide expects the opener's overlay to remain.
INSTANTIATE_TEST_SUITE_P(
    Steps, WizardStepTest,
    ::testing::Values(step<RCConnectSettingViewController>("ConnectionGuide", StepBar::OpenersLook,
                                                           [] { return new RCConnectSettingViewController(); }),
                      step<RDRemoteTypesController>("AccessoryKinds", StepBar::FlowLook,
                                                    [] { return new RDRemoteTypesController(); }),
                      step<RCDeviceSelectViewController>("DeviceType", StepBar::FlowLook,
                                                         [] { return new RCDeviceSelectViewController(); }),
                      step<RCBrandSelectViewController>("Brand", StepBar::FlowLook,
                                                        [] { return new RCBrandSelectViewController(kTvType); }),
                      step<AddRDevicesViewController>("TestAndMatch", StepBar::FlowLook, [] {
                          return new AddRDevicesViewController(kTvType, DeviceBrandModel(1, QStringLiteral("海信"), 1));
                      })),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace
