#pragma once

#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvex::test {

// Waits for pred while a player keeps fetching the stand-in's files (a stream's segments): it
// gives up only when nothing new was fetched for stallMs, however long the fetching goes on.
inline bool waitWhileFetching(const StandInServer& server, const std::function<bool()>& pred, int stallMs = 5000)
{
    qsizetype fetched = -1;
    while (server.staticRequests().size() != fetched) {
        fetched = server.staticRequests().size();
        if (waitUntil(pred, stallMs))
            return true;
    }
    return false;
}

// A test against the stand-in server, started on a free local port for each test.
class StandInTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        server.stop();
        AppTest::TearDown();
    }

    StandInServer server;
};

} // namespace corvex::test
