/*
 * Checks how key presses and raw commands reach a CommandRecorder, which stands in for the
 * accessory driver, through CorvexSDK and RDConnectionManager. It also checks what the manager
 * answers in each state the recorder is set to act: connected, not connected or busy. Each record
 * holds the codes sent, whether it was a single send or a batch, and a batch's gap. The recorder's
 * scope also bounds the connection: isConnected is true only while a connected recorder lives.
 */
#include "engine/screens/CorvexSDK.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/RecordingDriver.h"

using corvex::test::CommandRecorder;
using corvex::test::RecordingDriver;

namespace {

// Only this code's identity matters: the test checks that it reaches the driver unchanged.
const auto kPowerCode = QStringLiteral("1,38000,342,171,21,21,21,64");

} // namespace

TEST_F(FacadeTest, AFacadeKeyPressReachesTheRecordingDriverAtOnceAndNoSoundIsMade)
{
    const auto tv = saveRemote(2, QJsonObject{{QStringLiteral("power"), key(kPowerCode)}});
    ASSERT_TRUE(tv);
    CommandRecorder recorder;

    // The key name is looked up among the remote's stored keys and its code goes straight to the
    // recorder. The manager is not left sending, and after ten seconds the audio output has played
    // nothing.
    CorvexSDK::sendSinleRemoteCMD(QStringLiteral("power"), tv);

    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records().front().codes, QStringList{kPowerCode});
    EXPECT_EQ(recorder.records().front().kind, RecordingDriver::Kind::Single);
    EXPECT_FALSE(RDConnectionManager::sharedManager().isSending());
    corvex::test::advance(10);
    EXPECT_EQ(output->playCount(), 0);
}

TEST_F(FacadeTest, TheManagerAdmitsOnlyWhileTheRecordersAccessoryIsConnectedAndItsEndUnplugsIt)
{
    EXPECT_FALSE(CorvexSDK::isConnected());
    {
        CommandRecorder recorder(CommandRecorder::Acts::NotConnected);
        EXPECT_FALSE(CorvexSDK::isConnected());
        // Without completion the manager asks for the chooser; with one it answers itself.
        RDConnectionManager::sharedManager().sendCMD(QStringLiteral("1,38000,1,1"));
        EXPECT_EQ(recorder.chooserRequests(), 1);
        QString message;
        // With a completion, the manager answers through it with a message and nothing is
        // recorded.
        RDConnectionManager::sharedManager().sendCMD(QStringLiteral("1,38000,1,1"),
                                                    [&](bool, const QString& text) { message = text; });
        EXPECT_EQ(message, QStringLiteral("请插入岚拓控键"));
        EXPECT_TRUE(recorder.records().empty());

        recorder.setActs(CommandRecorder::Acts::Connected);
        EXPECT_TRUE(CorvexSDK::isConnected());
        RDConnectionManager::sharedManager().sendCMD(QStringLiteral("1,38000,1,1"),
                                                    [&](bool, const QString& text) { message = text; });
        EXPECT_EQ(message, QStringLiteral("发送完毕"));
        EXPECT_EQ(recorder.codes(), QStringList{QStringLiteral("1,38000,1,1")});
        // A missing code never reaches the driver: the manager answers for it.
        RDConnectionManager::sharedManager().sendCMD(QString(), [&](bool, const QString& text) { message = text; });
        EXPECT_EQ(message, QStringLiteral("遥控失败，暂无遥控数据"));
        EXPECT_EQ(recorder.records().size(), 1u);
    }
    // Once the recorder is gone the facade reports no connection.
    EXPECT_FALSE(CorvexSDK::isConnected());
}

TEST_F(FacadeTest, ABusyAccessoryHasTheManagerDropTheCommandUnanswered)
{
    CommandRecorder recorder(CommandRecorder::Acts::Busy);
    bool answered = false;
    // While busy the batch is neither recorded nor answered; the completion never runs.
    RDConnectionManager::sharedManager().sendMultiCMD({QStringLiteral("1"), QStringLiteral("2")}, 300,
                                                      [&](bool, const QString&) { answered = true; });
    EXPECT_TRUE(recorder.records().empty());
    EXPECT_FALSE(answered);

    recorder.setActs(CommandRecorder::Acts::Connected);
    RDConnectionManager::sharedManager().sendMultiCMD({QStringLiteral("1"), QStringLiteral("2")}, 300,
                                                      [&](bool, const QString&) { answered = true; });
    // Once connected, the two codes arrive as one batch record with the 300 gap, and the
    // completion is called.
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records().front().kind, RecordingDriver::Kind::Batch);
    EXPECT_EQ(recorder.records().front().gap, std::optional<double>(300));
    EXPECT_TRUE(answered);
}
