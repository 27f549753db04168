// The agreement screen: what it shows of the server's answer, and that it asks every time.
#include "data/screens/UserAgreementViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "tests/data/AccountScreenTest.h"

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::waitUntil;

namespace {

class UserAgreementViewControllerTest : public corvex::test::AccountScreenTest {
protected:
    // Builds a fresh stack each call: a plain root under a hidden bar, then the agreement screen
    // pushed without animation. The overlay status is read before time advances, so it shows what
    // the user sees while the request is still out.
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
    [[nodiscard]] static QList<WebViewTestBackend::Load> loads(UserAgreementViewController* screen)
    {
        // Reads the loads recorded by the test web backend.
        return qobject_cast<WebViewTestBackend*>(screen->webView()->backend())->loads();
    }
    NavigationController* navigation = nullptr;
    QString statusWhileAsking;
};

TEST_F(UserAgreementViewControllerTest, ShowsTheServersHtmlWithoutABaseAddress)
{
    UserAgreementViewController* screen = open();
    EXPECT_EQ(statusWhileAsking, "Loading");
    // The load can land after open() returns, so the test waits for it.
    EXPECT_TRUE(waitUntil([&] { return !loads(screen).isEmpty(); }));
    const auto load = loads(screen).first();
    EXPECT_EQ(load.kind, WebViewTestBackend::Load::Kind::HTML);
    EXPECT_TRUE(load.html.contains(QString::fromUtf8("用户服务协议")));
    // An empty url means the HTML went in with no base address.
    EXPECT_TRUE(load.url.isEmpty());
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_EQ(screen->title(), QString::fromUtf8("用户注册协议"));
    corvex::test::grabPng(window(), QStringLiteral("UserAgreementViewController"));
}

TEST_F(UserAgreementViewControllerTest, AnAnswerWithoutContentOrAFailureLeavesThePageEmptyAndSilent)
{
    // The reply carries code 0 but no content field.
    server.setOperation("reg_agr", [](const StandInRequest&) { return StandInResponse::json("{\"code\":0}"); });
    UserAgreementViewController* screen = open();
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 1 && !overlay().isVisible(); }));
    // The extra half second gives a late load or alert time to appear before the emptiness checks.
    advance(0.5);
    EXPECT_TRUE(loads(screen).isEmpty());
    EXPECT_TRUE(alertMessages().isEmpty());

    // With the server stopped, the request fails; the second screen must still load nothing and
    // raise no alert.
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
    // The second open pushes a new screen on a new stack, so a count of 2 proves the answer is not
    // reused.
    open();
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 2; }));
}

TEST_F(UserAgreementViewControllerTest, BackPops)
{
    UserAgreementViewController* screen = open();
    EXPECT_TRUE(waitUntil([&] { return answered("reg_agr") == 1 && !overlay().isVisible(); }));
    driver().tap(screen->backButton());
    advance(1.0);
    // After back pops the agreement screen, only the root remains.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

} // namespace
