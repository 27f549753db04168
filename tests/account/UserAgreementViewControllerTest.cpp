// The agreement screen: what it shows of the server's answer, and that it asks every time.
#include "account/UserAgreementViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebView.h"
#include "tests/account/AccountScreenTest.h"
#include "tests/support/StartingTestEngine.h"

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

// Opens the agreement screen the way the app does and lets the tests read the overlay, the test
// server's answers and the web view's loads.
class UserAgreementViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    // Each call puts a new navigation stack with a hidden bar into the window, so a second call
    // starts from scratch; the agreement is pushed without animation and the overlay's status is
    // read at once, before any answer can come.
    UserAgreementViewController* open()
    {
        auto* root = new ViewController;
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window()->setRootViewController(navigation);
        advance(0.5);
        auto* agreement = new UserAgreementViewController;
        navigation->pushViewController(agreement, false);
        // The answer arrives on a later turn of the event loop at the earliest.
        statusWhileAsking = overlay().status();
        advance(0.5);
        return agreement;
    }
    // What the screen's test web backend was told to load, in order.
    [[nodiscard]] static QList<WebViewTestBackend::Load> loads(UserAgreementViewController* screen)
    {
        return qobject_cast<WebViewTestBackend*>(screen->webView()->backend())->loads();
    }
    NavigationController* navigation = nullptr;
    // The overlay's status right after the push, while the agreement is still being asked for.
    QString statusWhileAsking;
};

TEST_F(UserAgreementViewControllerTest, ShowsTheServersHtmlWithoutABaseAddress)
{
    UserAgreementViewController* screen = open();
    EXPECT_EQ(statusWhileAsking, "Loading");
    EXPECT_TRUE(waitUntil([&] { return !loads(screen).isEmpty(); }));
    const auto load = loads(screen).first();
    EXPECT_EQ(load.kind, WebViewTestBackend::Load::Kind::HTML);
    EXPECT_TRUE(load.html.contains(QString::fromUtf8("用户服务协议")));
    // The HTML is loaded as text, with no base address.
    EXPECT_TRUE(load.url.isEmpty());
    // The sign stays until the page has loaded, and lets touches through meanwhile.
    EXPECT_TRUE(overlay().isVisible());
    EXPECT_FALSE(overlay().blocksTouches());
    // Ending the load is what takes the sign away.
    qobject_cast<WebViewTestBackend*>(screen->webView()->backend())->finishLoad();
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_EQ(screen->title(), QString::fromUtf8("用户注册协议"));
    corvex::test::grabPng(window(), QStringLiteral("UserAgreementViewController"));
}

TEST_F(UserAgreementViewControllerTest, AnAnswerWithoutContentOrAFailureLeavesThePageEmptyAndSilent)
{
    // The server answers code 0 with no content, so there is nothing to show.
    server.setOperation("reg_agr", [](const StandInRequest&) { return StandInResponse::json("{\"code\":0}"); });
    UserAgreementViewController* screen = open();
    // Waits for exactly one answer and for the sign to go; the extra half second gives a late load
    // time to appear.
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 1 && !overlay().isVisible(); }));
    advance(0.5);
    EXPECT_TRUE(loads(screen).isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());

    // With the server down the request fails, and that too leaves no load and no alert.
    server.stop();
    UserAgreementViewController* second = open();
    EXPECT_TRUE(waitUntil([&] { return !overlay().isVisible(); }));
    EXPECT_TRUE(loads(second).isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(UserAgreementViewControllerTest, EachOpeningAsksAgain)
{
    open();
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 1; }));
    // The second opening makes a second request, so the answer is not kept between screens.
    open();
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 2; }));
}

TEST_F(UserAgreementViewControllerTest, BackPops)
{
    UserAgreementViewController* screen = open();
    // Waits until touches go through, so that the back tap reaches the button.
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 1 && !overlay().blocksTouches(); }));
    driver().tap(screen->backButton());
    advance(1.0);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_FALSE(overlay().isVisible()) << "the page's loading sign outlived the page";
}

// The agreement as the run's first web page: the engine starts once the screen is on view (while
// the agreement is asked for, or after it came). The sign stays from the request until the
// page's load ends, however it ends.
struct FirstPageRow {
    // Names the test case and is what PrintTo prints.
    const char* name;
    enum class Road { Loads, EngineCannotStart, LeftWhileLoading } road;
    // The overlay's kind once the road has played out.
    ProgressOverlay::Kind after;
    // The overlay status expected when after is not Nothing; unused otherwise.
    const char* message;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const FirstPageRow& row, std::ostream* os)
{
    *os << row.name;
}

// Adds an engine that starts as it does in the app, which each row can let start or not.
class AgreementFirstPage : public UserAgreementViewControllerTest, public ::testing::WithParamInterface<FirstPageRow> {
protected:
    // The page's engine starts as in the app, with the test engine in the place of the web engine.
    corvex::test::StartingTestEngine starting;
};

TEST_P(AgreementFirstPage, TheSignStaysUntilThePageHasLoaded)
{
    using Road = FirstPageRow::Road;
    const FirstPageRow& row = GetParam();
    // Only the EngineCannotStart row keeps the engine from starting.
    starting.canStart = row.road != Road::EngineCannotStart;
    UserAgreementViewController* screen = open();
    ASSERT_TRUE(waitUntil([&] { return answered("reg_agr") == 1 && !overlay().blocksTouches(); }));
    // Here the page's backend is the starting backend, not the plain test one.
    ASSERT_NE(qobject_cast<StartingEngineBackend*>(screen->webView()->backend()), nullptr);
    EXPECT_TRUE(overlay().isVisible() && overlay().kind() == ProgressOverlay::Kind::Spinner)
        << "no sign while the page loads";
    if (row.road == Road::LeftWhileLoading) {
        ASSERT_TRUE(driver().tap(screen->backButton()));
        advance(0.5);
        ASSERT_EQ(navigation->viewControllers().size(), 1);
    } else {
        // Waits out the latest start time, by which the engine has either started or given up.
        advance(StartingEngineBackend::kLatestSeconds);
        if (starting.canStart) {
            ASSERT_TRUE(starting.engine);
            EXPECT_TRUE(overlay().isVisible()) << "the sign went before the page had loaded";
            starting.engine->finishLoad();
        }
        // A short turn lets the overlay react to the finished load or to the failed start.
        advance(0.02);
    }
    EXPECT_EQ(overlay().kind(), row.after);
    if (row.after != ProgressOverlay::Kind::Nothing) {
        EXPECT_EQ(overlay().status(), QString::fromUtf8(row.message));
    }
    // Waits well past the start deadline, plus four seconds, so that a sign put back by a late
    // timer would be seen.
    advance(StartingEngineBackend::kLatestSeconds + 4.0);
    EXPECT_FALSE(overlay().isVisible()) << "the sign came back";
}

// Only the row whose engine cannot start ends with an Info sign and a message; the lambda names
// each case after its row.
INSTANTIATE_TEST_SUITE_P(
    Roads, AgreementFirstPage,
    ::testing::Values(FirstPageRow{"Loads", FirstPageRow::Road::Loads, ProgressOverlay::Kind::Nothing, ""},
                      FirstPageRow{"EngineCannotStart", FirstPageRow::Road::EngineCannotStart, ProgressOverlay::Kind::Info, "此版本无法显示网页"},
                      FirstPageRow{"LeftWhileLoading", FirstPageRow::Road::LeftWhileLoading, ProgressOverlay::Kind::Nothing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
