// The first launch's partner attribution: the page made after the window's first picture, its
// answer through the app's scheme (the test engine, the real web engine, the helper process and
// children standing in for it), and the init the launch sends after it.
#include "tests/shell/AppDelegateFixture.h"
#include "tests/support/LogCapture.h"

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;
using corvex::test::waitWithProgress;

namespace {

// The attribution page answers through the app's URL scheme: the engine must know it first.
const bool kSchemesRegistered = [] {
    corvex::test::addBeforeApplicationHook([] { WebEngine::registerAppSchemes({AppDelegate::kAppScheme}); });
    return true;
}();

} // namespace

using PartnerAttributionTest = AppDelegateFixture;

// The attribution page needs the web engine, whose start takes seconds: a first run's window
// shows its first picture without waiting for it, and the page comes right after.
TEST_F(PartnerAttributionTest, TheAttributionPageIsMadeAfterTheWindowsFirstPicture)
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

// A window that is never drawn (started hidden on a desktop) does not lose the attribution.
TEST_F(PartnerAttributionTest, TheAttributionPageComesWithoutAPaintAfterItsDelay)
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

// The first launch's attribution: the page answers through the app's scheme.
class AttributionTest : public AppDelegateFixture {
protected:
    void SetUp() override
    {
        AppDelegateFixture::SetUp();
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

// A page slower than its time (the engine's start on a busy machine) answers after the init went
// out: the answer is dropped with the page, without a word on the terminal.
TEST_F(AttributionTest, AnAnswerOfThePageAfterItsTimeIsDroppedQuietly)
{
    auto* engine = qobject_cast<WebViewTestBackend*>(delegate->attribution().page()->backend());
    ASSERT_NE(engine, nullptr);
    advance(PartnerAttribution::kAnswerWait);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor(QStringLiteral("init")).isEmpty(); }));
    const corvex::test::LogCapture log;
    engine->simulateNavigation(WebNavigationAction{QUrl(QStringLiteral("zappomaticus:?x=p1"))});
    processEvents(100);
    EXPECT_EQ(delegate->attribution().page(), nullptr);
    EXPECT_TRUE(server.requestsFor(QStringLiteral("auth")).isEmpty());
    const auto shells = std::count_if(log.messages().cbegin(), log.messages().cend(),
                                      [](const auto& message) { return message.category == QStringLiteral("corvex.shell"); });
    EXPECT_EQ(shells, 0) << log.all().toStdString();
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
TEST_F(PartnerAttributionTest, TheAttributionPageOnTheWebEngineSendsThePartnerAuthAndTheInitBeforeTheTimer)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    ASSERT_TRUE(kSchemesRegistered);
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    ASSERT_NO_FATAL_FAILURE(launchAndExpectThePartnersAuthFromThePage());
    EXPECT_TRUE(waitWithProgress([&] { return delegate->attribution().page() == nullptr; }));
}

// The same page in the helper process, on the real engine, against the stand-in over HTTP: the
// answer reaches the app through the child's output, and the engine never comes into the app.
TEST_F(PartnerAttributionTest, TheAttributionPageInTheHelperProcessSendsThePartnerAuthWithoutTheEngineInTheApp)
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
    EXPECT_TRUE(waitWithProgress([&] { return delegate->attribution().process() == nullptr; }));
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

class AttributionHelper : public AppDelegateFixture, public ::testing::WithParamInterface<HelperCase> {};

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
    ASSERT_TRUE(waitWithProgress([&] { return delegate->attribution().process() == nullptr; })) << "the child never ended";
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
