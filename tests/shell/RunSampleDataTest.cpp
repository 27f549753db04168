// The run sample's projector and audio set: stored under the names a user would give them, with
// a code for every key their panels bind.
#include "shell/RunSampleData.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/devices/BaseSubDeviceView.h"
#include "tests/panels/HomeFixture.h"

#include <gtest/gtest.h>

namespace {

// One sample remote: the show name it is looked up by and the device_type text it must carry, such
// as "5" for the projector.
struct SampleCase {
    const char* name;
    const char* showName;
    const char* type;
};

class SampleRemotes : public HomeTest, public ::testing::WithParamInterface<SampleCase> { };

TEST_P(SampleRemotes, EveryPanelKeyOfTheSampleRemoteWorks)
{
    storeRunSampleData();
    // If two stored remotes shared the show name, the loop keeps the last one fetched.
    std::shared_ptr<RemoteDevice> sample;
    for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>()) {
        if (remote->show_name() == QString::fromUtf8(GetParam().showName))
            sample = remote;
    }
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->device_type(), QString::fromLatin1(GetParam().type));
    std::unique_ptr<ViewController> page(CorvexSDK::deviceViewControllerWithDevice(sample));
    auto* panel = qobject_cast<BaseSubDeviceView*>(page.get());
    ASSERT_TRUE(panel);
    // Calling view() makes the panel build its view, which fills buttonKeyPairs; the isEmpty check
    // keeps the loop below from passing with no keys at all.
    panel->view();
    ASSERT_FALSE(panel->buttonKeyPairs().isEmpty());
    // Each key's name goes into the failure message, so a disabled key is named in the output.
    for (auto it = panel->buttonKeyPairs().cbegin(); it != panel->buttonKeyPairs().cend(); ++it)
        EXPECT_TRUE(it.value()->isEnabled()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Remotes, SampleRemotes,
                         ::testing::Values(SampleCase{"Projector", "书房投影仪", "5"}, SampleCase{"Audio", "客厅音响", "13"}),
                         [](const auto& info) { return std::string(info.param.name); });

using SampleRemotesOnce = HomeTest;

// A user who deletes every sample remote must not find them back at the next run, so a second
// store on the same data is expected to leave the list empty.
TEST_F(SampleRemotesOnce, DeletingEveryRemoteSticksAtTheNextRun)
{
    storeRunSampleData();
    ManagedObjectContext& context = CXDBManager::context();
    const auto remotes = context.fetch<RemoteDevice>();
    // Eight is the count the sample stores on fresh data.
    ASSERT_EQ(remotes.size(), 8);
    for (const auto& remote : remotes)
        ASSERT_TRUE(CorvexSDK::deleteDevice(remote));

    storeRunSampleData(); // the next `make run` in the same data folder
    EXPECT_TRUE(context.fetch<RemoteDevice>().isEmpty());
}

} // namespace
