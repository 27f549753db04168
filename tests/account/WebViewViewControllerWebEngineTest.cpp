// The in-app browser on the real web engine against pages of the stand-in (Chromium starts:
// seconds, so one test).
#include "account/WebViewViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewBackendFactory.h"
#include "server/StandInServer.h"
#include "tests/support/ProgressWait.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using corvex::test::advance;
using corvex::test::waitWithProgress;

// At most this many taps on the link; the loop below also stops as soon as the server has logged a
// request for the second page, so a tap that lands the first time costs only one pass.
constexpr int kTapsBeforeGivingUp = 3;
// This and the next three numbers feed the wait after each tap: this one and kLongestWaitMs are
// the first two arguments of the ProgressWait built per tap, kCpuStepMs goes to helpersSign, and
// kPollMs is the span of each processEvents call inside that wait.
constexpr int kQuietAfterATapMs = 4000;
constexpr int kLongestWaitMs = 60000;
constexpr int kCpuStepMs = 50;
constexpr int kPollMs = 20;

// Builds a UTF-8 HTML response whose title and body come from the arguments; the title is what the
// tests poll through page->title() to know which page is showing. The two-argument arg() fills %1
// and %2 in one pass, so a percent sign inside the title is not substituted again.
StandInResponse htmlPage(const QString& title, const QString& body)
{
    StandInResponse response;
    // The charset in both the content type and the meta tag keeps the non-Latin titles intact,
    // which the exact title comparisons depend on.
    response.contentType = "text/html; charset=utf-8";
    response.body = QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%1</title></head><body>%2</body></html>")
                        .arg(title, body)
                        .toUtf8();
    return response;
}

// Each WebView made during a test gets its backend from the factory held in engine for the test's
// lifetime. navigation stays null until a test builds its stack, and backButton dereferences it,
// so call backButton only after that.
class BrowserWebEngineTest : public corvex::test::ScreenTest {
protected:
    // The left button of the bar: the browser's back.
    Button* backButton() const
    {
        // Takes the bar's item buttons and drops the hidden ones. It returns null if none is left,
        // which the test asserts against before tapping.
        QList<Button*> buttons = navigation->navigationBar()->itemButtons();
        buttons.removeIf([](Button* button) { return !button->isVisible(); });
        if (buttons.isEmpty())
            return nullptr;
        // Picks by on-screen x position rather than list order, so the result does not depend on
        // the order itemButtons returns.
        return *std::min_element(buttons.begin(), buttons.end(),
                                 [](Button* a, Button* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    }

    corvex::Scoped<WebViewBackendFactory> engine{
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); })};
    NavigationController* navigation = nullptr;
};

} // namespace

TEST_F(BrowserWebEngineTest, BackReturnsToTheFirstPageThenLeaves)
{
    // A build without the engine cannot run this test, so it is skipped rather than failed.
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    StandInServer server;
    // The first page's link points at the same script with c=second, so following it reaches the
    // "second" operation, and requestsFor("second") then shows that the tap worked.
    server.setOperation(QStringLiteral("first"), [](const StandInRequest&) {
        return htmlPage(QStringLiteral("第一页"), QStringLiteral("<a id='next' href='/dov2012/l4.php?m=live&c=second'>下一页</a>"));
    });
    server.setOperation(QStringLiteral("second"),
                        [](const StandInRequest&) { return htmlPage(QStringLiteral("第二页"), QStringLiteral("<p>二</p>")); });
    ASSERT_TRUE(server.start());
    // Lists the server's loopback host under kMakerHostsKey before the browser is built.
    Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey), QStringList{QStringLiteral("127.0.0.1")});

    // A plain root controller sits under the browser, so back on the browser's first page can pop
    // it; the final check expects the stack to shrink to that one root.
    navigation = new NavigationController(new ViewController);
    window()->setRootViewController(navigation);
    auto* browser = new WebViewViewController(server.baseUrl() + QStringLiteral("/dov2012/l4.php?m=live&c=first"));
    // left counts calls to the back handler: it must still be 0 after the in-page back and 1 after
    // the back that leaves.
    int left = 0;
    browser->setBackHandler([&left] { ++left; });
    navigation->pushViewController(browser, false);
    advance(1.0);
    WebView* page = browser->webView();
    ASSERT_TRUE(waitWithProgress([&] { return page->title() == QStringLiteral("第一页") && !page->isLoading(); }));

    // The user taps the page's link (a link followed without a tap would make the engine skip
    // its page on the way back).
    QVariant linkBox;
    // The script returns the centre of the link's bounding box in page coordinates as a
    // two-element list. The callback is asynchronous, so the next line waits until the list has
    // both entries.
    page->evaluateJavaScript(QStringLiteral("(function(){var r = document.getElementById('next').getBoundingClientRect();"
                                            "return [r.left + r.width / 2, r.top + r.height / 2];})()"),
                             [&linkBox](const QVariant& box) { linkBox = box; });
    ASSERT_TRUE(waitWithProgress([&] { return linkBox.toList().size() == 2; }));
    // A tap that comes before the engine routes input to the page it has just drawn is lost, and
    // the engine then rests: a user who sees nothing happen taps again.
    const QPointF link(linkBox.toList().at(0).toDouble(), linkBox.toList().at(1).toDouble());
    // Each pass taps the link centre, then keeps processing events until the second page is
    // requested or the per-tap ProgressWait gives up. If all three taps are lost, the title wait
    // below fails.
    for (int tap = 0; tap < kTapsBeforeGivingUp && server.requestsFor(QStringLiteral("second")).isEmpty(); ++tap) {
        ASSERT_TRUE(driver().tapAt(page, link));
        ProgressWait engineAtWork(kQuietAfterATapMs, kLongestWaitMs, {helpersSign(kCpuStepMs)});
        while (server.requestsFor(QStringLiteral("second")).isEmpty() && engineAtWork.goesOn())
            corvex::test::processEvents(kPollMs);
    }
    ASSERT_TRUE(waitWithProgress([&] { return page->title() == QStringLiteral("第二页") && !page->isLoading(); }));
    // The second page has to be in history so that the next back steps within the page instead of
    // leaving the browser.
    ASSERT_TRUE(page->canGoBack());
    // Baseline count, so that the refresh after going back shows up as a rise in first-page
    // requests.
    const int firstPageLoads = int(server.requestsFor(QStringLiteral("first")).size());

    // Back shows the first page again, refreshed once it is there; the browser stays.
    ASSERT_NE(backButton(), nullptr);
    ASSERT_TRUE(driver().tap(backButton()));
    // Going back must land on the first page with no history left; the URL is printed if it does
    // not.
    ASSERT_TRUE(waitWithProgress([&] { return page->title() == QStringLiteral("第一页") && !page->isLoading() && !page->canGoBack(); }))
        << page->url().toString().toStdString();
    // A new request for the first page is the refresh the browser makes once it is back there.
    EXPECT_TRUE(waitWithProgress([&] { return server.requestsFor(QStringLiteral("first")).size() > firstPageLoads; }));
    // Lets the reload finish before checking that the browser is still on top and the handler was
    // not called.
    EXPECT_TRUE(waitWithProgress([&] { return !page->isLoading(); }));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(navigation->topViewController(), browser);

    // On the first page back leaves the browser.
    ASSERT_TRUE(driver().tap(backButton()));
    // Gives the pop time to complete before the counts are read.
    advance(1.0);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    // Takes the browser off the window and processes events so its teardown runs while the local
    // server is still alive.
    window()->setRootViewController(nullptr);
    corvex::test::processEvents();
}

// A page taller than the phone, pulled down at its top as a finger would: the browser refreshes
// it, and neither the pull selects its text nor does the page show a desktop scroll bar.
TEST_F(BrowserWebEngineTest, APullDownRefreshesWithoutSelectingTextAndNoScrollBarShows)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    StandInServer server;
    QString body;
    // Forty paragraphs make the page taller than the view; the first assertion after loading
    // checks exactly that.
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("<p>第%1段：今晚八点的节目精彩纷呈，欢迎收看。</p>").arg(i + 1);
    server.setOperation(QStringLiteral("long"), [body](const StandInRequest&) { return htmlPage(QStringLiteral("长页"), body); });
    ASSERT_TRUE(server.start());

    navigation = new NavigationController(new ViewController);
    window()->setRootViewController(navigation);
    auto* browser = new WebViewViewController(server.baseUrl() + QStringLiteral("/dov2012/l4.php?m=live&c=long"));
    navigation->pushViewController(browser, false);
    advance(1.0);
    WebView* page = browser->webView();
    ASSERT_TRUE(waitWithProgress([&] { return page->title() == QStringLiteral("长页") && !page->isLoading(); }));
    // Turns the asynchronous evaluateJavaScript into a blocking call by running the event loop
    // until the callback sets done. On timeout it records a non-fatal failure and returns an
    // invalid QVariant, which reads as 0 or an empty string.
    const auto evaluate = [page](const QString& script) {
        QVariant result;
        bool done = false;
        page->evaluateJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitWithProgress([&] { return done; })) << script.toStdString();
        return result;
    };
    ASSERT_GT(evaluate(QStringLiteral("document.documentElement.scrollHeight")).toDouble(), page->height())
        << "the page must be taller than the phone";
    // innerWidth minus clientWidth is the width a vertical scroll bar takes beside the page; 0
    // means none takes room.
    EXPECT_EQ(evaluate(QStringLiteral("window.innerWidth - document.documentElement.clientWidth")).toInt(), 0)
        << "a scroll bar takes room beside the page";

    // Baseline request count, so the refresh triggered by the pull shows up as an increase.
    const int loads = int(server.requestsFor(QStringLiteral("long")).size());
    // The drag starts 40 px below the page's top at a third of its width, mapped into window
    // coordinates. It then moves 160 px straight down.
    const QPointF top = page->mapTo(window(), QPointF(page->width() / 3, 40));
    driver().drag(top, top + QPointF(0, 160), 20);
    // An empty selection string means the drag was taken as a pull rather than a text selection.
    EXPECT_EQ(evaluate(QStringLiteral("window.getSelection().toString()")).toString(), QString()) << "the pull selected text";
    EXPECT_TRUE(waitWithProgress([&] { return server.requestsFor(QStringLiteral("long")).size() > loads; }))
        << "the pull did not refresh the page";
    EXPECT_TRUE(waitWithProgress([&] { return !page->isLoading(); }));
    window()->setRootViewController(nullptr);
    corvex::test::processEvents();
}
