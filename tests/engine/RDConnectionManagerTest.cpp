/*
 * Tests RDConnectionManager against the AudioSendTest fixture's audio output, a test audio route
 * and a chooser factory whose shared log counts how often the chooser was made, presented and
 * removed, and in which mode. advance() moves the fixture's time forward and lets due work run.
 * Each test gets a new manager from SetUp. A counter tracks every disconnect notification the
 * manager posts. Most tests call connect() first, which follows the user's order: plug the
 * headphones, let the route change be handled, then pick a kind. Together the tests cover refused
 * sends, the busy flag, batches, sends that never finish and the shared manager being replaced.
 */
#include "engine/AccessoryChooser.h"
#include "engine/DataConvert.h"
#include "engine/RDAudioDriver.h"
#include "engine/RDConnection.h"
#include "engine/RDConnectionManager.h"
#include "engine/RDFSKAudioDriver.h"
#include "platform/audio/AudioRoute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "tests/engine/DriverTestSupport.h"
#include "tests/engine/TestAccessoryChooser.h"
#include "tests/support/TestAudioRoute.h"

#include <gtest/gtest.h>

using namespace corvex::test;

namespace {

// Two codes in the comma form DataConvert reads. kOther has one more number than kCode, so a test
// can tell from the recorded image which of the two was played.
const QString kCode = QStringLiteral("1,38000,342,171");
const QString kOther = QStringLiteral("1,38000,342,171,21");

class ConnectionManagerTest : public AudioSendTest {
protected:
    // The base SetUp runs first, so the new manager finds the fixture's route and output.
    // advance(0) then lets anything setup() queued run before the first test step, and the
    // disconnect observer is added only after that.
    void SetUp() override
    {
        AudioSendTest::SetUp();
        manager = std::make_unique<RDConnectionManager>();
        manager->setup();
        advance(0);
        NotificationCenter::defaultCenter().addObserver(
            &observer, QString::fromLatin1(RDConnectionManager::kDisconnectNotification),
            [this](const Notification&) { ++disconnects; });
    }

    // The manager is destroyed before the base TearDown, so it goes while the audio objects it may
    // still use are alive.
    void TearDown() override
    {
        manager.reset();
        AudioSendTest::TearDown();
    }

    // Plugs the accessory in and picks a kind, as the user does in the chooser.
    void connect(AccessoryKind kind)
    {
        // Plugging in only brings up the picker (see HeadphonesBringUpThePicker…). Only
        // addConnectionWithDriver makes a connection.
        route->plugHeadphones();
        advance(0);
        manager->addConnectionWithDriver(kind);
    }

    // Each Scoped member puts a test instance in place for as long as the fixture lives. The test
    // near the end does the same with RDConnectionManager and shows the earlier instance returns
    // once the Scoped is gone.
    Scoped<TestAudioRoute> route;
    // The log is shared with the factory, so the assertions can read presented, made, removed and
    // mode from whatever chooser the manager builds.
    std::shared_ptr<TestAccessoryChooser::Log> chooser = std::make_shared<TestAccessoryChooser::Log>();
    Scoped<AccessoryChooserFactory> chooserFactory{TestAccessoryChooser::factory(chooser)};
    std::unique_ptr<RDConnectionManager> manager;
    int disconnects = 0;
    QObject observer; // ends the observation with the test
};

} // namespace

// Without headphones, a send that has a completion fails at once, before any advance, and brings
// up no chooser. Its message goes through StringTable, which is why the second message comes back
// translated. A send without a completion brings up the chooser in Help mode instead, and nothing
// is played.
TEST_F(ConnectionManagerTest, WithoutAccessoryASendReportsOrAsksForTheChooserInHelpMode)
{
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(chooser->presented, 0); // the speaker alone brings nothing up

    manager->sendCMD(kCode, answers.completion());
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QStringLiteral("请插入岚拓控键"));
    advance(0);
    EXPECT_EQ(chooser->presented, 0);

    StringTable::instance().insert(QStringLiteral("请插入岚拓控键"), QStringLiteral("Plug in the remote key"));
    manager->sendMultiCMD({kCode}, answers.completion());
    EXPECT_EQ(answers.list.back().message, QStringLiteral("Plug in the remote key"));

    manager->sendCMD(kCode);
    advance(0);
    EXPECT_EQ(chooser->presented, 1);
    EXPECT_EQ(chooser->mode, ChooserMode::Help);
    EXPECT_EQ(output->playCount(), 0);
}

// With a null factory in place, every chooser request does nothing and no sound-device view is
// ever made.
TEST_F(ConnectionManagerTest, WithoutARegisteredChooserAskingForItDoesNothing)
{
    Scoped<AccessoryChooserFactory> none(nullptr);
    RDConnectionManager bare;
    bare.sendCMD(kCode);
    bare.showDeviceSelector(ChooserMode::Pick);
    bare.removeDeviceSelector();
    advance(0);
    EXPECT_EQ(bare.soundDevices(), nullptr);
}

// An empty code is refused before the busy flag is taken. The second call has no completion, so
// only one answer is recorded. Because the flag stays free, the real send that follows completes
// within 2.0.
TEST_F(ConnectionManagerTest, EmptyCodeIsRefusedWithoutTakingTheBusyFlag)
{
    connect(AccessoryKind::DirectDrive);
    manager->sendCMD(QString(), answers.completion());
    manager->sendCMD(QString());
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QStringLiteral("遥控失败，暂无遥控数据"));
    EXPECT_FALSE(manager->isSending());

    manager->sendCMD(kCode, answers.completion());
    advance(2.0);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_TRUE(answers.list[1].success);
}

// The first route change with headphones presents the picker once, in Pick mode. A second route
// change builds no new chooser. Both kinds can be connected side by side. Unplugging clears every
// connection and posts exactly one disconnect notification. It also removes the chooser once.
TEST_F(ConnectionManagerTest, HeadphonesBringUpThePickerOnceAndOtherOutputsDisconnect)
{
    route->plugHeadphones();
    advance(0);
    EXPECT_TRUE(manager->plugIn());
    EXPECT_EQ(chooser->presented, 1);
    EXPECT_EQ(chooser->mode, ChooserMode::Pick);
    EXPECT_FALSE(manager->isConnected()); // only the user's pick connects

    route->plugHeadphones(); // another route change with the jack still in use
    advance(0);
    EXPECT_EQ(chooser->presented, 1); // never a second overlay
    EXPECT_EQ(chooser->made, 1);

    manager->addConnectionWithDriver(AccessoryKind::Fsk);
    manager->addConnectionWithDriver(AccessoryKind::DirectDrive);
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(manager->connectionList().size(), 2u);

    route->unplug();
    advance(0);
    EXPECT_FALSE(manager->plugIn());
    EXPECT_FALSE(manager->isConnected());
    EXPECT_TRUE(manager->connectionList().empty());
    EXPECT_EQ(manager->connection(), nullptr);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(chooser->removed, 1);
}

// A Help chooser that is already shown switches to Pick when the accessory arrives, without a
// second presentation.
TEST_F(ConnectionManagerTest, HelpModeTurnsIntoPickModeWhenTheAccessoryIsPluggedIn)
{
    manager->sendCMD(kCode);
    advance(0);
    ASSERT_EQ(chooser->mode, ChooserMode::Help);
    route->plugHeadphones();
    advance(0);
    EXPECT_EQ(chooser->mode, ChooserMode::Pick);
    EXPECT_EQ(chooser->presented, 1);

    manager->sendCMD(kCode); // while plugged in, a send without accessory kind asks for a pick
    advance(0);
    EXPECT_EQ(chooser->mode, ChooserMode::Pick);
}

// Adding a kind that already has a connection makes that same connection current again and keeps
// its driver. No third entry is added. When the current connection is removed, the manager falls
// back to the remaining Fsk connection.
TEST_F(ConnectionManagerTest, EachKindKeepsItsConnectionAndDriver)
{
    manager->addConnectionWithDriver(AccessoryKind::DirectDrive);
    const auto direct = manager->connection();
    const auto directDriver = direct->driver();
    manager->addConnectionWithDriver(AccessoryKind::Fsk);
    EXPECT_EQ(manager->connection()->accessoryKind(), AccessoryKind::Fsk);
    EXPECT_NE(dynamic_cast<RDFSKAudioDriver*>(manager->connection()->driver().get()), nullptr);
    manager->addConnectionWithDriver(AccessoryKind::DirectDrive);

    EXPECT_EQ(manager->connectionList().size(), 2u);
    EXPECT_EQ(manager->connection(), direct);
    EXPECT_EQ(manager->connection()->driver(), directDriver);
    EXPECT_EQ(manager->connectionOfDriver(AccessoryKind::Fsk)->accessoryKind(), AccessoryKind::Fsk);
    EXPECT_EQ(manager->connectionList().size(), 2u);

    manager->removeConnectionWithType(AccessoryKind::DirectDrive);
    EXPECT_EQ(manager->connection()->accessoryKind(), AccessoryKind::Fsk);
}

// While the three-code batch is playing, the single send and the second batch are both dropped and
// never answered. The 300.0 passed with the dropped batch must not reach the driver either. The
// batch answers once, after all four plays.
TEST_F(ConnectionManagerTest, KeyPressDuringABatchIsDroppedAndTheBatchAnswersOnce)
{
    connect(AccessoryKind::DirectDrive);
    SendAnswers pressed;
    manager->sendMultiCMD({kCode, kOther, kCode}, answers.completion());
    advance(0.5);
    EXPECT_TRUE(manager->isSending());
    manager->sendCMD(kOther, pressed.completion());
    manager->sendMultiCMD({kOther}, 300.0, pressed.completion());
    advance(10.0);

    EXPECT_TRUE(pressed.list.empty());
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_TRUE(answers.list[0].success);
    EXPECT_EQ(output->playCount(), 4); // wake-up and the three codes, nothing else
    EXPECT_FALSE(manager->isSending());
    auto driver = std::dynamic_pointer_cast<RDAudioDriver>(manager->connection()->driver());
    EXPECT_DOUBLE_EQ(driver->specRCInterval(), 0.0); // the dropped batch left nothing behind
}

// The completion runs while isSending() is still true. A caller therefore cannot start another
// send from inside its completion.
TEST_F(ConnectionManagerTest, CompletionRunsBeforeTheBusyFlagIsReleased)
{
    connect(AccessoryKind::Fsk);
    bool busyInside = false;
    manager->sendCMD(kCode, [&](bool, const QString&) { busyInside = manager->isSending(); });
    advance(1.0);
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(manager->isSending());
}

// name becomes the suffix of each instantiated test's name.
struct StuckCase {
    const char* name;
    bool unplug; // else the player never reports its end
};

class StuckSendTest : public ConnectionManagerTest, public ::testing::WithParamInterface<StuckCase> {};

// With Manual ending the output never reports the end of a play on its own. Either the unplug ends
// the send, or the timeout does: it has not fired after 1.0 and has fired once kPlayerEndMargin
// more has passed. Afterwards a late finish(true) from the old player must not answer the new
// send. The new send must play kOther's converted image.
TEST_P(StuckSendTest, ASendThatCannotEndNormallyFailsAndTheNextSendIsAccepted)
{
    connect(AccessoryKind::DirectDrive);
    output->setEnding(RecordingAudioOutput::Ending::Manual);
    manager->sendCMD(kCode, answers.completion());
    advance(0);
    ASSERT_EQ(output->playCount(), 1);
    if (GetParam().unplug) {
        route->unplug();
        advance(0);
    } else {
        advance(1.0);
        EXPECT_TRUE(answers.list.empty());
        advance(RDAudioDriver::kPlayerEndMargin);
    }
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(answers.list[0].message, QStringLiteral("发送失败"));
    EXPECT_FALSE(manager->isSending());

    output->setEnding(RecordingAudioOutput::Ending::AfterDuration);
    output->finish(true); // a late report of the old player
    connect(AccessoryKind::DirectDrive);
    manager->sendCMD(kOther, answers.completion());
    advance(10.0);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_TRUE(answers.list[1].success);
    EXPECT_EQ(output->plays().back().image, DataConvert::dataConversion(kOther));
}

// The lambda names each instance after its StuckCase, giving
// Stuck/StuckSendTest.ASend…/UnpluggedDuringTheSend and …/PlayerNeverEnds.
INSTANTIATE_TEST_SUITE_P(Stuck, StuckSendTest,
                         ::testing::Values(StuckCase{"UnpluggedDuringTheSend", true},
                                           StuckCase{"PlayerNeverEnds", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0.875 is inside the range and stays as set. 1.5 is above it and comes back as 1.0.
TEST_F(ConnectionManagerTest, OutputVolumeIsClampedToItsRange)
{
    OutputVolume::instance().setVolume(0.875f);
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.875f);
    OutputVolume::instance().setVolume(1.5f);
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 1.0f);
}

// A Scoped<RDConnectionManager> replaces the shared manager while it lives. Resetting it fails the
// replacement's send in progress with success false, then brings back the earlier manager, which
// is neither connected nor sending.
TEST_F(ConnectionManagerTest, SharedManagerKeepsItsStateUntilReplacedAndItsReplacementEndsItsSend)
{
    auto* outer = &RDConnectionManager::sharedManager();
    auto replaced = std::make_unique<Scoped<RDConnectionManager>>();
    ASSERT_NE(&RDConnectionManager::sharedManager(), outer);
    RDConnectionManager::sharedManager().setup();
    route->plugHeadphones();
    advance(0);
    RDConnectionManager::sharedManager().addConnectionWithDriver(AccessoryKind::Fsk);
    // What one caller set up, the next caller finds.
    ASSERT_TRUE(RDConnectionManager::sharedManager().isConnected());
    output->setEnding(RecordingAudioOutput::Ending::Manual);
    RDConnectionManager::sharedManager().sendCMD(kCode, answers.completion());
    ASSERT_TRUE(RDConnectionManager::sharedManager().isSending());
    EXPECT_TRUE(answers.list.empty());

    // Replaced: the send under way ends as failed for its caller, and the one before is back.
    replaced.reset();
    advance(0);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_EQ(&RDConnectionManager::sharedManager(), outer);
    EXPECT_FALSE(RDConnectionManager::sharedManager().isConnected());
    EXPECT_FALSE(RDConnectionManager::sharedManager().isSending());
}
