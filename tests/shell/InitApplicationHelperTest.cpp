#include "shell/InitApplicationHelper.h"
#include "helpers/AppConfigure.h"
#include "helpers/LaunchState.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "account/AccountInstall.h"
#include "engine/CXDBManager.h"
#include "engine/ConnectScheme.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FlatAppearance.h"
#include "platform/ui/UrlOpener.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

using corvex::test::waitUntil;

namespace {

// Nineteen characters long; the wrong-length test cuts a time in this format to 17 characters.
constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString serverClock(qint64 secondsAhead)
{
    return Scheduler::instance()
        .currentDateTime()
        .addSecs(secondsAhead)
        .toTimeZone(QTimeZone("Asia/Shanghai"))
        .toString(QString::fromLatin1(kServerTimeFormat));
}

} // namespace

// The init request of a launch, through the content road, against the stand-in.
class InitApplicationHelperTest : public corvex::test::ScreenTest {
protected:
    // The server is started before its base URL is written into the configuration, because the URL
    // is read from the running server.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        installAccount();
        // The helper is made last, after the data root and the account registrations exist; making
        // it records one launch event, which the analytics test counts.
        madeHelper.emplace(QString());
    }
    void TearDown() override
    {
        server.stop();
        ScreenTest::TearDown();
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
        helper().requestInit([&](bool stored) { received = stored; });
        // If the callback never runs, the optional stays empty, and comparing it with true or
        // false in the tests then fails instead of passing.
        EXPECT_TRUE(waitUntil([&] { return received.has_value(); }));
        return received;
    }

    // Values that differ from every answer used here, so each test can tell a key that was kept
    // (12.0, "7", "secret") from one that was written again or removed.
    static void storeEarlierAnswer()
    {
        defaults().setObject(QVariantMap{{"ext_link_url", "http://old"}}, InitApplicationHelper::kShopKey);
        defaults().setObject("10.0.0.1", InitApplicationHelper::kFtpIpKey);
        defaults().setObject("old", InitApplicationHelper::kFtpUserKey);
        defaults().setObject("secret", InitApplicationHelper::kFtpPasswordKey);
        defaults().setObject("7", InitApplicationHelper::kFeedbackIdKey);
        defaults().setFloat(12.0f, AppConfigure::kSystemTimeKey);
    }

    // Points the store lookup at the stand-in, which answers with this version.
    void storeAnswers(const QString& version, const QString& localVersion)
    {
        // Set before the init request runs, because the update check goes to whatever base URL is
        // configured at that moment.
        Configuration::instance().set(Configuration::kStoreLookupBaseUrl, server.baseUrl());
        server.setStoreVersion(version, QStringLiteral("新增节目提醒"));
        AppInfo::instance().setShortVersion(localVersion);
    }

    // Picks out only the update alerts by their title, so other alerts on screen do not change the
    // counts.
    static QList<AlertView*> updateAlerts()
    {
        QList<AlertView*> found;
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->title() == QStringLiteral("版本有更新"))
                found.append(alert);
        }
        return found;
    }

    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>(UrlOpener::Mode::RecordOnly)};
    corvex::Scoped<FlatAppearance> look;
    // installAccount() registers into registries of the test's own.
    corvex::test::AccountRegistrations registrations;
    StandInServer server;
    // Made once the test's data root is in place (it writes the analytics log there).
    std::optional<InitApplicationHelper> madeHelper;
    InitApplicationHelper& helper() { return *madeHelper; }
};

// The answer's clock is 60 s ahead and the test expects about 30 s stored; the 0.5 s margin allows
// for time passing during the request.
TEST_F(InitApplicationHelperTest, StoresTheAnswerWithHalfTheServerClockOffset)
{
    answerInit(QJsonObject{{"sys_time", serverClock(60)},
                           {"shop", QJsonObject{{"ext_link_url", "http://shop"}}},
                           {"ftp_ugc", QJsonObject{{"ip", "127.0.0.1"}, {"user", "ugc"}, {"pwd", "pw"}}},
                           {"pid", "1002"}});
    EXPECT_FALSE(helper().wasInitialRequestDone());
    EXPECT_EQ(init(), true);
    EXPECT_TRUE(helper().wasInitialRequestDone());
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
    // The 17-character prefix drops the seconds field, so the time fails the length check; the
    // stored offset then becomes 0 rather than staying at the earlier 12.
    answerInit(QJsonObject{{"sys_time", serverClock(60).left(17)}});
    EXPECT_EQ(init(), true);
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 0.0f);
}

// An answer that has only a time removes every key it omits, instead of leaving the earlier values
// in place.
TEST_F(InitApplicationHelperTest, MissingFieldsRemoveTheirKeys)
{
    storeEarlierAnswer();
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    for (const char* name : {InitApplicationHelper::kShopKey, InitApplicationHelper::kFtpIpKey,
                             InitApplicationHelper::kFtpUserKey, InitApplicationHelper::kFtpPasswordKey,
                             InitApplicationHelper::kFeedbackIdKey})
        EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(name)).isValid()) << name;
}

// A 500 answer still marks the initial request done and reports false; the earlier values must all
// survive.
TEST_F(InitApplicationHelperTest, FailedInitWritesNothing)
{
    storeEarlierAnswer();
    answerInit(QJsonObject{{"error", "x"}}, 500);
    EXPECT_EQ(init(), false);
    EXPECT_TRUE(helper().wasInitialRequestDone());
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 12.0f);
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFtpPasswordKey).toString(), "secret");
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "7");
}

TEST_F(InitApplicationHelperTest, AnUnreachableServerCountsAsFailedAndStoresNothing)
{
    storeEarlierAnswer();
    // With the server stopped the request cannot connect; this takes the same path as a failed
    // answer.
    server.stop();
    EXPECT_EQ(init(), false);
    EXPECT_TRUE(helper().wasInitialRequestDone());
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "7");
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 12.0f);
}

// The app may close while the init request runs: its answer then finds nobody and stores nothing.
TEST_F(InitApplicationHelperTest, AnAnswerAfterTheHelperWentIsDropped)
{
    storeEarlierAnswer();
    answerInit(QJsonObject{{"sys_time", serverClock(60)}, {"pid", "1002"}});
    bool completed = false;
    helper().requestInit([&](bool) { completed = true; });
    // The helper is destroyed right after sending, so its answer arrives with no helper to receive
    // it.
    madeHelper.reset();
    // The stand-in answers a request once it carries the credential.
    ASSERT_TRUE(waitUntil([&] {
        const auto requests = server.requestsFor(QStringLiteral("init"));
        return std::any_of(requests.begin(), requests.end(),
                           [](const StandInRequest& request) { return !request.header("authorization").isEmpty(); });
    }));
    // A request sent after the init one and answered: the init answer has had its turn.
    bool probed = false;
    // Requests are answered in order, so once this later probe has its answer the init answer has
    // already been handled or dropped; only then are the callback and the defaults checked.
    RequestHelper::shareRequestHelper().requestSplashImages([&](bool, const RequestAnswer&) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_FALSE(completed);
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "7");
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 12.0f);
}

TEST_F(InitApplicationHelperTest, SampleAnswerOfTheStandInStoresItsShopAndAccount)
{
    EXPECT_EQ(init(), true);
    EXPECT_FLOAT_EQ(defaults().floatForKey(AppConfigure::kSystemTimeKey), 0.0f);
    EXPECT_TRUE(defaults().objectForKey(InitApplicationHelper::kShopKey).toMap().contains("ext_link_url"));
    EXPECT_EQ(defaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString(), "1002");
}

TEST_F(InitApplicationHelperTest, MakingTheHelperLogsTheLaunchWithoutTheKeyAndSetsTheFlatLook)
{
    const QStringList events = Analytics::instance().recorded();
    // Exactly one event, because the helper made in SetUp logs the launch and nothing else runs
    // before this line.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first(), QStringLiteral("event\tApplication_launched\t开启应用"));
    EXPECT_EQ(helper().analyticsKey(), Configuration::instance().string(Configuration::kAnalyticsAppKey));
    EXPECT_EQ(Analytics::instance().reportPolicy(), 1);

    QFile log(Analytics::instance().logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("Application_launched\t开启应用")));
    // The log on disk must not contain the analytics key, even though the helper holds it.
    EXPECT_FALSE(written.contains(helper().analyticsKey()));

    EXPECT_EQ(FlatAppearance::instance().mainColor(), QColor(Qt::white));
    EXPECT_EQ(FlatAppearance::instance().requestedFontName(), QStringLiteral("HelveticaNeue-Light"));
}

// One row of the store check: the store's version, the installed version, and whether an update
// should be offered.
struct StoreCase {
    const char* name;
    const char* store;
    const char* local;
    bool offers;
};

class StoreCheck : public InitApplicationHelperTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreCheck, OffersTheUpdateOnlyForANewerStoreVersion)
{
    storeAnswers(QString::fromLatin1(GetParam().store), QString::fromLatin1(GetParam().local));
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    ASSERT_TRUE(waitUntil([&] { return !server.storeLookups().isEmpty(); }));
    // The lookup's query must carry the country and the store id, in this order.
    EXPECT_EQ(server.storeLookups().first(), QStringLiteral("country=cn&id=") + AppConfigure::storeId());
    if (!GetParam().offers) {
        // A missing alert can only be shown by waiting: events are processed for a short time
        // before the check, so an alert that came later would not be caught.
        corvex::test::processEvents(50);
        EXPECT_TRUE(updateAlerts().isEmpty());
        return;
    }
    ASSERT_TRUE(waitUntil([] { return !updateAlerts().isEmpty(); }));
    AlertView* alert = updateAlerts().first();
    EXPECT_EQ(alert->message(), QStringLiteral("新增节目提醒"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("更新"));
    ASSERT_TRUE(driver().tapText(QStringLiteral("更新")));
    // The app's page on the store that offered the update (the stand-in's), not a phone store's.
    ASSERT_EQ(UrlOpener::instance().opened().size(), 1);
    EXPECT_EQ(UrlOpener::instance().opened().first().toString(),
              QStringLiteral("%1/us/app/id%2?ls=1&mt=8").arg(server.baseUrl(), AppConfigure::storeId()));
}

// "3.10" against "3.9" would lose in text order but wins as numbers; an empty store version stands
// for a lookup that returns no results.
INSTANTIATE_TEST_SUITE_P(Versions, StoreCheck,
                         ::testing::Values(StoreCase{"NumericNotTextOrder", "3.10", "3.9", true},
                                           StoreCase{"Equal", "3.10", "3.10", false},
                                           StoreCase{"LocalNewer", "3.9", "3.10", false},
                                           StoreCase{"NoResults", "", "3.9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where no browser takes the store's page the window says so, with the address to open by hand.
TEST_F(InitApplicationHelperTest, UpdateWithoutABrowserSaysSoOnScreen)
{
    // An opener whose callback reports failure still records the address, so both the attempt and
    // the message on screen can be checked.
    corvex::Scoped<UrlOpener> noBrowser{std::make_shared<UrlOpener>([](const QUrl&) { return false; })};
    storeAnswers(QStringLiteral("4.0"), QStringLiteral("3.9"));
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    ASSERT_TRUE(waitUntil([] { return !updateAlerts().isEmpty(); }));

    ASSERT_TRUE(driver().tapText(QStringLiteral("更新")));

    const QString page = QStringLiteral("%1/us/app/id%2?ls=1&mt=8").arg(server.baseUrl(), AppConfigure::storeId());
    EXPECT_EQ(UrlOpener::instance().opened(), QList<QUrl>{QUrl(page)});
    EXPECT_NE(driver().findByText(QStringLiteral("无法打开浏览器，请在浏览器中打开：") + page), nullptr);
}

// The desktop's own opener, which finds no browser: its status says so, later, and the window
// tells the user with the address.
TEST_F(InitApplicationHelperTest, UpdateOnADesktopWhoseOpenerFindsNoBrowserSaysSoOnScreen)
{
    // The fake desktop opener reports its failure later rather than at once, so the on-screen
    // message is awaited with waitWithProgress.
    const corvex::test::FakeDesktopOpener noBrowser(3);
    corvex::Scoped<UrlOpener> desktop;
    storeAnswers(QStringLiteral("4.0"), QStringLiteral("3.9"));
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    ASSERT_TRUE(waitUntil([] { return !updateAlerts().isEmpty(); }));

    ASSERT_TRUE(driver().tapText(QStringLiteral("更新")));

    const QString page = QStringLiteral("%1/us/app/id%2?ls=1&mt=8").arg(server.baseUrl(), AppConfigure::storeId());
    const QString told = QStringLiteral("无法打开浏览器，请在浏览器中打开：") + page;
    EXPECT_TRUE(corvex::test::waitWithProgress([&] { return driver().findByText(told) != nullptr; }));
    // The opener receives the page fully encoded, exactly as the URL's FullyEncoded form writes
    // it.
    EXPECT_EQ(noBrowser.addresses(), QStringList{QUrl(page).toString(QUrl::FullyEncoded)});
}

TEST_F(InitApplicationHelperTest, CancellingTheUpdateOpensNothingAndAFailedInitStillChecks)
{
    storeAnswers(QStringLiteral("4.0"), QStringLiteral("3.9"));
    answerInit(QJsonObject{{"error", "x"}}, 500);
    EXPECT_EQ(init(), false);
    // The update check runs even after a failed init: the alert still appears.
    ASSERT_TRUE(waitUntil([] { return !updateAlerts().isEmpty(); }));
    ASSERT_TRUE(driver().tapText(QStringLiteral("取消")));
    EXPECT_TRUE(UrlOpener::instance().opened().isEmpty());
}

TEST_F(InitApplicationHelperTest, EnterpriseEditionsNeverAskTheStore)
{
    storeAnswers(QStringLiteral("9.0"), QStringLiteral("3.9"));
    AppInfo::instance().setBundleIdentifier(QStringLiteral("com.corvex.ent.tv"));
    answerInit(QJsonObject{{"sys_time", serverClock(0)}});
    EXPECT_EQ(init(), true);
    // Events are processed for a while before checking that there were no lookups, because a
    // lookup would happen asynchronously.
    corvex::test::processEvents(100);
    EXPECT_TRUE(server.storeLookups().isEmpty());
    EXPECT_TRUE(updateAlerts().isEmpty());
}

TEST(InitApplicationHelperVersions, DigitRunsCompareAsNumbers)
{
    EXPECT_LT(InitApplicationHelper::compareVersions(QStringLiteral("3.9"), QStringLiteral("3.10")), 0);
    // Leading zeros in a run of digits do not count, so "010" equals "10"; when one version has an
    // extra part, it is the greater.
    EXPECT_EQ(InitApplicationHelper::compareVersions(QStringLiteral("3.010"), QStringLiteral("3.10")), 0);
    EXPECT_GT(InitApplicationHelper::compareVersions(QStringLiteral("3.10.1"), QStringLiteral("3.10")), 0);
    // Both numbers exceed the 64-bit range, so this case checks that the comparison works beyond
    // what a 64-bit parse could hold.
    EXPECT_LT(InitApplicationHelper::compareVersions(QStringLiteral("3.99999999999999999999"),
                                                     QStringLiteral("3.100000000000000000000")), 0);
}

// The engine set-up when the home is entered.
class EngineSetupTest : public corvex::test::AppTest {
protected:
    corvex::Scoped<CXDBManager> dbManager{nullptr};
    corvex::Scoped<CorvexSDKRegistry> registry;
};

// A fresh InitApplicationHelper runs setupCorvexSDK as a first launch and then as a later one.
TEST_F(EngineSetupTest, FirstLaunchSeedsRemotesAndAccessoriesOnce)
{
    {
        corvex::Scoped<LaunchState> firstLaunch;
        InitApplicationHelper helper;
        // On a first launch the set-up seeds both default remotes and connect schemes.
        helper.setupCorvexSDK();
    }
    const auto remotes = CXDBManager::context().fetch<RemoteDevice>().size();
    const auto schemes = ConnectScheme::fetchSchemeList().size();
    EXPECT_GT(remotes, 0);
    EXPECT_GT(schemes, 0);

    // The flag is set and every remote deleted before the second set-up, so an empty table is not
    // enough to make it seed again.
    UserDefaults::standardUserDefaults().setBool(true, AppConfigure::kHasLaunchedOnceKey);
    corvex::Scoped<LaunchState> laterLaunch;
    for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
        CXDBManager::context().deleteObject(remote);
    CXDBManager::context().save();
    InitApplicationHelper helper;
    helper.setupCorvexSDK();
    EXPECT_TRUE(CXDBManager::context().fetch<RemoteDevice>().isEmpty());
}

// What the preferences say cannot make the defaults come twice: the store tells whether they
// were stored.
struct SeedAgainCase {
    const char* name;
    bool seededWithTheApp; // else seeded as an earlier run did, killed before its mark
};

class SeedOnce : public EngineSetupTest, public ::testing::WithParamInterface<SeedAgainCase> {};

TEST_P(SeedOnce, ALaunchWithoutTheMarkInThePreferencesAddsNoSecondSetOfDefaults)
{
    // Either the full first-launch set-up runs, or only the seeding call runs, as a run killed
    // before it wrote its mark would leave the store.
    if (GetParam().seededWithTheApp) {
        corvex::Scoped<LaunchState> firstLaunch;
        InitApplicationHelper helper;
        helper.setupCorvexSDK();
    } else {
        ASSERT_TRUE(RemoteDevice::initialDefaultRemoteDevices());
    }
    const auto remotes = CXDBManager::context().fetch<RemoteDevice>().size();
    ASSERT_GT(remotes, 0);

    // The preferences lost the mark (a damaged file moved aside, or it was never written).
    UserDefaults::standardUserDefaults().removeObjectForKey(AppConfigure::kHasLaunchedOnceKey);
    corvex::Scoped<LaunchState> nextLaunch;
    // The preferences now say this is a first launch, yet the remote count must not grow: the
    // decision to seed rests on the store, not on the flag.
    ASSERT_TRUE(AppConfigure::firstLaunch());
    InitApplicationHelper helper;
    helper.setupCorvexSDK();
    EXPECT_EQ(CXDBManager::context().fetch<RemoteDevice>().size(), remotes);
}

INSTANTIATE_TEST_SUITE_P(Preferences, SeedOnce,
                         ::testing::Values(SeedAgainCase{"LostAfterTheSeeding", true},
                                           SeedAgainCase{"NeverToldOfIt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

QString storePath()
{
    // The store file's full path; the tests also use it with the -wal, -shm and -open suffixes.
    return CXDBManager::applicationDocumentsDirectory() + QLatin1Char('/') + QLatin1String(CXDBManager::kStoreFileName);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because the function returns a value; a file that fails to open
    // is reported and reads as empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT here only leaves this helper, not the test that called it; the failure is still
    // recorded for the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The end of the log's first commit (a frame whose header names the store's size).
qint64 firstCommitEnd(const QByteArray& log)
{
    // Reads a big-endian 32-bit number at the given offset, as the SQLite write-ahead log stores
    // its header fields.
    auto number = [&log](qint64 at) {
        return (quint32(quint8(log.at(at))) << 24) | (quint32(quint8(log.at(at + 1))) << 16)
            | (quint32(quint8(log.at(at + 2))) << 8) | quint32(quint8(log.at(at + 3)));
    };
    // In the SQLite write-ahead log, the page size sits at header offset 8 and each frame is a
    // 24-byte header plus one page; with 4096-byte pages a frame is 4120 bytes.
    const qint64 frame = 24 + qint64(number(8));
    // Frames begin after the 32-byte log header; with 4120-byte frames they start at 32, 4152,
    // 8272, and so on, and a frame that would run past the end of the log is not read.
    for (qint64 at = 32; at + frame <= log.size(); at += frame) {
        // Bytes 4 to 7 of a frame header are nonzero only on a commit frame, so the first such
        // frame ends the first commit; -1 means the log has no complete commit.
        if (number(at + 4) != 0)
            return at + frame;
    }
    return -1;
}

} // namespace

// The engine's store loses its remotes (its log cut short after a kill, the store file emptied
// too, or the whole file gone) while the preferences say the app has run: the user is told, with
// where the damaged file was kept when it was, and only then is the store marked. An older
// version's store whose user deleted every remote is only marked.
struct LostRemotesCase {
    const char* name;
    // Damages the files of the store left by a first run: its store file and log as a kill left
    // them, and the offset in the log just past the commit that made the tables.
    void (*damage)(const QString& store, const QByteArray& killedStore, const QByteArray& killedLog, qint64 tablesMade);
    // Whether a single lost-remotes message is expected, and whether that message names a kept
    // copy of the damaged file.
    bool told;
    bool toldKeptCopy;
};

class LostRemotes : public EngineSetupTest, public ::testing::WithParamInterface<LostRemotesCase> {
protected:
    QStringList told;
};

TEST_P(LostRemotes, TheUserIsToldOnceWithTheKeptCopy)
{
    QByteArray killedStore;
    QByteArray killedLog;
    {
        const corvex::Scoped<CXDBManager> firstRun{nullptr};
        corvex::Scoped<LaunchState> firstLaunch;
        InitApplicationHelper helper;
        helper.setupCorvexSDK();
        ASSERT_FALSE(CXDBManager::context().fetch<RemoteDevice>().isEmpty());
        killedStore = readAll(storePath());
        killedLog = readAll(storePath() + QStringLiteral("-wal"));
    }
    ASSERT_TRUE(defaults().boolForKey(AppConfigure::kHasLaunchedOnceKey));
    // The cut point must fall after the commit that made the tables and before the end of the log,
    // so cutting there drops the remotes but keeps the schema.
    const qint64 tablesMade = firstCommitEnd(killedLog);
    ASSERT_GT(tablesMade, 0);
    ASSERT_LT(tablesMade, killedLog.size()) << "the remotes are not in the log";
    // Every file of the store is removed first, so each damage case starts from nothing but what
    // it writes itself.
    for (const char* suffix : {"", "-wal", "-shm", "-open"})
        QFile::remove(storePath() + QLatin1String(suffix));
    GetParam().damage(storePath(), killedStore, killedLog, tablesMade);

    // Collects the text of every store-problem notification; only those starting with the
    // lost-remotes prefix count below.
    NotificationCenter::defaultCenter().addObserver(nullptr, QLatin1String(CXDBManager::kStoreProblemNotification),
                                                    [this](const Notification& n) { told << n.object.toString(); });
    corvex::Scoped<LaunchState> laterLaunch;
    InitApplicationHelper helper;
    helper.setupCorvexSDK();
    // The loss must not be hidden by seeding defaults over it: the table stays empty.
    EXPECT_TRUE(CXDBManager::context().fetch<RemoteDevice>().isEmpty()) << "the defaults were seeded over the loss";
    const QString keptCopy = CXDBManager::sharedDBManager().persistentStoreCoordinator()->movedAsidePath();
    // A kept copy exists only in cases whose damage led the coordinator to move the file aside,
    // and the message must name that same path.
    EXPECT_EQ(!keptCopy.isEmpty(), GetParam().toldKeptCopy);
    QStringList lost;
    for (const QString& message : std::as_const(told)) {
        if (message.startsWith(QStringLiteral("遥控器数据已丢失")))
            lost << message;
    }
    if (!GetParam().told) {
        EXPECT_TRUE(lost.isEmpty()) << lost.join(u'|').toStdString();
    } else {
        ASSERT_EQ(lost.size(), 1) << told.join(u'|').toStdString();
        EXPECT_EQ(lost.first().contains(QStringLiteral("另存为")), GetParam().toldKeptCopy) << lost.first().toStdString();
        if (GetParam().toldKeptCopy)
            EXPECT_TRUE(lost.first().contains(keptCopy)) << lost.first().toStdString();
    }

    // Marked once told: a later start tells nothing more.
    told.clear();
    corvex::Scoped<LaunchState> thirdLaunch;
    // The third launch runs only the static initial-data step; the mark written after telling
    // means nothing is said again.
    InitApplicationHelper::initialData();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, LostRemotes,
    ::testing::Values(
        LostRemotesCase{"LogCutAfterTheTables",
                        [](const QString& store, const QByteArray& killedStore, const QByteArray& killedLog, qint64 tablesMade) {
                            // The store as the kill left it, with the log cut just after the
                            // tables were made.
                            writeFile(store, killedStore);
                            writeFile(store + QStringLiteral("-wal"), killedLog.left(tablesMade));
                        },
                        true, false},
        LostRemotesCase{"StoreEmptiedAndLogCutAfterTheTables",
                        [](const QString& store, const QByteArray&, const QByteArray& killedLog, qint64 tablesMade) {
                            // An empty store file with the cut log: this is the only case expected
                            // to move a damaged file aside.
                            writeFile(store, QByteArray());
                            writeFile(store + QStringLiteral("-wal"), killedLog.left(tablesMade));
                        },
                        true, true},
        LostRemotesCase{"StoreGone", [](const QString&, const QByteArray&, const QByteArray&, qint64) {}, true, false},
        LostRemotesCase{"AnOlderVersionsStoreWithoutRemotes",
                        [](const QString& store, const QByteArray&, const QByteArray&, qint64) {
                            // A store made with every engine entity except StoreMark has no
                            // remotes and no mark; it is to be marked without telling the user.
                            QList<EntityDescriptionPtr> older = CXDBManager::engineEntities();
                            older.removeIf([](const EntityDescriptionPtr& entity) {
                                return entity->name() == StoreMark::entityDescription()->name();
                            });
                            // Adding the SQLite store through a coordinator with the reduced model
                            // writes the store file at that path.
                            PersistentStoreCoordinator coordinator(std::make_shared<ObjectModel>(older));
                            ASSERT_TRUE(coordinator.addSQLiteStore(store));
                        },
                        false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineSetupTest, OnlyTheStoreEditionUsesTheStoreKeyPair)
{
    Configuration& config = Configuration::instance();
    // With the store edition's bundle identifier only the key half is compared; the secret of that
    // pair is not checked.
    AppInfo::instance().setBundleIdentifier(config.string(Configuration::kStoreBundleIdentifier));
    EXPECT_EQ(InitApplicationHelper::engineKeyPair().first, config.string(Configuration::kEngineAppKey));
    // Any other bundle identifier gets the other key and secret, compared as a whole pair.
    AppInfo::instance().setBundleIdentifier(QStringLiteral("com.corvex.tv.partner"));
    EXPECT_EQ(InitApplicationHelper::engineKeyPair(),
              std::make_pair(config.string(Configuration::kOtherEngineAppKey),
                             config.string(Configuration::kOtherEngineAppSecret)));
}
