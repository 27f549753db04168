/*
 * Fixture for the code-library client tests. SetUp fixes the scheduler's virtual wall clock,
 * starts a local server and points the configured server base URL at it, then installs the library
 * operations and keeps their catalog; TearDown stops the server before the base teardown. recorder
 * builds a completion that writes into an Outcome, and finished waits until that completion has
 * been called at least once.
 */
#pragma once

#include "engine/CXRequestHelper.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/net/HTTPError.h"
#include "server/CodeLibraryCatalog.h"
#include "server/CodeLibraryOperations.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QJsonValue>

#include <memory>
#include <optional>

// The stand-in server with its IR code library and client checks, and the engine pointed at it.
class CodeLibraryClientTest : public corvex::test::AppTest {
protected:
    // 2017-07-14 02:40:00 UTC: a wall time the time stamps can be checked against.
    static constexpr qint64 kWallStart = 1500000000000;

    // calls counts completions; answer and error are overwritten by each call, so they hold the
    // last one.
    struct Outcome {
        int calls = 0;
        QJsonValue answer;
        std::optional<HTTPError> error;
    };

    void SetUp() override
    {
        AppTest::SetUp();
        Scheduler::instance().setVirtualWallStart(kWallStart);
        // A server that cannot start aborts the test here, before the base URL is set.
        ASSERT_TRUE(server.start());
        // Reads the base URL only after start() has succeeded, and every client built afterwards
        // uses it.
        Configuration::instance().set(QString::fromLatin1(Configuration::kServerBaseUrl), server.baseUrl());
        catalog = CodeLibraryOperations::install(server);
    }
    void TearDown() override
    {
        server.stop();
        AppTest::TearDown();
    }

    static CXRequestHelper::Completion recorder(Outcome& outcome)
    {
        // Captures the Outcome by reference, so the Outcome must outlive every request started
        // with this completion.
        return [&outcome](const QJsonValue& answer, const std::optional<HTTPError>& error) {
            ++outcome.calls;
            outcome.answer = answer;
            outcome.error = error;
        };
    }
    static bool finished(const Outcome& outcome, int timeoutMs = 5000)
    {
        // Returns false when no call arrives within timeoutMs, which makes the callers'
        // ASSERT_TRUE fail.
        return corvex::test::waitUntil([&] { return outcome.calls > 0; }, timeoutMs);
    }

    StandInServer server;
    // Kept for the fixture's lifetime, so the installed operations can keep using it.
    std::shared_ptr<const CodeLibraryCatalog> catalog;
};
