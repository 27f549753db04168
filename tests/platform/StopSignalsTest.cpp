/*
 * Raises SIGTERM and then SIGINT, each against a fresh StopSignals object, and checks that its
 * callback has not run when raise returns but runs exactly once once the event loop is pumped,
 * before the object leaves its scope.
 */
#include "platform/core/StopSignals.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(StopSignalsTest, TermAndIntReachTheCallbackThroughTheEventLoop)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        int stops = 0;
        {
            const StopSignals stopSignals([&] { ++stops; });
            ASSERT_TRUE(stopSignals.isActive());
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(stops, 0); // nothing runs inside the handler
            corvex::test::waitUntil([&] { return stops > 0; }, 2000);
        }
        EXPECT_EQ(stops, 1) << "signal " << signal;
    }
}

} // namespace
