// The way from launch to the home drawer, the app-scheme answer of the attribution page, pushes
// and reminders, driven on the virtual clock against the stand-in server.
#include "shell/AccessoryVolume.h"
#include "shell/AppDelegate.h"
#include "shell/HandOver.h"
#include "shell/InitApplicationHelper.h"
#include "shell/PartnerAttribution.h"
#include "shell/PushHelper.h"
#include "shell/RecommendAdvsViewController.h"
#include "shell/RunSampleData.h"
#include "shell/ShellInstall.h"
#include "shell/WelcomeViewController.h"
#include "helpers/AppConfigure.h"
#include "helpers/LaunchState.h"
#include "helpers/Utils.h"
#include "kit/KitInstall.h"
#include "data/SessionManager.h"
#include "data/records/UserModel.h"
#include "account/AccountInstall.h"
#include "account/WebViewViewController.h"
#include "guide/GuideInstall.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/models/ProgrammeDetailRegistry.h"
#include "engine/AccessoryChooserFactory.h"
#include "engine/CXDBManager.h"
#include "engine/RDConnectionManager.h"
#include "engine/RemoteDevice.h"
#include "engine/StoreMark.h"
#include "engine/screens/CorvexSDKRegistry.h"
#include "engine/screens/SoundOutputDevices.h"
#include "panels/PanelsInstall.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/audio/OutputVolume.h"
#include "platform/core/Analytics.h"
#include "platform/core/LocalNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PushClient.h"
#include "platform/core/Scoped.h"
#include "platform/core/UrlHandBacks.h"
#include "platform/image/ImageCache.h"
#include "platform/image/QRCode.h"
#include "platform/net/SingleInstance.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/DesktopNotifier.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebPageProcess.h"
#include "platform/web/WebPageProcessFactory.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/CodeLibraryOperations.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "setup/SetupInstall.h"
#include "tests/account/AccountRegistrations.h"
#include "tests/support/RecordingAudioOutput.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestAudioRoute.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

namespace {

// The attribution page answers through the app's URL scheme: the engine must know it first.
const bool kSchemesRegistered = [] {
    corvex::test::addBeforeApplicationHook([] { WebEngine::registerAppSchemes({AppDelegate::kAppScheme}); });
    return true;
}();

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

QJsonObject push(const QJsonValue& type, const QString& contentId, const QString& message = QStringLiteral("新节目上线"))
{
    QJsonObject payload{{"aps", QJsonObject{{"alert", message}}}, {"content_id", contentId}};
    if (!type.isUndefined())
        payload.insert("push_type", type);
    return payload;
}

AlertView* alertTitled(const QString& title)
{
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->title() == title)
            return alert;
    }
    return nullptr;
}

} // namespace

class AppDelegateTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
        Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
        installAccount();
        // The stand-in answers the init with a server time of its own and fails the advert.
        answerInit(QStringLiteral("1002"));
        server.setOperation(QStringLiteral("home_pic"), [](const StandInRequest&) {
            return StandInResponse::json(QByteArrayLiteral("{\"error\":\"x\"}"), 500);
        });
        // An earlier run stored a user: a later launch restores it (auto-login) or logs it out,
        // which wipes the web data.
        SessionManager::sharedSession().setWebDataWiper([this] { ++logouts; });
        UserModel user;
        user.uid = 7;
        user.authId = QStringLiteral("u7");
        user.username = QStringLiteral("stored");
        Utils::storeArchiverData(user.encodeWithCoder(), QString::fromLatin1(SessionManager::kUserKey));
    }
    void TearDown() override
    {
        m_driver.reset();
        delegate.reset();
        processEvents();
        server.stop();
        AppTest::TearDown();
    }

    // A launch after an earlier one that saw this version's guide (and stored the default
    // remotes, whose mark is in the store: without it the remotes would be taken for lost).
    static void markLaunchedBefore()
    {
        markRunBefore();
        defaults().setObject(1, Utils::appVersion());
    }

    // The preferences and the store as an earlier run left them.
    static void markRunBefore()
    {
        defaults().setBool(true, AppConfigure::kHasLaunchedOnceKey);
        StoreMark::set(CXDBManager::context(), QString::fromLatin1(StoreMark::kDefaultRemotesSeeded));
        EXPECT_TRUE(CXDBManager::context().save());
    }

    // The stand-in's init answer, with the feedback id to tell one answer from another.
    void answerInit(const QString& feedbackId)
    {
        server.setOperation(QStringLiteral("init"), [feedbackId](const StandInRequest&) {
            const QJsonObject answer{{"sys_time", "2000-01-01 00:00:00"}, {"pid", feedbackId}};
            return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        });
    }

    // The launch sends the init at once: launch() waits until its answer was handled.
    void answerInitAtOnce() { m_awaitInit = true; }

    // A user restored from the earlier run's archive is in the session.
    [[nodiscard]] static bool sessionRestored() { return SessionManager::sharedSession().user().has_value(); }

    void launch(std::optional<QJsonObject> launchPush = std::nullopt)
    {
        delegate = std::make_unique<AppDelegate>();
        AppDelegate::LaunchOptions options;
        options.remoteNotification = std::move(launchPush);
        EXPECT_TRUE(delegate->didFinishLaunchingWithOptions(options));
        processEvents();
        if (m_awaitInit) {
            EXPECT_TRUE(waitUntil([this] { return delegate->appInitHelper().wasInitialRequestDone(); }));
        }
        m_driver = std::make_unique<corvex::test::ScreenDriver>(delegate->window());
    }

    // The requests of c the stand-in answered (not its credential challenges).
    [[nodiscard]] int answered(const QString& c) const
    {
        int count = 0;
        for (const auto& request : server.requestsFor(c))
            count += request.header("authorization").isEmpty() ? 0 : 1;
        return count;
    }

    // A first launch whose real attribution page names partner "p1", whose auth the stand-in
    // accepts: the auth and then the init go out from the page's answer alone (the virtual clock
    // stands still, so the init cannot come from its timer).
    void launchAndExpectThePartnersAuthFromThePage()
    {
        server.setAttributionPartner(QStringLiteral("p1"));
        server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
            return StandInResponse::json(R"({"status":1,"appid":"p1app"})");
        });
        launch();
        ASSERT_TRUE(delegate->attribution().isAwaiting());
        ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }, 30000));
        ASSERT_EQ(answered(QStringLiteral("auth")), 1);
        EXPECT_EQ(server.requestsFor(QStringLiteral("auth")).last().queryValue(QStringLiteral("authappid")),
                  QStringLiteral("p1"));
        EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p1app"));
        EXPECT_FALSE(delegate->attribution().isAwaiting());
    }

    // The first launch's attribution page comes once the window has shown its first picture,
    // which a real display under load may hand over well after launch() returned.
    [[nodiscard]] bool attributionPageMade() const
    {
        return waitUntil([this] { return delegate->attribution().page() != nullptr; }, 30000);
    }

    [[nodiscard]] bool homeShown() const { return delegate && delegate->wasHomeShown(); }
    corvex::test::ScreenDriver& driver() { return *m_driver; }

    // installAccount(), installShell() and the tests register into registries of the test's own.
    corvex::test::AccountRegistrations registrations;
    corvex::Scoped<SessionManager> freshSession; // nobody in memory, as at a launch
    corvex::Scoped<LaunchState> launchState;
    corvex::Scoped<CXDBManager> dbManager{nullptr};
    corvex::Scoped<WebViewBackendFactory> webFactory{WebViewTestBackend::factory()};
    // The attribution page is made in the app's process, on the test backend, unless a test
    // installs a helper of its own.
    corvex::Scoped<WebPageProcessFactory> pageProcesses{WebPageProcessFactory::none()};
    corvex::Scoped<LocalNotificationCenter> notifications{nullptr};
    corvex::Scoped<PushClient> pushClient;
    corvex::Scoped<UrlHandBacks> handBacks;
    corvex::Scoped<UrlOpener> opener{std::make_shared<UrlOpener>(UrlOpener::Mode::RecordOnly)};
    corvex::Scoped<OutputVolume> volume;
    corvex::Scoped<ImageCache> cache;
    corvex::Scoped<ProgressOverlay> overlay;
    // The status bar as a launch finds it, not in the style an earlier test's home left.
    corvex::Scoped<Application> application;
    StandInServer server;
    std::unique_ptr<AppDelegate> delegate;
    int logouts = 0;
    bool m_awaitInit = false;

private:
    std::unique_ptr<corvex::test::ScreenDriver> m_driver;
};

TEST_F(AppDelegateTest, FirstLaunchWritesTheDefaultsAndShowsTheGuideWithoutTouchingTheSession)
{
    launch();
    // Marked only once the default remotes are seeded, when the home is entered.
    EXPECT_FALSE(defaults().boolForKey(AppDelegate::kHasLaunchedOnceKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kAutoLoginKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kVibrateKey));
    EXPECT_FALSE(defaults().boolForKey(AppDelegate::kOnlyOneVibrateKey));
    EXPECT_TRUE(defaults().objectForKey(AppDelegate::kOnlyOneVibrateKey).isValid());
    EXPECT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(sessionRestored());
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(Utils::fetchArchiverDataForKey(QString::fromLatin1(SessionManager::kUserKey)).isValid());
    // The first launch asks the maker's site who brought this installation.
    ASSERT_TRUE(attributionPageMade());
    EXPECT_TRUE(delegate->attribution().isAwaiting());
}

// The attribution page needs the web engine, whose start takes seconds: a first run's window
// shows its first picture without waiting for it, and the page comes right after.
TEST_F(AppDelegateTest, TheAttributionPageIsMadeAfterTheWindowsFirstPicture)
{
    int made = 0;
    corvex::Scoped<WebViewBackendFactory> counting(std::make_shared<WebViewBackendFactory>([&made]() -> WebViewBackend* {
        ++made;
        return new WebViewTestBackend();
    }));
    delegate = std::make_unique<AppDelegate>();
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    EXPECT_EQ(made, 0) << "a web page was made before the window was drawn";
    EXPECT_EQ(delegate->attribution().page(), nullptr);
    // The answer is taken from the launch on, page or not.
    EXPECT_TRUE(delegate->attribution().isAwaiting());

    bool pageBeforePaint = false;
    AfterFirstPaint::run(delegate->window(), [&] { pageBeforePaint = delegate->attribution().page() != nullptr; });
    ASSERT_TRUE(waitUntil([&] { return delegate->attribution().page() != nullptr; }));
    EXPECT_FALSE(pageBeforePaint);
    EXPECT_EQ(made, 1);
    auto* engine = qobject_cast<WebViewTestBackend*>(delegate->attribution().page()->backend());
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->loads().size(), 1);
    EXPECT_TRUE(engine->loads().last().url.toString().contains(QStringLiteral("/iosauth.html?t=")));
    advance(2.0);
    EXPECT_EQ(made, 1) << "the page was made twice";
}

// The first run's guide shows before the start's bookkeeping (the analytics' launch event, the
// alerts' look): that comes right after the first picture, and is not lost.
TEST_F(AppDelegateTest, AFirstRunCountsItsLaunchRightAfterTheGuidesFirstPicture)
{
    const QString launched = QStringLiteral("event\tApplication_launched\t开启应用");
    delegate = std::make_unique<AppDelegate>();
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    ASSERT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(Analytics::instance().started()) << "before the first picture";

    bool countedBeforePaint = true;
    AfterFirstPaint::run(delegate->window(), [&] { countedBeforePaint = Analytics::instance().recorded().contains(launched); });
    ASSERT_TRUE(waitUntil([&] { return Analytics::instance().recorded().contains(launched); }));
    EXPECT_FALSE(countedBeforePaint);
    EXPECT_EQ(Analytics::instance().recorded().count(launched), 1);
}

// A window that is never drawn (started hidden on a desktop) does not lose the attribution.
TEST_F(AppDelegateTest, TheAttributionPageComesWithoutAPaintAfterItsDelay)
{
    delegate = std::make_unique<AppDelegate>();
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    delegate->window()->hide();
    processEvents();
    EXPECT_EQ(delegate->attribution().page(), nullptr);
    advance(PartnerAttribution::kPageDelay);
    ASSERT_NE(delegate->attribution().page(), nullptr);
    EXPECT_TRUE(delegate->attribution().isAwaiting());
}

TEST_F(AppDelegateTest, LaterLaunchWithAFailedAdvertShowsTheHomeThreeSecondsAfterTheInitAnswer)
{
    markLaunchedBefore();
    defaults().setBool(false, AppDelegate::kAutoLoginKey);
    answerInitAtOnce();
    launch();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(sessionRestored());
    EXPECT_FALSE(delegate->isShowingGuideView());
    EXPECT_EQ(answered(QStringLiteral("init")), 1);
    advance(2.9);
    EXPECT_FALSE(homeShown());
    advance(0.1);
    ASSERT_TRUE(homeShown());
    ViewController* home = delegate->window()->rootViewController();
    EXPECT_NE(delegate->currentCenterViewController(), nullptr);
    // The splash is gone from the window and holds no screen-sized picture for the rest of the run.
    RecommendAdvsViewController* splash = delegate->adViewController();
    EXPECT_TRUE(static_cast<ImageView*>(splash->view())->image().isNull());
    EXPECT_TRUE(splash->advImageView()->image().isNull());

    // A late second init answer builds no second home.
    answerInit(QStringLiteral("1003"));
    delegate->requestInit();
    ASSERT_TRUE(waitUntil([] {
        return UserDefaults::standardUserDefaults().objectForKey(InitApplicationHelper::kFeedbackIdKey).toString() == "1003";
    }));
    advance(3.5);
    EXPECT_EQ(delegate->window()->rootViewController(), home);
    EXPECT_EQ(answered(QStringLiteral("init")), 2);
}

TEST_F(AppDelegateTest, LaunchFromAPushOnANewVersionShowsNoGuideAndLeavesTheVersionUnmarked)
{
    markRunBefore();
    defaults().setBool(true, AppDelegate::kAutoLoginKey);
    answerInitAtOnce();
    launch(push(9, QStringLiteral("42abc")));
    EXPECT_TRUE(sessionRestored());
    EXPECT_EQ(logouts, 0);
    EXPECT_FALSE(delegate->isShowingGuideView());
    EXPECT_FALSE(defaults().boolForKey(Utils::appVersion()));
    // A programme push opens its detail on the home: the start-up goes there at once.
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
}

TEST_F(AppDelegateTest, ThePushPageOverTheSplashLeadsHomeWhenLeft)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(push(3, server.baseUrl() + QStringLiteral("/web/demo.html")));
    EXPECT_TRUE(delegate->hasAPN());
    advance(5.0);
    EXPECT_FALSE(homeShown()) << "a push being handled holds the way home";
    auto* splash = qobject_cast<NavigationController*>(delegate->window()->rootViewController());
    ASSERT_NE(splash, nullptr);
    auto* page = qobject_cast<WebViewViewController*>(splash->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
    processEvents();
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
}

struct WidthCase {
    const char* name;
    double width;
    double leftSize;
};

class DrawerWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DrawerWidth, LeftSizeFollowsTheScreenWidth)
{
    EXPECT_DOUBLE_EQ(AppDelegate::leftSizeForScreenWidth(GetParam().width), GetParam().leftSize);
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawerWidth,
                         ::testing::Values(WidthCase{"Narrow320", 320, 90}, WidthCase{"Middle375", 375, 100},
                                           WidthCase{"Wide414", 414, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, VolumeAroundTheAccessory)
{
    delegate = std::make_unique<AppDelegate>();
    (void)delegate->appInitHelper(); // starts the analytics
    defaults().removeObjectForKey(AccessoryVolume::kOldVolumeKey);
    delegate->applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.25f);

    OutputVolume::instance().setVolume(0.6f);
    delegate->applicationWillEnterForeground();
    OutputVolume::instance().setVolume(1.0f);
    delegate->applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.6f);

    EXPECT_EQ(AccessoryVolume::forRemoteType(2), 0.875f);
    EXPECT_EQ(AccessoryVolume::forRemoteType(1), 1.0f);
    EXPECT_EQ(AccessoryVolume::forRemoteType(0), std::nullopt);
    // Without a connected accessory, becoming active leaves the volume alone.
    delegate->applicationDidBecomeActive();
    EXPECT_FLOAT_EQ(OutputVolume::instance().volume(), 0.6f);
    const QStringList events = Analytics::instance().recorded();
    EXPECT_TRUE(events.contains(QStringLiteral("end\tApplication_launched\t应用进入后台")));
}

// The first launch's attribution: the page answers through the app's scheme.
class AttributionTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        launch();
        ASSERT_TRUE(delegate->attribution().isAwaiting());
        ASSERT_TRUE(attributionPageMade());
    }
};

TEST_F(AttributionTest, UndefinedPartnerSendsTheInitWithoutAuth)
{
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=undefined"))));
    // The init the stand-in answered, not only its challenge: the count below reads it.
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("init")) == 1; }));
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    // A second answer, or one after the init, is ignored.
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    advance(6.0);
    processEvents(100);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    EXPECT_EQ(answered(QStringLiteral("init")), 1);
}

TEST_F(AttributionTest, PartnerAnswerStoresTheAppIdOfStatusOne)
{
    server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"status":1,"appid":"p1app"})");
    });
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    const auto auths = server.requestsFor(QStringLiteral("auth"));
    ASSERT_FALSE(auths.isEmpty());
    EXPECT_EQ(auths.last().queryValue(QStringLiteral("authcode")), QStringLiteral("(null)"));
    EXPECT_EQ(auths.last().queryValue(QStringLiteral("authappid")), QStringLiteral("p1"));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p1app"));
}

TEST_F(AttributionTest, OtherStatusKeepsTheEditionsAppId)
{
    const QString edition = AppConfigure::appid();
    server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"status":0,"appid":"p1app"})");
    });
    delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1")));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    EXPECT_EQ(AppConfigure::appid(), edition);
}

TEST_F(AttributionTest, WithAPartnerIdStoredTheAnswerSendsTheInitWithoutAuth)
{
    AppConfigure::saveAppId(QStringLiteral("p0app"));
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    // The launch goes on at once, as the timer would have made it.
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("init")) == 1; }));
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p0app"));
    advance(6.0);
    processEvents(100);
    EXPECT_EQ(answered(QStringLiteral("init")), 1);
}

TEST_F(AttributionTest, WithoutAnAnswerTheInitGoesOutAfterFiveSecondsAndLaterUrlsAreIgnored)
{
    advance(4.9);
    processEvents(50);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
    advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1")));
    processEvents(100);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
}

TEST_F(AttributionTest, TheHiddenPageAnswerReachesTheUrlEntry)
{
    auto* engine = qobject_cast<WebViewTestBackend*>(delegate->attribution().page()->backend());
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->loads().last().url.toString().contains(QStringLiteral("/iosauth.html?t=")));
    const QPointer<WebViewTestBackend> alive(engine);
    // The answer comes while the page's own load is still under way: the page goes at once.
    engine->simulateNavigation(WebNavigationAction{QUrl(QStringLiteral("zappomaticus:?x=undefined"))});
    EXPECT_EQ(delegate->attribution().page(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    EXPECT_FALSE(delegate->attribution().isAwaiting());
    processEvents();
    EXPECT_TRUE(alive.isNull()) << "the answered page's engine is still alive";
}

TEST_F(AttributionTest, APageThatLoadsWithoutAnsweringIsDroppedToo)
{
    auto* engine = qobject_cast<WebViewTestBackend*>(delegate->attribution().page()->backend());
    ASSERT_NE(engine, nullptr);
    const QPointer<WebViewTestBackend> alive(engine);
    engine->finishLoad();
    processEvents();
    EXPECT_EQ(delegate->attribution().page(), nullptr);
    EXPECT_TRUE(alive.isNull());
    // The init still waits for the page's time to be up.
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
}

// On the real web engine the stand-in's page answers through the app's URL scheme while it loads
// (Chromium starts: seconds, so one test).
TEST_F(AppDelegateTest, TheAttributionPageOnTheWebEngineSendsThePartnerAuthAndTheInitBeforeTheTimer)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    ASSERT_TRUE(kSchemesRegistered);
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    ASSERT_NO_FATAL_FAILURE(launchAndExpectThePartnersAuthFromThePage());
    EXPECT_TRUE(waitUntil([&] { return delegate->attribution().page() == nullptr; }, 10000));
}

// The same page in the helper process, on the real engine, against the stand-in over HTTP: the
// answer reaches the app through the child's output, and the engine never comes into the app.
TEST_F(AppDelegateTest, TheAttributionPageInTheHelperProcessSendsThePartnerAuthWithoutTheEngineInTheApp)
{
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/../")
        + QString::fromLatin1(WebPageProcess::kHelperName);
    if (!QFileInfo(helper).isExecutable())
        GTEST_SKIP() << "built without QtWebEngine";
    corvex::Scoped<WebPageProcessFactory> helperProcess(WebPageProcessFactory::forProgram(helper));
    const bool engineLoadedBefore = WebEngine::isLoaded();
    ASSERT_NO_FATAL_FAILURE(launchAndExpectThePartnersAuthFromThePage());
    EXPECT_EQ(delegate->attribution().page(), nullptr) << "the page was made in the app's process";
    if (!engineLoadedBefore) {
        EXPECT_FALSE(WebEngine::isLoaded()) << "the web engine came into the app's process";
    }
    // Let go after its answer, the helper ends.
    EXPECT_TRUE(waitUntil([&] { return delegate->attribution().process() == nullptr; }, 10000));
}

// Children standing where the helper would: what the app takes from one, and that the launch
// goes on whatever it writes or however it ends.
struct HelperCase {
    const char* name;
    // Run with sh; null: a helper that is not there.
    const char* script;
    // The partner whose auth the app sends; null: none, the init waits for the timer.
    const char* partner;
};

class AttributionHelper : public AppDelegateTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(AttributionHelper, OnlyTheAppsAnswerIsTakenAndTheLaunchGoesOn)
{
    const HelperCase& c = GetParam();
    const QString script = QString::fromLatin1(c.script ? c.script : "");
    const QString program = c.script ? QStringLiteral("/bin/sh") : QStringLiteral("/nonexistent/corvex-webpage");
    const QStringList leading = c.script ? QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} : QStringList();
    corvex::Scoped<WebPageProcessFactory> helper(
        std::make_shared<WebPageProcessFactory>([program, leading] { return new WebPageProcess(program, leading); }));
    server.setOperation(QStringLiteral("auth"),
                        [](const StandInRequest&) { return StandInResponse::json(R"({"status":1,"appid":"p1app"})"); });
    launch();
    advance(PartnerAttribution::kPageDelay);
    ASSERT_TRUE(waitUntil([&] { return delegate->attribution().process() == nullptr; }, 10000)) << "the child never ended";
    EXPECT_EQ(delegate->attribution().page(), nullptr) << "the page was made in the app's process";
    if (c.partner) {
        ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
        ASSERT_EQ(answered(QStringLiteral("auth")), 1);
        EXPECT_EQ(server.requestsFor(QStringLiteral("auth")).last().queryValue(QStringLiteral("authappid")),
                  QString::fromLatin1(c.partner));
        return;
    }
    processEvents(100);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
    EXPECT_TRUE(delegate->attribution().isAwaiting());
    advance(PartnerAttribution::kAnswerWait);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Children, AttributionHelper,
    ::testing::Values(
        // The first answer counts; a second is one after the attribution.
        HelperCase{"Answers", "echo 'answer zappomaticus:?x=p1'; echo 'answer zappomaticus:?x=p2'; cat >/dev/null", "p1"},
        HelperCase{"WritesGarbage", "echo 'zappomaticus:?x=p1'; echo 'answer'; head -c 30000 /dev/zero; echo; echo finished",
                   nullptr},
        HelperCase{"AnswersWithAnotherScheme", "echo 'answer http://127.0.0.1/?x=p1'; echo 'answer tencent1:?x=p1'; "
                                              "echo 'answer wb123:?x=p1'; echo finished", nullptr},
        HelperCase{"Dies", "kill -9 $$", nullptr},
        HelperCase{"IsMissing", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, OtherUrlsGoToTheQQOrTheSharingClient)
{
    delegate = std::make_unique<AppDelegate>();
    EXPECT_TRUE(delegate->openURL(QUrl(QStringLiteral("tencent123://x"))));
    EXPECT_TRUE(delegate->openURL(QUrl(QStringLiteral("wx5b18e2d6c0f49a7e://oauth?code=1"))));
    EXPECT_EQ(UrlHandBacks::instance().takeQQUrls(), QList<QUrl>{QUrl(QStringLiteral("tencent123://x"))});
    EXPECT_EQ(UrlHandBacks::instance().takeSharingUrls().size(), 1);
    // Outside the first launch's attribution an app-scheme URL does nothing.
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    processEvents(100);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    EXPECT_TRUE(server.requestsFor(QStringLiteral("init")).isEmpty());
}

// Pushes that reach the running app, after it reached the home.
class RunningPushTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
        advance(3.0);
        ASSERT_TRUE(homeShown());
    }

    [[nodiscard]] WebViewViewController* presentedPage() const
    {
        ViewController* presented = delegate->rootViewController()->presentedViewController();
        auto* navigation = qobject_cast<NavigationController*>(presented);
        return navigation ? qobject_cast<WebViewViewController*>(navigation->topViewController()) : nullptr;
    }
};

struct PushCase {
    const char* name;
    QJsonValue type;
    const char* contentId;
    bool hasGo;
    bool opensOnCancel;
    bool opensOnGo;
};

class PushRouting : public RunningPushTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushRouting, AlertButtonsAndPages)
{
    const PushCase& c = GetParam();
    const QString target = QString::fromLatin1(c.contentId).isEmpty() ? QString() : server.baseUrl() + QString::fromLatin1(c.contentId);
    for (const bool go : {false, true}) {
        if (go && !c.hasGo)
            continue;
        delegate->didReceiveRemoteNotification(push(c.type, target));
        processEvents();
        AlertView* alert = alertTitled(QStringLiteral("最新消息"));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message(), QStringLiteral("新节目上线"));
        EXPECT_EQ(alert->numberOfButtons(), c.hasGo ? 2 : 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
        ASSERT_TRUE(driver().tapText(go ? QStringLiteral("去看看") : QStringLiteral("确定")));
        processEvents();
        const bool opens = go ? c.opensOnGo : c.opensOnCancel;
        WebViewViewController* page = presentedPage();
        EXPECT_EQ(page != nullptr, opens) << (go ? "go" : "cancel");
        if (page) {
            EXPECT_EQ(page->urlString(), target);
            advance(1.0); // the page slides in before its back item can be reached
            ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
            processEvents();
            advance(1.0);
        }
        EXPECT_FALSE(delegate->hasAPN());
    }
    EXPECT_EQ(PushClient::instance().reported().size(), c.hasGo ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PushRouting,
    ::testing::Values(PushCase{"Message8", 8, "/web/demo.html", true, false, true},
                      PushCase{"Message8AsText", QJsonValue("8"), "/web/demo.html", true, false, true},
                      PushCase{"Interaction3", 3, "/web/demo.html", true, true, true},
                      PushCase{"Other5", 5, "/web/demo.html", false, false, false},
                      PushCase{"NoType", QJsonValue(QJsonValue::Undefined), "/web/demo.html", false, false, false},
                      PushCase{"Message8WithoutId", 8, "", false, false, false},
                      // A programme push names its programme by number: an address names none.
                      PushCase{"Programme9WithoutNumber", 9, "/web/demo.html", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunningPushTest, EachOpenAlertOpensItsOwnPush)
{
    const QString first = server.baseUrl() + QStringLiteral("/web/demo.html");
    const QString second = server.baseUrl() + QStringLiteral("/web/whoami.html");
    delegate->didReceiveRemoteNotification(push(8, first, QStringLiteral("第一条")));
    delegate->didReceiveRemoteNotification(push(8, second, QStringLiteral("第二条")));
    processEvents();
    AlertView* firstAlert = alertTitled(QStringLiteral("最新消息"));
    ASSERT_NE(firstAlert, nullptr);
    ASSERT_EQ(firstAlert->message(), QStringLiteral("第一条"));
    // The second alert lies on top: closing it uncovers the first, whose button opens its page.
    AlertView* secondAlert = AlertView::visibleAlerts().last();
    ASSERT_NE(secondAlert, firstAlert);
    ASSERT_TRUE(driver().tapAlertButton(secondAlert, 0));
    ASSERT_TRUE(driver().tapAlertButton(firstAlert, 1));
    processEvents();
    ASSERT_NE(presentedPage(), nullptr);
    EXPECT_EQ(presentedPage()->urlString(), first);
}

TEST_F(RunningPushTest, ReminderShowsItsTextAndIsRemoved)
{
    ScheduledNotification reminder;
    reminder.identifier = QStringLiteral("r1");
    reminder.fireDate = Scheduler::instance().currentDateTime().addSecs(60);
    reminder.userInfo = {{QStringLiteral("alert_text"), QStringLiteral("《新闻联播》就要开始了")}};
    LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
        delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
    });
    LocalNotificationCenter::instance().schedule(reminder);
    advance(60.0);
    AlertView* alert = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("《新闻联播》就要开始了"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("我知道了"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_TRUE(LocalNotificationCenter::instance().scheduled().isEmpty());
    EXPECT_TRUE(LocalNotificationCenter::instance().delivered().isEmpty());

    // Without a text the alert shows no message.
    driver().tapText(QStringLiteral("我知道了"));
    delegate->didReceiveLocalNotification(QStringLiteral("r2"), {});
    alert = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->message().isEmpty());
}

// The guide on the home, as the app has it: what a programme push opens. The push fixtures take
// it in beside their own level.
class ProgrammeDetailOnHome {
protected:
    // Before the launch: the home and the guide's detail come from these.
    static void installHome()
    {
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installGuide();
    }

    // The programme detail on top of the app's home, if any.
    [[nodiscard]] static DetailTabBarViewController* openedDetail(AppDelegate& delegate)
    {
        NavigationController* home = delegate.currentCenterViewController();
        auto* drawer = home ? qobject_cast<SideDrawerController*>(home->topViewController()) : nullptr;
        return drawer ? qobject_cast<DetailTabBarViewController*>(drawer->centerViewController()) : nullptr;
    }

    // The detail's answer is shown (no loading over it) and the programme's poster has come (it
    // loads after the answer): the page as a user sees it once it has loaded.
    [[nodiscard]] static bool detailLoaded(AppDelegate& delegate)
    {
        corvex::test::processEvents(10);
        const corvex::test::ScreenDriver driver(delegate.window());
        // Shown first, the poster gets its picture and its room on the page once it has loaded.
        auto* poster = qobject_cast<Button*>(driver.findByName(QStringLiteral("imgvPoster")));
        View* area = driver.findByName(QStringLiteral("posterView"));
        return !ProgressOverlay::shared().blocksTouches() && poster && !poster->isHidden() && !poster->currentImage().isNull()
               && area && area->frame().height() > 0;
    }

    corvex::Scoped<ProgrammeDetailRegistry> programmeDetail;
    corvex::Scoped<DetailPageRegistry> detailPages;
};

// A programme push with the guide installed, as the app runs: "去看看" opens the detail of the
// programme the push names, on the home.
class ProgrammePushTest : public RunningPushTest, protected ProgrammeDetailOnHome {
protected:
    void SetUp() override
    {
        installHome();
        RunningPushTest::SetUp();
    }

    [[nodiscard]] DetailTabBarViewController* openedDetail() const { return ProgrammeDetailOnHome::openedDetail(*delegate); }
};

TEST_F(ProgrammePushTest, GoOpensTheDetailOfTheNamedProgramme)
{
    delegate->didReceiveRemoteNotification(push(9, QStringLiteral("101"), QStringLiteral("你关注的节目《新闻联播》开始了")));
    processEvents();
    ASSERT_NE(alertTitled(QStringLiteral("最新消息")), nullptr);
    ASSERT_TRUE(driver().tapText(QStringLiteral("去看看")));
    ASSERT_TRUE(waitUntil([&] { return openedDetail() != nullptr; }));
    DetailTabBarViewController* detail = openedDetail();
    ASSERT_TRUE(waitUntil([&] {
        processEvents(10);
        return !server.requestsFor(QStringLiteral("pgm_details")).isEmpty() && detail->buttomToolView();
    }));
    advance(1.0);
    const StandInRequest asked = server.requestsFor(QStringLiteral("pgm_details")).last();
    EXPECT_EQ(asked.queryValue(QStringLiteral("rid")), QStringLiteral("101"));
    EXPECT_NE(driver().findByText(QStringLiteral("新闻联播")), nullptr) << "the programme's page shows";
    EXPECT_FALSE(delegate->hasAPN());
    ASSERT_TRUE(waitUntil([&] { return detailLoaded(*delegate); })) << "the detail never finished loading";
    corvex::test::grabPng(delegate->window(), QStringLiteral("ProgrammePushDetail"));
}

// The app started by a touch on a programme push: nothing asks first, the home comes at once and
// the window shows the detail of the programme the push names.
class ProgrammeLaunchPushTest : public AppDelegateTest, protected ProgrammeDetailOnHome {
protected:
    void SetUp() override
    {
        installHome();
        AppDelegateTest::SetUp();
    }
};

TEST_F(ProgrammeLaunchPushTest, StartsOnTheDetailOfTheNamedProgramme)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(push(9, QStringLiteral("101"), QStringLiteral("你关注的节目《新闻联播》开始了")));
    EXPECT_EQ(alertTitled(QStringLiteral("最新消息")), nullptr) << "a push the app starts from is not asked about";
    ASSERT_TRUE(homeShown()) << "the splash's wait is skipped";
    ASSERT_TRUE(waitUntil([&] { return openedDetail(*delegate) != nullptr; })) << "the home shows without the detail";
    DetailTabBarViewController* detail = openedDetail(*delegate);
    ASSERT_TRUE(waitUntil([&] {
        processEvents(10);
        return !server.requestsFor(QStringLiteral("pgm_details")).isEmpty() && detail->buttomToolView();
    }));
    advance(1.0);
    EXPECT_EQ(server.requestsFor(QStringLiteral("pgm_details")).last().queryValue(QStringLiteral("rid")), QStringLiteral("101"));
    // What the window shows: the programme's page with the detail's bar, nothing over it.
    EXPECT_NE(driver().findByText(QStringLiteral("新闻联播")), nullptr) << "the programme's page shows";
    EXPECT_NE(driver().findByText(QStringLiteral("详情")), nullptr) << "the detail's bar shows";
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(delegate->hasAPN());
    ASSERT_TRUE(waitUntil([&] { return detailLoaded(*delegate); })) << "the detail never finished loading";
    corvex::test::grabPng(delegate->window(), QStringLiteral("ProgrammeLaunchPushDetail"));
}

// Bad payloads before the home: no page, and the way home is not held up.
class BadLaunchPush : public AppDelegateTest, public ::testing::WithParamInterface<QJsonObject> {};

TEST_P(BadLaunchPush, OpensNoPageAndLetsTheHomeAppear)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch(GetParam());
    EXPECT_FALSE(delegate->hasAPN());
    EXPECT_TRUE(homeShown());
    EXPECT_EQ(delegate->rootViewController()->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Payloads, BadLaunchPush,
                         ::testing::Values(QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"content_id", "http://a"}},
                                           QJsonObject{{"push_type", 8}, {"content_id", "http://a"}},
                                           QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 8}, {"content_id", ""}},
                                           QJsonObject{{"aps", QJsonObject{{"alert", "x"}}}, {"push_type", 3}, {"content_id", ""}}));

TEST(PushModelTest, ReadsTypeAndProgrammeId)
{
    const PushModel text(QJsonObject{{"push_type", "8"}, {"content_id", "42abc"}});
    EXPECT_EQ(text.type(), 8u);
    EXPECT_EQ(text.programId(), 42);
    const PushModel none(QJsonObject{{"content_id", "abc"}});
    EXPECT_EQ(none.type(), 0u);
    EXPECT_EQ(none.programId(), 0);
    EXPECT_TRUE(none.message().isEmpty());
}

TEST(PushModelTest, NumbersPastTheirRangeStayAtItsEnd)
{
    const PushModel huge(QJsonObject{{"push_type", 1e300}, {"content_id", 1e300}});
    EXPECT_EQ(huge.type(), std::numeric_limits<unsigned>::max());
    EXPECT_EQ(huge.content_id(), QString::number(std::numeric_limits<qint64>::max()));
    const PushModel below(QJsonObject{{"push_type", -1e300}, {"content_id", -1e300}});
    EXPECT_EQ(below.type(), 0u);
    EXPECT_EQ(below.content_id(), QString::number(std::numeric_limits<qint64>::min()));
}

namespace {

// A reminder of the reservations: its whole text is in the user info, the body is the banner's.
ScheduledNotification reminder(const QString& identifier, const QDateTime& due, const QString& text)
{
    return {identifier, due, text, {{QStringLiteral("alert_text"), text}}};
}

// What a reminder that came due `seconds` after `setUp` says when it is shown hours late: when its
// programme (five minutes after the reminder) started, in Beijing time.
QString missedText(const QString& names, const QDateTime& setUp, int seconds)
{
    const QDateTime start = setUp.addSecs(seconds + 300).toTimeZone(QTimeZone("Asia/Shanghai"));
    return QStringLiteral("%1已于 %2 开播").arg(names, start.toString(QStringLiteral("HH:mm")));
}

// The reminders the file keeps as missed, as the next start would read them.
QStringList keptMissed()
{
    QStringList identifiers;
    for (const ScheduledNotification& n : LocalNotificationCenter().missed())
        identifiers << n.identifier;
    return identifiers;
}

} // namespace

class MissedReminderTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        const QDateTime now = Scheduler::instance().currentDateTime();
        setUpAt = now;
        {
            // The run before: one reminder for tomorrow, two that come due while the app is closed.
            LocalNotificationCenter before;
            before.schedule(reminder(QStringLiteral("tomorrow"), now.addDays(1), QStringLiteral("明天的节目")));
            before.schedule(reminder(QStringLiteral("soon"), now.addSecs(30), kSoonText));
            before.schedule(reminder(QStringLiteral("later"), now.addSecs(45), QStringLiteral("《焦点访谈》马上开始")));
            before.setBadgeNumber(3);
        }
        advance(60.0);
    }

    // The next start, wired as the entry point wires it: due reminders show on a banner (no
    // notification service here) and reach the app.
    void start()
    {
        LocalNotificationCenter::instance().setPresenter([this](const ScheduledNotification& due) { notifier.present(due); });
        LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
            if (delegate)
                delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
        });
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
    }

    const QString kSoonText = QStringLiteral("《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!");
    QDateTime setUpAt;
    corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    DesktopNotifier notifier{QStringLiteral("CorVexTV"), DesktopNotifier::Route::BannerOnly};
};

TEST_F(MissedReminderTest, TheHomeShowsEachInAnAlertThatSaysWhenItsProgrammeStartedOnce)
{
    start();
    ASSERT_FALSE(homeShown());
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "nothing over the splash";
    EXPECT_EQ(keptMissed(), (QStringList{QStringLiteral("soon"), QStringLiteral("later")})) << "kept until shown";

    advance(3.0);
    ASSERT_TRUE(homeShown());
    advance(1.0); // a moment after the home, once nothing else asks for an answer
    QList<AlertView*> alerts;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->title() == QStringLiteral("提醒"))
            alerts << alert;
    }
    ASSERT_EQ(alerts.size(), 2);
    // The one that came due last lies on top; neither says its programme starts soon.
    const QString soon = missedText(QStringLiteral("《CCTV-1 综合:新闻联播》"), setUpAt, 30);
    EXPECT_EQ(alerts.first()->message(), soon);
    EXPECT_EQ(alerts.last()->message(), missedText(QStringLiteral("《焦点访谈》"), setUpAt, 45));
    EXPECT_TRUE(keptMissed().isEmpty());
    corvex::test::grabPng(delegate->window(), QStringLiteral("AppDelegate-missed-reminder"));

    ASSERT_TRUE(driver().tapAlertButton(alerts.last(), 0));
    ASSERT_TRUE(driver().findByText(soon));
    ASSERT_TRUE(driver().tapText(QStringLiteral("我知道了")));
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr);

    const auto scheduled = LocalNotificationCenter::instance().scheduled();
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled.first().identifier, QStringLiteral("tomorrow"));
    EXPECT_EQ(LocalNotificationCenter::instance().badgeNumber(), 0);
    EXPECT_TRUE(LocalNotificationCenter::instance().delivered().isEmpty());
}

// The app is closed on the splash: the reminders were never seen, and the start after shows them.
TEST_F(MissedReminderTest, ClosedBeforeTheHomeTheyWaitForTheNextStart)
{
    start();
    ASSERT_FALSE(homeShown());
    delegate.reset();
    processEvents();
    EXPECT_EQ(keptMissed(), (QStringList{QStringLiteral("soon"), QStringLiteral("later")}));

    corvex::Scoped<LocalNotificationCenter> again(nullptr);
    start();
    advance(3.0);
    ASSERT_TRUE(homeShown());
    advance(1.0);
    EXPECT_NE(alertTitled(QStringLiteral("提醒")), nullptr);
    EXPECT_TRUE(keptMissed().isEmpty());
}

TEST_F(AppDelegateTest, TheDelegateGoingDuringTheCrossFadeToTheHomeLeavesNothingToRunLater)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    advance(3.0);
    ASSERT_TRUE(homeShown());
    // The 0.3 s cross-fade from the splash is still under way.
    delegate.reset();
    advance(0.5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEvents();
    SUCCEED();
}

TEST_F(AppDelegateTest, AStoreProblemIsToldOnceTheWindowShows)
{
    delegate = std::make_unique<AppDelegate>();
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(CXDBManager::kStoreProblemNotification),
                                                             QStringLiteral("遥控器数据已损坏，已重新建立"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("遥控器数据已损坏，已重新建立"));
    // The app's stack and the engine's open one file: the second to find the same problem tells nothing new.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(CXDBManager::kStoreProblemNotification),
                                                             QStringLiteral("遥控器数据已损坏，已重新建立"));
    processEvents();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
}

TEST_F(AppDelegateTest, ADamagedPreferencesFileIsToldOnceTheWindowShows)
{
    const QString path = dataRoot() + QStringLiteral("/damaged.defaults");
    {
        UserDefaults written(path);
        written.setBool(true, QString::fromLatin1(AppConfigure::kHasLaunchedOnceKey));
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    const corvex::Scoped<UserDefaults> damaged(std::make_shared<UserDefaults>(path));
    delegate = std::make_unique<AppDelegate>();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("设置文件已损坏，已另存备份：登录和设置已恢复为默认。"));
}

TEST_F(AppDelegateTest, AFullDiskIsToldOnceForTheStoreAndOnceForTheSettingsNotAsReadOnly)
{
    const corvex::Scoped<CXDBManager> engineStore{nullptr};
    (void)CXDBManager::sharedDBManager(); // the engine's store stack, which speaks for the shared file
    delegate = std::make_unique<AppDelegate>();
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (int save = 0; save < 3; ++save) {
        center.postNotificationName(QLatin1String(PersistentStoreCoordinator::kDiskFullNotification), QStringLiteral("store"));
        center.postNotificationName(QString::fromLatin1(UserDefaults::kDiskFullNotification), QStringLiteral("prefs"));
    }
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts())
        told << alert->message();
    EXPECT_EQ(told, (QStringList{QStringLiteral("存储空间已满：刚才的更改未能保存，请清理空间后再试。"),
                                 QStringLiteral("存储空间已满：设置未能保存，请清理空间后再试。")}));
}

// A later start given a QR code to read (--qr-text, --qr-picture) or an import link hands it to
// the running app, which reads it as the first start would: the scanner opens on the home and
// imports the remotes; an import link is imported. Two instances of the app's data folder, as two
// starts have them: the running one listens as the app does, the later one claims the folder.
struct ScanHandOverCase {
    const char* name;
    enum class Give { Text, Picture, Link } give;
};

class ScanHandOverTest : public AppDelegateTest, public ::testing::WithParamInterface<ScanHandOverCase> {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        CodeLibraryOperations::install(server);
        installKit();
        installAccount();
        installPanels();
        installSetup();
        installShell();
        markLaunchedBefore();
        answerInitAtOnce();
        launch();
        advance(3.0);
        ASSERT_TRUE(waitUntil([&] { return homeShown(); }));
        advance(1.0);
        running = std::make_unique<SingleInstance>(dataRoot());
        ASSERT_EQ(running->claim("{}", std::chrono::milliseconds(0)), SingleInstance::Claim::Running) << running->problem().toStdString();
        ASSERT_TRUE(running->listen([this](const QByteArray& received) { HandOver::deliver(received, *delegate); }));
    }

    // A later start claims the folder (on a thread of its own: this one runs the running app).
    SingleInstance::Claim handOver(const HandOver::Content& content)
    {
        SingleInstance later(dataRoot());
        std::atomic<bool> done{false};
        SingleInstance::Claim claim = SingleInstance::Claim::Failed;
        std::thread thread([&] {
            claim = later.claim(HandOver::message(content), std::chrono::seconds(10));
            done = true;
        });
        waitUntil([&] { return done.load(); }, 60000);
        thread.join();
        return claim;
    }

    [[nodiscard]] static QStringList storedNames()
    {
        QStringList names;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            names << remote->show_name();
        return names;
    }

    corvex::Scoped<CaptureDevice> camera;
    std::unique_ptr<SingleInstance> running; // the running app's hold on its data folder
};

TEST_P(ScanHandOverTest, TheRunningAppImportsWhatTheLaterStartWasGiven)
{
    const QString link = QStringLiteral("http://tv.example.com/irs/1001/客厅电视");
    HandOver::Content content;
    switch (GetParam().give) {
    case ScanHandOverCase::Give::Text:
        content.qrText = QStringLiteral("/irs/1001/客厅电视");
        break;
    case ScanHandOverCase::Give::Picture: {
        const QString path = QDir(dataRoot()).filePath(QStringLiteral("scan.png"));
        ASSERT_TRUE(QRCode::image(link, 300).save(path));
        content.qrPicture = path;
        break;
    }
    case ScanHandOverCase::Give::Link:
        content.url = link;
        break;
    }
    // Something else is on screen: the drawer's menu is open.
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    drawer->openLeft(false);
    advance(0.5);
    ASSERT_FALSE(storedNames().contains(QStringLiteral("客厅电视")));

    EXPECT_EQ(handOver(content), SingleInstance::Claim::HandedOver);
    // The clock moves the scanner in until it has read the code and the import is asked for (the
    // overlay says so), then stands while the answer travels: moved on while it is under way, it
    // could reach the request's own time limit first.
    const auto importAsked = [] { return ProgressOverlay::shared().status() == QStringLiteral("正在创建遥控器"); };
    ASSERT_TRUE(waitUntil([&] {
        if (!importAsked())
            advance(0.2);
        return importAsked() || storedNames().contains(QStringLiteral("客厅电视"));
    })) << "the running app did not ask for what it was handed";
    ASSERT_TRUE(waitUntil([&] { return storedNames().contains(QStringLiteral("客厅电视")); }))
        << "the running app did not import what it was handed";
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::shared().status() == QStringLiteral("遥控器创建成功！"); }));
    advance(1.0);
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_TRUE(qobject_cast<RCHomeViewController*>(delegate->currentCenterViewController()->topViewController()))
        << "the home is not in front after the import";
    corvex::test::grabPng(delegate->window(), QStringLiteral("HandedOverScan_%1").arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Given, ScanHandOverTest,
                         ::testing::Values(ScanHandOverCase{"Text", ScanHandOverCase::Give::Text},
                                           ScanHandOverCase{"Picture", ScanHandOverCase::Give::Picture},
                                           ScanHandOverCase{"Link", ScanHandOverCase::Give::Link}),
                         [](const auto& info) { return std::string(info.param.name); });

// A web address that is no import link is ignored, and the log says so.
TEST_F(AppDelegateTest, AWebAddressOpenedWithTheAppThatItIgnoresIsLogged)
{
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    const bool taken = delegate->openURL(QUrl(QStringLiteral("https://example.com/some/page")));
    qInstallMessageHandler(previous);
    EXPECT_FALSE(taken);
    ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.first().contains(QStringLiteral("https://example.com/some/page"))) << logged.first().toStdString();
    EXPECT_TRUE(handBacks->takeSharingUrls().isEmpty());
}

// Preferences whose folder cannot be written (here a file stands in its place, which stops root
// too): the user hears of it once, with the folder, however many writes fail.
TEST_F(AppDelegateTest, PreferencesThatCannotBeWrittenAreToldOnceWithTheirFolder)
{
    const QString blocked = dataRoot() + QStringLiteral("/blocked");
    {
        QFile placeholder(blocked);
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    const corvex::Scoped<UserDefaults> unwritable(std::make_shared<UserDefaults>(blocked + QStringLiteral("/app.defaults")));
    delegate = std::make_unique<AppDelegate>();
    markLaunchedBefore();
    AppDelegate::LaunchOptions options;
    delegate->didFinishLaunchingWithOptions(options);
    processEvents();
    for (int write = 0; write < 3; ++write) {
        defaults().setInteger(write, QStringLiteral("probe"));
        EXPECT_FALSE(defaults().synchronize());
    }
    processEvents();
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().startsWith(QStringLiteral("设置")))
            told << alert->message();
    }
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(blocked)) << told.first().toStdString();
}

TEST_F(AppDelegateTest, PicturesOfTheDrawerMenuAndOfAPushOverTheSplash)
{
    // Every folder the app installs, so the home beside the drawer is the app's own.
    installKit();
    installAccount();
    installPanels();
    installShell();
    markLaunchedBefore();
    answerInitAtOnce();
    launch();
    delegate->didReceiveRemoteNotification(push(8, server.baseUrl() + QStringLiteral("/web/demo.html"),
                                                QStringLiteral("今晚八点《新闻联播》特别节目，不要错过")));
    processEvents();
    ASSERT_NE(alertTitled(QStringLiteral("最新消息")), nullptr);
    corvex::test::grabPng(delegate->window(), QStringLiteral("PushAlertOverSplash"));
    driver().tapText(QStringLiteral("确定"));
    advance(3.0);
    ASSERT_TRUE(homeShown());
    auto* drawer = qobject_cast<SideDrawerController*>(delegate->window()->rootViewController());
    ASSERT_NE(drawer, nullptr);
    drawer->openLeft(false);
    advance(0.5);
    EXPECT_TRUE(drawer->isLeftOpen());
    corvex::test::grabPng(delegate->window(), QStringLiteral("HomeDrawerMenuOpen"));
    // The strip beside the menu shows the home slid aside (its blue ground and cards), not a
    // blank page.
    constexpr qreal kStatusBarHeight = 20;
    const QImage shown = delegate->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shown.width() / qreal(delegate->window()->width());
    const QRect strip = QRectF(drawer->leftDrawerWidth() + 1, kStatusBarHeight, drawer->leftSize() - 1,
                               delegate->window()->height() - kStatusBarHeight)
                            .toAlignedRect();
    int pale = 0;
    int all = 0;
    for (int y = int(strip.top() * scale); y < int(strip.bottom() * scale); ++y) {
        for (int x = int(strip.left() * scale); x < int(strip.right() * scale) && x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            all += 1;
            pale += qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230 ? 1 : 0;
        }
    }
    ASSERT_GT(all, 0);
    EXPECT_LT(pale, all / 10) << pale << " of " << all << " pixels beside the menu are white";
}

// The road of a new user and of a later start as a user sees it: the accessory chooser (the
// headphone jack counts as used) and the store's update offer against the splash, the guide
// and the home.
class StartRoadTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        AppDelegateTest::SetUp();
        Configuration::instance().set(Configuration::kStoreLookupBaseUrl, server.baseUrl());
        server.setStoreVersion(QStringLiteral("99.0"), QStringLiteral("新增节目提醒"));
        route->plugHeadphones();
    }

    // Swipes the guide past its last page, as a user does.
    void swipeThroughTheGuide()
    {
        ASSERT_TRUE(delegate->isShowingGuideView());
        const QSizeF size = delegate->window()->bounds().size();
        const qreal y = size.height() / 2;
        for (int page = 0; page < 3 && delegate->isShowingGuideView(); ++page) {
            driver().drag(QPointF(size.width() * 0.9, y), QPointF(size.width() * 0.1, y), 20);
            advance(1.0);
        }
        EXPECT_FALSE(delegate->isShowingGuideView());
    }

    // The chooser is on screen, over the window's root screen.
    [[nodiscard]] bool chooserOnScreen() const
    {
        auto* chooser = dynamic_cast<SoundOutputDevices*>(RDConnectionManager::sharedManager().soundDevices());
        if (!chooser || !chooser->isShown())
            return false;
        ViewController* root = delegate->window()->rootViewController();
        return root && chooser->view()->isDescendantOfView(root->view());
    }

    [[nodiscard]] bool updateOfferShown() const { return alertTitled(QStringLiteral("版本有更新")) != nullptr; }

    [[nodiscard]] static QStringList storedRemoteNames()
    {
        QStringList names;
        for (const auto& remote : CXDBManager::context().fetch<RemoteDevice>())
            names << remote->show_name() + QLatin1Char('/') + remote->brandName();
        names.sort();
        return names;
    }

    corvex::Scoped<corvex::test::TestAudioRoute> route;
    corvex::Scoped<AccessoryChooserFactory> chooserFactory{nullptr};
    corvex::Scoped<RDConnectionManager> connectionManager{nullptr};
    corvex::Scoped<corvex::test::RecordingAudioOutput> output;
};

TEST_F(StartRoadTest, TheGuideIsCoveredByNeitherTheChooserNorTheUpdateOfferWhichComeAfterIt)
{
    launch();
    advance(6.0); // the attribution's time is up: the init and the store lookup go out
    ASSERT_TRUE(waitUntil([&] { return !server.storeLookups().isEmpty(); }));
    processEvents(100);
    ASSERT_TRUE(delegate->isShowingGuideView());
    EXPECT_FALSE(chooserOnScreen());
    EXPECT_FALSE(updateOfferShown());
    const QPointer<ViewController> guide = delegate->window()->rootViewController();

    swipeThroughTheGuide();
    processEvents();
    EXPECT_TRUE(updateOfferShown()) << "the offer waited for the guide's end";
    // The guide went, and its pictures with it: nothing else holds them.
    EXPECT_TRUE(guide.isNull());
    advance(3.0);
    ASSERT_TRUE(homeShown());
    EXPECT_TRUE(chooserOnScreen());
    corvex::test::grabPng(delegate->window(), QStringLiteral("FirstRunHomeWithChooserAndUpdateOffer"));
}

// A first run opens on its guide: the splash behind it (its launch picture decoded and kept,
// its footer) is built only when the guide ends, and nothing fades from it over the guide.
TEST_F(StartRoadTest, AFirstRunShowsTheGuideAtOnceAndTheSplashOnlyWhenTheGuideEnds)
{
    launch();
    ASSERT_TRUE(delegate->isShowingGuideView());
    // The guide's second page gets its picture once the window has shown its first.
    auto* second = static_cast<ImageView*>(driver().findByName(QStringLiteral("guidePage2")));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitUntil([second] { return !second->image().isNull(); }));

    // What the window shows in the middle is the guide's first page, not a picture over it.
    View* page = driver().findByName(QStringLiteral("guidePage1"));
    ASSERT_NE(page, nullptr);
    const QPoint middle = delegate->window()->rect().center();
    const QImage shown = delegate->window()->grab().toImage();
    const QImage guide = page->grab().toImage();
    EXPECT_EQ(shown.pixel(middle), guide.pixel(page->mapFrom(delegate->window(), middle)));
    EXPECT_FALSE(QFileInfo::exists(RecommendAdvsViewController::decodedPicturesPath()))
        << "the splash's launch picture was decoded for a first run's guide";

    swipeThroughTheGuide();
    View* splash = driver().findByName(QStringLiteral("splashLayer"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(static_cast<ImageView*>(splash)->image().isNull());
    EXPECT_NE(driver().findByName(QStringLiteral("powerButton")), nullptr);
}

TEST_F(StartRoadTest, OnALaterStartTheChooserComesWithTheHomeNotOverTheSplash)
{
    markLaunchedBefore();
    launch();
    advance(1.0);
    EXPECT_FALSE(homeShown());
    EXPECT_FALSE(chooserOnScreen()) << "over the splash";
    // The splash ends by its own clock once the init's answer came, which over real HTTP may take
    // a while: it is awaited with the clock still, then the clock moves in small steps.
    ASSERT_TRUE(waitUntil([&] { return delegate->appInitHelper().wasInitialRequestDone(); }));
    EXPECT_TRUE(homeShown() || !chooserOnScreen()) << "over the splash";
    for (int step = 0; step < 20 && !homeShown(); ++step) {
        advance(0.5);
        corvex::test::processEvents(50);
        EXPECT_TRUE(homeShown() || !chooserOnScreen()) << "over the splash";
    }
    ASSERT_TRUE(homeShown());
    advance(0.5);
    EXPECT_TRUE(chooserOnScreen());
}

// A reminder that came due while the app was closed comes after the update offer and the
// accessory chooser have been answered, not stacked over them, and says when its programme
// started.
TEST_F(StartRoadTest, AMissedReminderWaitsForTheUpdateOfferAndTheChooserAndSaysWhenItsProgrammeStarted)
{
    const QDateTime before = Scheduler::instance().currentDateTime();
    const QString text = QStringLiteral("《CCTV-1 综合:新闻联播》将在五分钟后开播，请注意收看!");
    {
        LocalNotificationCenter lastRun;
        lastRun.schedule({QStringLiteral("missed"), before.addSecs(30), text, {{QStringLiteral("alert_text"), text}}});
    }
    advance(3600.0); // closed for an hour
    const corvex::Scoped<LocalNotificationCenter> restarted{nullptr};
    DesktopNotifier notifier{QStringLiteral("CorVexTV"), DesktopNotifier::Route::BannerOnly};
    LocalNotificationCenter::instance().setPresenter([&notifier](const ScheduledNotification& due) { notifier.present(due); });
    LocalNotificationCenter::instance().setHandler([this](const ScheduledNotification& due) {
        if (delegate)
            delegate->didReceiveLocalNotification(due.identifier, due.userInfo);
    });
    markLaunchedBefore();
    launch();
    // The init and the store's version lookup after it come over real HTTP: awaited with the
    // clock still, so that no time limit of their own can end them first.
    ASSERT_TRUE(waitUntil([&] {
        return delegate->appInitHelper().wasInitialRequestDone() && !delegate->appInitHelper().isUpdateCheckPending();
    }));
    for (int step = 0; step < 40 && !(homeShown() && updateOfferShown() && chooserOnScreen()); ++step) {
        advance(0.5);
        corvex::test::processEvents(50);
        EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "over the update offer or the chooser";
    }
    ASSERT_TRUE(homeShown() && updateOfferShown() && chooserOnScreen());
    advance(2.0);
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "the reminder stacks over the update offer and the chooser";

    ASSERT_TRUE(driver().tapAlertButton(alertTitled(QStringLiteral("版本有更新")), 0));
    advance(2.0);
    EXPECT_EQ(alertTitled(QStringLiteral("提醒")), nullptr) << "the reminder covers the chooser";

    auto* chooser = dynamic_cast<SoundOutputDevices*>(RDConnectionManager::sharedManager().soundDevices());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(driver().tap(chooser->closeButton()));
    advance(1.0);
    AlertView* reminder = alertTitled(QStringLiteral("提醒"));
    ASSERT_NE(reminder, nullptr) << "the missed reminder never came";
    EXPECT_EQ(reminder->message(), missedText(QStringLiteral("《CCTV-1 综合:新闻联播》"), before, 30));
    corvex::test::grabPng(delegate->window(), QStringLiteral("AppDelegate-missed-reminder-after-offers"));
}

TEST_F(StartRoadTest, QuittingDuringTheFirstRunsGuideKeepsTheDefaultRemotesForTheNextStart)
{
    launch();
    advance(6.0);
    ASSERT_TRUE(delegate->isShowingGuideView());
    delegate.reset(); // the user quits before the home
    EXPECT_FALSE(defaults().boolForKey(AppConfigure::kHasLaunchedOnceKey));
    EXPECT_TRUE(storedRemoteNames().isEmpty());

    const corvex::Scoped<LaunchState> nextStart;
    launch();
    advance(6.0);
    swipeThroughTheGuide();
    // The home follows the guide once the init was answered, which over real HTTP may take longer
    // than a loaded machine's event round: the clock moves on once the answer came.
    ASSERT_TRUE(waitUntil([this] { return delegate->appInitHelper().wasInitialRequestDone(); }));
    advance(3.0);
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames().size(), 3) << storedRemoteNames().join(u' ').toStdString();
    EXPECT_TRUE(defaults().boolForKey(AppConfigure::kHasLaunchedOnceKey));

    // Seeded once: a start after that adds nothing. A later start's splash ends by its clock only
    // once the init was answered, which over real HTTP may take longer than a loaded machine's
    // event round: the launch waits for the answer.
    delegate.reset();
    const corvex::Scoped<LaunchState> thirdStart;
    answerInitAtOnce();
    launch();
    advance(6.0);
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames().size(), 3);
}

// The sample data fills the store before the first launch asks whether it is the first: the
// new user's defaults (auto-login on) must be written all the same, or a login made in this run
// is logged out by the next start.
TEST_F(StartRoadTest, AFirstRunWithTheSampleDataTurnsAutoLoginOnForTheNextStart)
{
    storeRunSampleData();
    launch();
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kAutoLoginKey));
    EXPECT_TRUE(defaults().boolForKey(AppDelegate::kVibrateKey));
    EXPECT_TRUE(defaults().objectForKey(AppDelegate::kOnlyOneVibrateKey).isValid());
}

// The samples are stored before the launch; they must not make it a later one: the very first
// launch still asks for its partner and takes the partner's answer.
TEST_F(StartRoadTest, AFirstRunWithTheSampleDataStillRunsThePartnerAttribution)
{
    storeRunSampleData();
    launch();
    ASSERT_TRUE(delegate->attribution().isAwaiting());
    server.setOperation(QStringLiteral("auth"), [](const StandInRequest&) {
        return StandInResponse::json(R"({"status":1,"appid":"p1app"})");
    });
    EXPECT_FALSE(delegate->openURL(QUrl(QStringLiteral("zappomaticus:?x=p1"))));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    ASSERT_EQ(answered(QStringLiteral("auth")), 1);
    EXPECT_EQ(server.requestsFor(QStringLiteral("auth")).last().queryValue(QStringLiteral("authappid")), QStringLiteral("p1"));
    EXPECT_EQ(AppConfigure::appid(), QStringLiteral("p1app"));

    // The next start in the same folder is a later one, samples or not.
    delegate.reset();
    const corvex::Scoped<LaunchState> secondStart;
    storeRunSampleData();
    launch();
    EXPECT_FALSE(delegate->attribution().isAwaiting());
}

TEST_F(StartRoadTest, AFirstRunWithTheSampleDataHoldsEachRemoteOnce)
{
    storeRunSampleData();
    launch();
    advance(6.0);
    // The init goes out when the attribution's time is up: its answer is awaited, not assumed.
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("init")) >= 1; }));
    processEvents(10);
    swipeThroughTheGuide();
    advance(3.0);
    ASSERT_TRUE(waitUntil([&] { return homeShown(); }));
    const QStringList names = storedRemoteNames();
    EXPECT_EQ(names.size(), 8) << names.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size()) << names.join(u' ').toStdString();
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1Char('/'))) << "an unnamed remote: " << name.toStdString();
}

// After a kill the remotes are in the store's write-ahead log; the store file is then emptied
// (a copy, a sync tool, a full disk). The next start keeps both files aside, reads the remotes
// back from the log and tells the user once, on the home.
TEST_F(StartRoadTest, AStoreEmptiedBesideItsLogKeepsItsRemotesAndIsToldOnce)
{
    const QString store = CXDBManager::applicationDocumentsDirectory() + QLatin1Char('/') + QLatin1String(CXDBManager::kStoreFileName);
    QByteArray log;
    QStringList seeded;
    {
        const corvex::Scoped<CXDBManager> firstRun{nullptr};
        const corvex::Scoped<CorvexSDKRegistry> sdk;
        const corvex::Scoped<LaunchState> firstLaunch;
        InitApplicationHelper helper;
        helper.setupCorvexSDK();
        seeded = storedRemoteNames();
        QFile killed(store + QStringLiteral("-wal"));
        ASSERT_TRUE(killed.open(QIODevice::ReadOnly));
        log = killed.readAll();
    }
    ASSERT_FALSE(seeded.isEmpty());
    ASSERT_GT(log.size(), 0);
    for (const char* suffix : {"-shm", "-open"})
        QFile::remove(store + QLatin1String(suffix));
    {
        QFile emptied(store);
        ASSERT_TRUE(emptied.resize(0));
        QFile killed(store + QStringLiteral("-wal"));
        ASSERT_TRUE(killed.open(QIODevice::WriteOnly));
        ASSERT_EQ(killed.write(log), log.size());
    }

    // The preferences as the first run left them (the store is opened by the launch itself).
    defaults().setObject(1, Utils::appVersion());
    answerInitAtOnce();
    launch();
    for (int step = 0; step < 20 && !homeShown(); ++step) {
        advance(0.5);
        processEvents(50);
    }
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(storedRemoteNames(), seeded);
    QStringList told;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message().contains(QStringLiteral("遥控器"))) // not the update offer
            told << alert->message();
    }
    EXPECT_EQ(told, QStringList{QString::fromUtf8(CXDBManager::kStoreRebuiltMessage)});
    const QStringList kept = QDir(QFileInfo(store).path()).entryList({QFileInfo(store).fileName() + QStringLiteral(".broken-*")});
    EXPECT_EQ(kept.size(), 2) << kept.join(u' ').toStdString(); // the emptied file and its log
    corvex::test::grabPng(delegate->window(), QStringLiteral("StoreEmptiedBesideItsLogTold"));
}
