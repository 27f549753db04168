#pragma once

#include "data/RequestHelper.h"
#include "platform/core/Configuration.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <functional>

namespace corvex::test {

// A test of the content road against the stand-in server with its content operations, which
// the configuration points at for the test.
class ContentServerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
    }
    void TearDown() override
    {
        server.stop();
        AppTest::TearDown();
    }

    // Runs one operation and waits for its completion.
    RequestAnswer run(const std::function<void(RequestHelper::AnswerOrErrorCompletion)>& operation)
    {
        RequestAnswer received;
        bool called = false;
        operation([&](const RequestAnswer& a) {
            received = a;
            called = true;
        });
        EXPECT_TRUE(waitUntil([&] { return called; }));
        return received;
    }

    // The last request of c that the stand-in answered (not its credential challenge).
    [[nodiscard]] StandInRequest last(const QString& c) const
    {
        const auto all = server.requestsFor(c);
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (!it->header("authorization").isEmpty())
                return *it;
        }
        return {};
    }

    StandInServer server;
    RequestHelper& helper = RequestHelper::shareRequestHelper();
};

} // namespace corvex::test
