#pragma once

#include <QJsonArray>
#include <QJsonDocument>

#include "data/DBHelper.h"
#include "guide/GuideInstall.h"
#include "guide/models/ProgrammeDetailSlot.h"
#include "guide/reservations/ReminderScheduler.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/RecordingCommandSink.h"

namespace corvex::test {

// Records the programme details the guide opens instead of pushing them.
class RecordingDetailSlot final : public ProgrammeDetailSlot {
public:
    void pushDetailViewController(ViewController* from, const Request& request, bool animated) override
    {
        Q_UNUSED(from);
        Q_UNUSED(animated);
        opened.push_back(request);
    }
    std::vector<Request> opened;
};

// A shown phone window with the facade's fresh engine, the setup and the guide installed, the stand-in server
// answering the content road, a fresh app database, reminder list, share sheet and detail
// opener, and the commands to the accessory recorded.
class GuideScreenTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installSetup(); // the channel table download and the operator finder come from the setup
        installGuide();
    }
    void TearDown() override
    {
        FacadeTest::TearDown();
        server.stop();
    }

    // The requests of operation c the stand-in answered (not its credential challenges).
    [[nodiscard]] QList<StandInRequest> answered(const QString& c) const
    {
        QList<StandInRequest> all;
        for (const StandInRequest& request : server.requestsFor(c)) {
            if (!request.header("authorization").isEmpty())
                all << request;
        }
        return all;
    }

    // Lets the road deliver what is in flight.
    static void settle()
    {
        processEvents(50);
        advance(1);
        processEvents(10);
    }

    StandInServer server;
    ScopedCommandRecorder recorder;
    corvex::Scoped<DBHelper> db{nullptr};
    corvex::Scoped<ReminderScheduler> reminders;
    corvex::Scoped<RecordingShareSheet> sheet;
    corvex::Scoped<RecordingDetailSlot> details;
};

} // namespace corvex::test
