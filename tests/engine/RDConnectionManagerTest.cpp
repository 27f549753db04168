#include <gtest/gtest.h>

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

using namespace corvex::test;

namespace {

const QString kCode = QStringLiteral("1,38000,342,171");
const QString kOther = QStringLiteral("1,38000,342,171,21");

class ConnectionManagerTest : public AudioSendTest {
protected:
    void SetUp() override
    {
        AudioSendTest::SetUp();
        route = TestAudioRoute::install();
        chooser = TestAccessoryChooser::install();
        manager = std::make_unique<RDConnectionManager>();
        manager->setup();
        advance(0);
        NotificationCenter::defaultCenter().addObserver(
            &observer, QString::fromLatin1(RDConnectionManager::kDisconnectNotification),
            [this](const Notification&) { ++disconnects; });
    }

    void TearDown() override
    {
        manager.reset();
        AccessoryChooser::setFactory(nullptr);
        AudioRoute::setShared(nullptr);
        AudioSendTest::TearDown();
    }

    // Plugs the accessory in and picks a kind, as the user does in the chooser.
    void connect(unsigned kind)
    {
        route->plugHeadphones();
        advance(0);
        manager->addConnectionWithDriver(kind);
    }

    std::shared_ptr<TestAudioRoute> route;
    std::shared_ptr<TestAccessoryChooser::Log> chooser;
    std::unique_ptr<RDConnectionManager> manager;
    int disconnects = 0;
    QObject observer; // ends the observation with the test
};

} // namespace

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
    EXPECT_EQ(chooser->showType, AccessoryChooser::kShowTypeHelp);
    EXPECT_EQ(output->playCount(), 0);
}

TEST_F(ConnectionManagerTest, WithoutARegisteredChooserAskingForItDoesNothing)
{
    AccessoryChooser::setFactory(nullptr);
    RDConnectionManager bare;
    bare.sendCMD(kCode);
    bare.showDeviceSelector(AccessoryChooser::kShowTypePick);
    bare.removeDeviceSelector();
    advance(0);
    EXPECT_EQ(bare.soundDevices(), nullptr);
}

TEST_F(ConnectionManagerTest, EmptyCodeIsRefusedWithoutTakingTheBusyFlag)
{
    connect(1);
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

TEST_F(ConnectionManagerTest, HeadphonesBringUpThePickerOnceAndOtherOutputsDisconnect)
{
    route->plugHeadphones();
    advance(0);
    EXPECT_TRUE(manager->plugIn());
    EXPECT_EQ(chooser->presented, 1);
    EXPECT_EQ(chooser->showType, AccessoryChooser::kShowTypePick);
    EXPECT_FALSE(manager->isConnected()); // only the user's pick connects

    route->plugHeadphones(); // another route change with the jack still in use
    advance(0);
    EXPECT_EQ(chooser->presented, 1); // never a second overlay
    EXPECT_EQ(chooser->made, 1);

    manager->addConnectionWithDriver(2);
    manager->addConnectionWithDriver(1);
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

TEST_F(ConnectionManagerTest, HelpModeTurnsIntoPickModeWhenTheAccessoryIsPluggedIn)
{
    manager->sendCMD(kCode);
    advance(0);
    ASSERT_EQ(chooser->showType, AccessoryChooser::kShowTypeHelp);
    route->plugHeadphones();
    advance(0);
    EXPECT_EQ(chooser->showType, AccessoryChooser::kShowTypePick);
    EXPECT_EQ(chooser->presented, 1);

    manager->sendCMD(kCode); // while plugged in, a send without accessory kind asks for a pick
    advance(0);
    EXPECT_EQ(chooser->showType, AccessoryChooser::kShowTypePick);
}

TEST_F(ConnectionManagerTest, EachKindKeepsItsConnectionAndDriver)
{
    manager->addConnectionWithDriver(1);
    const auto direct = manager->connection();
    const auto directDriver = direct->driver();
    manager->addConnectionWithDriver(2);
    EXPECT_EQ(manager->connection()->remoteType(), 2u);
    EXPECT_NE(dynamic_cast<RDFSKAudioDriver*>(manager->connection()->driver().get()), nullptr);
    manager->addConnectionWithDriver(1);

    EXPECT_EQ(manager->connectionList().size(), 2u);
    EXPECT_EQ(manager->connection(), direct);
    EXPECT_EQ(manager->connection()->driver(), directDriver);
    EXPECT_EQ(manager->connectionOfDriver(2)->remoteType(), 2u);
    EXPECT_EQ(manager->connectionOfDriver(3), nullptr);

    manager->addConnectionWithDriver(7); // no such kind: the current one is connected again
    EXPECT_EQ(manager->connection(), direct);
    EXPECT_EQ(manager->connectionList().size(), 2u);

    manager->removeConnectionWithType(1);
    EXPECT_EQ(manager->connection()->remoteType(), 2u);
}

TEST_F(ConnectionManagerTest, KeyPressDuringABatchIsDroppedAndTheBatchAnswersOnce)
{
    connect(1);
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

TEST_F(ConnectionManagerTest, CompletionRunsBeforeTheBusyFlagIsReleased)
{
    connect(2);
    bool busyInside = false;
    manager->sendCMD(kCode, [&](bool, const QString&) { busyInside = manager->isSending(); });
    advance(1.0);
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(manager->isSending());
}

struct StuckCase {
    const char* name;
    bool unplug; // else the player never reports its end
};

class StuckSendTest : public ConnectionManagerTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckSendTest, ASendThatCannotEndNormallyFailsAndTheNextSendIsAccepted)
{
    connect(1);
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
    connect(1);
    manager->sendCMD(kOther, answers.completion());
    advance(10.0);
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_TRUE(answers.list[1].success);
    EXPECT_EQ(output->plays().back().image, DataConvert::dataConversion(kOther));
}

INSTANTIATE_TEST_SUITE_P(Stuck, StuckSendTest,
                         ::testing::Values(StuckCase{"UnpluggedDuringTheSend", true},
                                           StuckCase{"PlayerNeverEnds", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionManagerTest, VolumeIsWrittenToTheAppsOutput)
{
    RDConnectionManager::writeSystemVolume(0.875f);
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.875f);
    RDConnectionManager::writeSystemVolume(1.5f);
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 1.0f);
}

TEST_F(ConnectionManagerTest, SharedManagerKeepsItsStateUntilReplacedAndItsReplacementEndsItsSend)
{
    RDConnectionManager::resetSharedManager();
    // The shared manager outlives the test; whatever happens, it goes with it.
    const std::shared_ptr<void> dropShared(nullptr, [](void*) { RDConnectionManager::resetSharedManager(); });
    RDConnectionManager::sharedManager().setup();
    route->plugHeadphones();
    advance(0);
    RDConnectionManager::sharedManager().addConnectionWithDriver(2);
    // What one caller set up, the next caller finds.
    ASSERT_TRUE(RDConnectionManager::sharedManager().isConnected());
    output->setEnding(RecordingAudioOutput::Ending::Manual);
    RDConnectionManager::sharedManager().sendCMD(kCode, answers.completion());
    ASSERT_TRUE(RDConnectionManager::sharedManager().isSending());
    EXPECT_TRUE(answers.list.empty());

    // Replaced: the send under way ends as failed for its caller, and the new manager starts bare.
    RDConnectionManager::resetSharedManager();
    advance(0);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_FALSE(answers.list[0].success);
    EXPECT_FALSE(RDConnectionManager::sharedManager().isConnected());
    EXPECT_FALSE(RDConnectionManager::sharedManager().isSending());
}
