// A sample for the check of hand restorations in test bodies: a test that logs a user in and
// puts the session back at its end, where a failed ASSERT never comes, beside tests that only
// arrange shared state before their checks or end only what they own.
#include "tests/SessionFixture.h"

TEST_F(OwnFixture, LogsInAndPutsTheSessionBackByHand)
{
    const SessionManager::WebDataWiper previousWiper = SessionManager::sharedSession().webDataWiper();
    SessionManager::sharedSession().setUser(user());
    ASSERT_TRUE(waitUntil([&] { return pageLoaded(); }));
    EXPECT_EQ(shownUser(), QStringLiteral("U42"));
    SessionManager::sharedSession().setUser(std::nullopt);
    SessionManager::sharedSession()
        .setWebDataWiper(previousWiper);
    resetSharedPlayer();
}

TEST_F(OwnFixture, ArrangesSharedStateBeforeItsChecks)
{
    RDeviceLocalControl::sharedManager().setDevice(nullptr);
    LiveProgram record = *ShareHelper::instance().livePgm();
    ASSERT_TRUE(open());
    record.pid = 0;
    ShareHelper::instance().setLivePgm(record);
    clearMessage();
    EXPECT_TRUE(shown());
    m_player.reset();
    server.stop();
}
