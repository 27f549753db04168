#pragma once

#include "helpers/ProviderModel.h"
#include "data/DBHelper.h"
#include "data/RequestHelper.h"
#include "account/ShareHelper.h"
#include "engine/RemoteDevice.h"
#include "guide/GuideInstall.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/ReminderScheduler.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/guide/GuideRegistrations.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/support/PendingImageLoader.h"
#include "tests/support/RecordingDriver.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace corvex::test {

// Records the programme details the guide opens instead of pushing them.
class RecordingDetailRegistry final : public ProgrammeDetailRegistry {
public:
    void pushDetailViewController(ViewController* /*from*/, const Request& request, bool /*animated*/) override
    {
        opened.push_back(request);
    }
    std::vector<Request> opened;
};

// What the guide folder's screen tests hold beside their window and the facade's fresh engine:
// the setup and the guide installed, the stand-in server answering the content road, a fresh app
// database, reminder list, share sheet and detail opener, and the commands to the accessory
// recorded. The folder's fixtures take it in beside ScreenTest and call its set-up and tear-down
// from theirs, so their tests' own fixtures stay two levels under ScreenTest.
class GuideScopes {
protected:
    // After the window is up.
    void setUpGuide()
    {
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installSetup(); // the channel table download and the operator finder come from the setup
        installGuide();
    }
    // After the window is gone.
    void tearDownGuide()
    {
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
    // Settles, then waits until every picture the screens asked for (logos and posters from
    // the stand-in) has arrived and been laid out: what a picture of the screen needs.
    void settlePictures()
    {
        settle();
        EXPECT_TRUE(waitUntil([this] { return pictures->pending() == 0; })) << pictures->pending() << " pictures on their way";
        settle();
        EXPECT_TRUE(waitUntil([this] { return pictures->pending() == 0; })) << pictures->pending() << " pictures on their way";
    }

    // installSetup(), installGuide() and the tests register into registries of the test's own.
    corvex::test::GuideRegistrations registrations;
    StandInServer server;
    CommandRecorder recorder;
    corvex::Scoped<DBHelper> db{nullptr};
    corvex::Scoped<ReminderScheduler> reminders;
    corvex::Scoped<RecordingShareSheet> sheet;
    // The detail pages leave what they share (the channel, whether the guide is needed) in the
    // app-lived share helper; a test starts with a fresh one.
    corvex::Scoped<ShareHelper> share;
    corvex::Scoped<RecordingDetailRegistry> details;
    corvex::Scoped<PendingImageLoader> pictures;
};

} // namespace corvex::test
