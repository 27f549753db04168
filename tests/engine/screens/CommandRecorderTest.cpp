#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/RecordingCommandSink.h"

using corvex::test::RecordingCommandSink;
using corvex::test::ScopedCommandRecorder;

namespace {

const auto kPowerCode = QStringLiteral("1,38000,342,171,21,21,21,64");

} // namespace

TEST_F(FacadeTest, AFacadeKeyPressIsRecordedAtOnceWithItsCodeAndNoSoundIsMade)
{
    const auto tv = saveRemote(2, QJsonObject{{QStringLiteral("power"), key(kPowerCode)}});
    ASSERT_TRUE(tv);
    ScopedCommandRecorder recorder;

    CorvexSDK::sendSinleRemoteCMD(QStringLiteral("power"), tv);

    ASSERT_EQ(recorder->records().size(), 1u);
    EXPECT_EQ(recorder->records().front().codes, QStringList{kPowerCode});
    EXPECT_FALSE(recorder->records().front().hasCompletion);
    EXPECT_EQ(recorder->records().front().kind, RDCommand::Kind::Single);
    corvex::test::advance(10);
    EXPECT_EQ(output->playCount(), 0);
}

TEST_F(FacadeTest, TheRecorderDecidesTheConnectionAndTheScopePutsThePreviousSinkBack)
{
    EXPECT_FALSE(CorvexSDK::isConnected());
    {
        ScopedCommandRecorder outer;
        EXPECT_TRUE(CorvexSDK::isConnected());
        {
            ScopedCommandRecorder inner(RecordingCommandSink::Acts::NotConnected);
            EXPECT_FALSE(CorvexSDK::isConnected());
            RDConnectionManager::sharedManager().sendCMD(QStringLiteral("1,38000,1,1"));
            EXPECT_EQ(inner->chooserRequests(), 1);
        }
        EXPECT_EQ(RDConnectionManager::commandSink().get(), &outer.recorder());
        EXPECT_TRUE(outer->records().empty());
    }
    EXPECT_EQ(RDConnectionManager::commandSink(), nullptr);
    EXPECT_FALSE(CorvexSDK::isConnected());
}

TEST_F(FacadeTest, ABusyRecorderDropsTheCommandUnanswered)
{
    ScopedCommandRecorder recorder(RecordingCommandSink::Acts::Busy);
    bool answered = false;
    RDConnectionManager::sharedManager().sendMultiCMD({QStringLiteral("1"), QStringLiteral("2")}, 300,
                                                      [&](bool, const QString&) { answered = true; });
    ASSERT_EQ(recorder->records().size(), 1u);
    EXPECT_EQ(recorder->records().front().outcome, RecordingCommandSink::Outcome::Dropped);
    EXPECT_TRUE(recorder->records().front().hasCompletion);
    EXPECT_FALSE(answered);
}
