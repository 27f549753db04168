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
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/guide/GuideRegistrations.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/support/PendingImageLoader.h"
#include "tests/support/RecordingDriver.h"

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

// A shown phone window with the facade's fresh engine, the setup and the guide installed, the stand-in server
// answering the content road, a fresh app database, reminder list, share sheet and detail
// opener, and the commands to the accessory recorded.
class GuideScreenTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // The detail pages leave what they share (the channel, whether the guide is needed) in the
        // app-lived share helper; a test starts without another test's.
        ShareHelper::instance().reset();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installSetup(); // the channel table download and the operator finder come from the setup
        installGuide();
    }
    void TearDown() override
    {
        FacadeTest::TearDown();
        ShareHelper::instance().reset();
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
    corvex::Scoped<RecordingDetailRegistry> details;
    corvex::Scoped<PendingImageLoader> pictures;
};

// The operator and remote of the screens that list an operator's channels.
inline constexpr qint64 kOperator = 101;
inline const QString kDeviceId = QStringLiteral("7001");

// That operator's record, as the operator chooser hands it over.
enum class Cooperation { No = 0, Yes = 1 };
inline ProviderModel gehua(Cooperation cooperation)
{
    ProviderModel provider;
    provider.provider = QStringLiteral("歌华有线");
    provider.prov_id = kOperator;
    provider.area_id = 1;
    provider.area_name = QStringLiteral("北京");
    provider.cooperate = static_cast<int>(cooperation);
    provider.local_type = QStringLiteral("1");
    return provider;
}

// The stand-in's Hangzhou operator: its table numbers several channels differently from Beijing's
// (湖南卫视, channel 12, is its number 23).
inline constexpr qint64 kHangzhouOperator = 301;
inline ProviderModel huashu()
{
    ProviderModel provider;
    provider.provider = QStringLiteral("华数电视");
    provider.prov_id = kHangzhouOperator;
    provider.area_id = 2;
    provider.area_name = QStringLiteral("杭州");
    provider.cooperate = 0;
    provider.local_type = QStringLiteral("1");
    return provider;
}

// A set-top-box remote with number and OK keys, for the screens that list an operator's channels.
class OperatorRemoteTest : public GuideScreenTest {
protected:
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        QJsonObject keys;
        for (const char* text : {"1", "2", "3", "4", "5", "ok"}) {
            const QString name = QString::fromLatin1(text);
            keys.insert(name, key(QStringLiteral("1,38000,%1").arg(name == "ok" ? 99 : name.toInt())));
        }
        device = saveRemote(1, keys, kDeviceId);
        device->setDevice_id(kDeviceId);
        device->save();
    }

    // An operator's channel table as the stand-in serves it, stored.
    void loadSampleTable(qint64 providerId = kOperator)
    {
        bool done = false;
        RequestHelper::shareRequestHelper().requestLivingChannelListWithProvider(providerId, [&](const RequestAnswer& answer) {
            if (answer.isArray())
                DBHelper::instance().updateChannelList(answer.array(), providerId);
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
    void chooseOperator(const ProviderModel& provider)
    {
        device->setSource(provider.toJsonText());
        device->save();
    }

    std::shared_ptr<RemoteDevice> device;
};

} // namespace corvex::test
