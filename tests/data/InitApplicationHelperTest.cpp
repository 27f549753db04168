#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "app/AppConfigure.h"
#include "app/AppServices.h"
#include "app/InitApplicationHelper.h"
#include "data/DataInstall.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "server/ContentOperations.h"
#include "app/BrowserServices.h"
#include "app/DrawerServices.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SharingClient.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

using corvex::test::waitUntil;

namespace {

// Format of the sys_time text; a full value is 19 characters long, so left(17) below cuts it
// short.
constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The server's clock text secondsAhead seconds past the scheduler's clock, in Shanghai time, as an
// init answer carries it.
QString serverClock(qint64 secondsAhead)
{
    return Scheduler::instance()
        .currentDateTime()
        .addSecs(secondsAhead)
        .toTimeZone(QTimeZone("Asia/Shanghai"))
        .toString(QString::fromLatin1(kServerTimeFormat));
}

} // namespace

// The init request of a launch, through the data services' slot, against the stand-in.
class InitApplicationHelperTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installData();
    }
    void TearDown() override
    {
        // Empties the init slot so that no later test reaches this stopped server through it.
        AppServices::setInitRequest({});
        server.stop();
        AppTest::TearDown();
    }

    void answerInit(const QJsonObject& answer, int status = 200)
    {
        server.setOperation(QStringLiteral("init"), [answer, status](const StandInRequest&) {
            return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact), status);
        });
    }

    // Runs the init request; the flag the callback received.
    std::optional<bool> init()
    {
        std::optional<bool> received;
        helper.requestInit([&](bool stored) { received = stored; });
        // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function; on a timeout the
        // empty optional is returned.
        EXPECT_TRUE(waitUntil([&] { return received.has_value(); }));
        return received;
    }

    // Seeds every key the init answer writes, including a 12-second clock offset, so each test can
    // see which ones are overwritten, removed or kept.
    static void storeEarlierAnswer()
    {
        defaults().setObject(QVariantMap{{"ext_link_url", "http://old"}}, InitApplicationHelper::kShopKey);
        defaults().setObject("10.0.0.1", InitApplicationHelper::kFtpIpKey);
        defaults().setObject("old", InitApplicationHelper::kFtpUserKey);
        defaults().setObject("secret", InitApplicationHelper::kFtpPasswordKey);
        defaults().setObject("7", InitApplicationHelper::kFeedbackIdKey);
        defaults().setFloat(12.0f, AppConfigure::kSystemTimeKey);
    }

    StandInServer server;
    // installData registers the data folder's layouts; they stay in the test's own registry.
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SharingClient> sharing;
    BrowserServices::Scoped browserServices{BrowserServices{}};
    DrawerServices::Scoped drawerServices{DrawerServices{}};
    // Built with an empty string; the tests only call requestInit and wasInitialRequestDone on it.
    InitApplicationHelper helper{QStringLiteral("")};
};

TEST_F(InitApplicationHelperTest, StoresTheAnswerWithHalfTheServerClockOffset)
{
    answerInit(QJsonObject{{"sys_time", serverClock(60)},
                           {"shop", QJsonObject{{"ext_link_url", "http://shop"}}},
                           {"ftp_ugc", QJsonObject{{"ip", "127.0.0.1"}, {"user", "ugc"}, {"pwd", "pw"}}},
                           {"pid", "1002"}});
    EXPECT_FALSE(helper.wasInitialRequestDone());
    EXPECT_EQ(init(), true);
    EXPECT_TRUE(helper.wasInitialRequestDone());
    // The server runs 60 seconds ahead and half of that, 30 seconds, is stored, within half a
    // second.
    EXPECT_NEAR(defaults().floatForKey(AppConfigure::kSystemTimeKey), 30.0, 0.5);
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kShopKey).toMap().value("ext_link_url").toString(), "http://shop");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFtpIpKey).toString(), "127.0.0.1");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFtpUserKey).toString(), "ugc");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFtpPasswordKey).toString(), "pw");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "1002");
}

TEST_F(InitApplicationHelperTest, ServerTimeOfTheWrongLengthStoresNoOffset)
{
    storeEarlierAnswer();
    // Only 17 of the 19 characters: the offset is written as 0, not kept at the seeded 12.
    answerInit(QJsonObject{{"sys_time", serverClock(60).left(17)}});
    EXPECT_EQ(init(), true);
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 0.0f);
}

TEST_F(InitApplicationHelperTest, MissingFieldsRemoveTheirKeys)
{
    storeEarlierAnswer();
    // Only sys_time is sent, so each missing field removes its key rather than keeping the seeded
    // value.
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    for (const char* name : {InitApplicationHelper::kShopKey, InitApplicationHelper::kFtpIpKey,
                             InitApplicationHelper::kFtpUserKey, InitApplicationHelper::kFtpPasswordKey,
                             InitApplicationHelper::kFeedbackIdKey})
        EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(name)).isValid()) << name;
}

TEST_F(InitApplicationHelperTest, FailedInitWritesNothing)
{
    storeEarlierAnswer();
    // A 500 answer: the flag is false and the request still counts as done, while the seeded
    // values stay as they were.
    answerInit(QJsonObject{{"error", "x"}}, 500);
    EXPECT_EQ(init(), false);
    EXPECT_TRUE(helper.wasInitialRequestDone());
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 12.0f);
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFtpPasswordKey).toString(), "secret");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "7");
}

TEST_F(InitApplicationHelperTest, WithoutTheServiceTheRequestCountsAsFailed)
{
    // With the slot empty, the helper sends nothing and reports failure.
    AppServices::setInitRequest({});
    EXPECT_EQ(init(), false);
    EXPECT_TRUE(helper.wasInitialRequestDone());
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
}

TEST_F(InitApplicationHelperTest, SampleAnswerOfTheStandInStoresItsShopAndAccount)
{
    EXPECT_EQ(init(), true);
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 0.0f);
    EXPECT_TRUE(defaults().objectForKey(InitApplicationHelper::kShopKey).toMap().contains("ext_link_url"));
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "1002");
}
