// The splash advert over the real content road and the stand-in's web site: which answer is
// kept, what is downloaded, and when the launcher hears "the advert is ready".
#include "shell/RecommendAdvsViewController.h"
#include "helpers/HomePicture.h"
#include "data/RequestHelper.h"
#include "account/AccountInstall.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

class SplashAdvertRoadTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installAccount();
    }
    void TearDown() override
    {
        // The server stops before the base fixture's teardown, so no request is still being
        // answered while that teardown runs.
        server.stop();
        AppTest::TearDown();
    }

    // The entries are captured by value, so the operation keeps its own copy after the caller's
    // array is gone; a later call replaces the earlier operation.
    void answerWith(const QJsonArray& entries)
    {
        server.setOperation(QStringLiteral("home_pic"), [entries](const StandInRequest&) {
            return StandInResponse::json(QJsonDocument(entries).toJson());
        });
    }
    [[nodiscard]] QString picture(const QString& name) const
    {
        // For example, picture("other.png") is the base URL followed by
        // "/static/splash/other.png", the same path that staticRequests() reports.
        return server.baseUrl() + QStringLiteral("/static/splash/") + name;
    }
    // Waits for the request and the work it starts to settle.
    void settle()
    {
        // ASSERT_TRUE inside a void helper only returns from settle() when it fails, so the
        // calling test goes on; callers that need the request to have happened check it again.
        ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("home_pic")).isEmpty(); }));
        // The 300 ms of events let the answer be handled and any download or storing it starts
        // finish before the test looks.
        processEvents(300);
    }

    // installAccount() registers into registries of the test's own.
    corvex::test::AccountRegistrations registrations;
    StandInServer server;
    corvex::Scoped<ImageCache> cache;
    // Members are destroyed in reverse order, so the splash goes before the cache and the server
    // it uses.
    RecommendAdvsViewController splash;
    QList<bool> finished;
    // Each call appends its flag, so the list shows both how often the block ran and with what.
    RecommendAdvsViewController::FinishedBlock record = [this](bool done) { finished.append(done); };
};

TEST_F(SplashAdvertRoadTest, FirstOfTwoEntriesIsKeptAndItsPictureDownloadedOnce)
{
    const QJsonObject first{{"pic_url", picture("spring_festival.png")}, {"link", "http://example.cn/a.html"}};
    const QJsonObject second{{"pic_url", picture("other.png")}, {"link", "http://example.cn/b.html"}};
    answerWith(QJsonArray{first, second});
    splash.requestSplash(record);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    processEvents(200);
    // One entry only: the two-entry answer ended the splash a single time.
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_EQ(server.staticRequests(), QStringList{QStringLiteral("/static/splash/spring_festival.png")});
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("RecommendAdvsKey")).toMap(),
              first.toVariantMap());
    const std::optional<HomePicture> stored = HomePicture::unarchive();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->pictureURL().toString(), first.value("pic_url").toString());
    EXPECT_EQ(stored->pictureLink().toString(), first.value("link").toString());
    EXPECT_TRUE(cache->diskImageExists(stored->pictureURL()));

    // The next launch finds the picture in the disk cache: ready at once, nothing fetched.
    server.clearRequests();
    finished.clear();
    // With the memory copy dropped, the second launch can only find the picture on disk.
    cache->clearMemory();
    splash.requestSplash(record);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    // settle() also waits for the second home_pic request, so the empty static list is checked
    // after that answer.
    settle();
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_TRUE(server.staticRequests().isEmpty());
}

TEST_F(SplashAdvertRoadTest, EmptyAnswerDeletesTheStoredAdvert)
{
    // An advert is stored first so the empty answer has something to delete.
    ASSERT_TRUE(HomePicture(QUrl(picture("spring_festival.png")), QUrl()).archive());
    answerWith(QJsonArray());
    splash.requestSplash(record);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    settle();
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_FALSE(QFile::exists(HomePicture::ArchiveURL()));
    EXPECT_FALSE(splash.picture().has_value());
}

TEST_F(SplashAdvertRoadTest, FailedRequestKeepsTheStoredAdvertAndCallsNothing)
{
    ASSERT_TRUE(HomePicture(QUrl(picture("spring_festival.png")), QUrl()).archive());
    StandInSwitches failing;
    failing.status = 500;
    server.setSwitches(QStringLiteral("home_pic"), failing);
    splash.requestSplash(record);
    // Only the request is awaited here: a failed answer never calls the block, so there is nothing
    // else to wait for.
    settle();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(QFile::exists(HomePicture::ArchiveURL()));
}

TEST_F(SplashAdvertRoadTest, CancelledSplashHearsNoAnswer)
{
    splash.requestSplash(record);
    // The cancel comes straight after the request, before any answer can arrive.
    splash.cancelShowAD();
    settle();
    // The extra events give a late answer time to reach the block if cancelling had not stopped
    // it.
    processEvents(300);
    EXPECT_TRUE(finished.isEmpty());
}

} // namespace
