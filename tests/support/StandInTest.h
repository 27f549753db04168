#pragma once

#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace corvex::test {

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
