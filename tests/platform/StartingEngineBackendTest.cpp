// The first web page of a run: its screen draws and comes to rest before the engine starts, and
// everything asked of the page meanwhile reaches the engine once it is in, in order.
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/support/ScreenTest.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;
using corvex::test::processEvents;

struct Client final : WebViewBackend::Client {
    QList<QUrl> asked;
    int starts = 0;
    int failures = 0;
    bool backendShouldStartLoad(const WebNavigationAction& action) override
    {
        asked.append(action.url);
        return true;
    }
    void backendDidStartLoad() override { ++starts; }
    void backendDidFinishLoad() override {}
    void backendDidFailLoad(const WebError&) override { ++failures; }
};

class StartingEngine : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        backend = std::make_unique<StartingEngineBackend>([this]() -> WebViewBackend* {
            ++made;
            engine = new WebViewTestBackend();
            return engine;
        });
        backend->setClient(&client);
        screen = new View(QRectF(0, 0, 375, 667));
        window()->addSubview(screen);
        QWidget* place = backend->widget();
        place->setParent(screen);
        place->setGeometry(0, 64, 375, 603);
    }
    void TearDown() override
    {
        backend.reset();
        ScreenTest::TearDown();
    }

    void showThePlace()
    {
        backend->widget()->show();
        processEvents(50);
    }

    int made = 0;
    QPointer<WebViewTestBackend> engine;
    Client client;
    View* screen = nullptr;
    std::unique_ptr<StartingEngineBackend> backend;
};

TEST_F(StartingEngine, StartsOnceTheShownPageRestsAndHandsOverWhatWasAskedInOrder)
{
    const QUrl page(QStringLiteral("https://example.com/help"));
    backend->setRequestHeaderRule([](const QUrl&) { return WebViewBackend::HeaderList{{"X-Client", "tv"}}; });
    backend->setJavaScriptEnabled(false);
    backend->loadRequest(WebLoadRequest{page, {{"X-Own", "1"}}});
    QVariant answer;
    backend->evaluateJavaScript(QStringLiteral("document.title"), [&](const QVariant& result) { answer = result; });
    backend->loadHTMLString(QStringLiteral("<p>页</p>"), QUrl(QStringLiteral("https://example.com/base")));

    // Before the engine: nothing made, the page tells what it is about to show.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(backend->isLoading());
    EXPECT_EQ(backend->url(), QUrl(QStringLiteral("https://example.com/base")));
    EXPECT_FALSE(backend->canGoBack());

    showThePlace();
    EXPECT_EQ(made, 0) << "the engine started in the same turn as the page's first paint";
    advance(StartingEngineBackend::kRestSeconds * 2 + 0.01);
    processEvents();
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->loads().size(), 2);
    EXPECT_EQ(engine->loads()[0].url, page);
    const QList<QPair<QByteArray, QByteArray>> headers{{"X-Own", "1"}, {"X-Client", "tv"}};
    EXPECT_EQ(engine->loads()[0].headers, headers);
    EXPECT_EQ(engine->loads()[1].html, QStringLiteral("<p>页</p>"));
    EXPECT_EQ(engine->scripts(), QStringList{QStringLiteral("document.title")});
    EXPECT_FALSE(engine->isJavaScriptEnabled());
    // The engine's decisions and reports reach the page's client.
    EXPECT_EQ(client.asked, (QList<QUrl>{page, QUrl(QStringLiteral("https://example.com/base"))}));
    EXPECT_GE(client.starts, 1);
    // Its view fills the page's place.
    ASSERT_NE(engine->widget(), nullptr);
    EXPECT_TRUE(backend->widget()->isAncestorOf(engine->widget()));
    EXPECT_EQ(engine->widget()->geometry(), backend->widget()->rect());
    advance(0.1);
    EXPECT_TRUE(answer.isValid());

    // Later calls go straight to the engine.
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/next")), {}});
    EXPECT_EQ(engine->loads().size(), 3);
    EXPECT_EQ(backend->url(), engine->url());
}

TEST_F(StartingEngine, WaitsWhileThePageSlidesInButNoLongerThanItsLatestStart)
{
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    showThePlace();
    // The screen slides in: its place moves in the window at every step.
    int x = 375;
    const auto slide = [&](double seconds) {
        for (double moved = 0; moved < seconds - 0.001; moved += 0.1) {
            x -= 20;
            screen->setFrame(QRectF(x, 0, 375, 667));
            advance(0.1);
            processEvents();
        }
    };
    slide(1.0);
    EXPECT_EQ(made, 0) << "the engine started while the page's screen still moved";
    slide(StartingEngineBackend::kLatestSeconds - 1.0 + 0.1);
    EXPECT_EQ(made, 1) << "a page that keeps moving does not start its engine at its latest time";
}

TEST_F(StartingEngine, AHiddenPageStartsItsEngineAtTheLatestTime)
{
    const QUrl page(QStringLiteral("https://example.com/attribution"));
    backend->loadRequest(WebLoadRequest{page, {}});
    advance(StartingEngineBackend::kLatestSeconds - 0.05);
    EXPECT_EQ(made, 0);
    advance(0.1);
    ASSERT_EQ(made, 1);
    ASSERT_EQ(engine->loads().size(), 1);
    EXPECT_EQ(engine->loads()[0].url, page);
}

TEST_F(StartingEngine, AStopBeforeTheStartDropsTheLoadsButNotTheScripts)
{
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    bool answered = false;
    backend->evaluateJavaScript(QStringLiteral("1+1"), [&](const QVariant&) { answered = true; });
    backend->stopLoading();
    EXPECT_FALSE(backend->isLoading());
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(engine->loads().isEmpty());
    EXPECT_EQ(client.failures, 0) << "a load that never started was reported as stopped";
    advance(0.1);
    EXPECT_TRUE(answered);
}

TEST_F(StartingEngine, APageClosedBeforeTheStartNeverStartsTheEngine)
{
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    showThePlace();
    backend.reset();
    advance(StartingEngineBackend::kLatestSeconds * 2);
    processEvents();
    EXPECT_EQ(made, 0);
}

} // namespace
