// The first web page of a run: its screen draws and comes to rest before the engine starts, and
// everything asked of the page meanwhile reaches the engine once it is in, in order. A load
// asked for meanwhile is told as started at once, and that start ends on every road.
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/support/ScreenTest.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;
using corvex::test::processEvents;

// Hears the page as a screen does; `told` lists what it heard, in order ("start", "finish",
// "fail <code>").
struct Client final : WebViewBackend::Client {
    // Each address the engine put to the client for a decision, in order; the first test expects
    // both queued loads here, the request's and the HTML base.
    QList<QUrl> asked;
    QStringList told;
    QList<WebError> errors;
    int starts = 0;
    int failures = 0;
    // When set, backendShouldStartLoad turns every load down; the ClientRefuses road sets it
    // before its load is asked for.
    bool refuse = false;
    bool backendShouldStartLoad(const WebNavigationAction& action) override
    {
        asked.append(action.url);
        return !refuse;
    }
    void backendDidStartLoad() override
    {
        ++starts;
        told << QStringLiteral("start");
    }
    void backendDidFinishLoad() override { told << QStringLiteral("finish"); }
    void backendDidFailLoad(const WebError& error) override
    {
        ++failures;
        errors.append(error);
        told << QStringLiteral("fail %1").arg(error.code);
    }
};

// The backend gets a factory that counts each call in `made`, returns null while engineCanStart is
// false, and otherwise makes a WebViewTestBackend kept in `engine`; its widget is placed 64 points
// down a 375x667 screen, so 64 + 603 fills the screen's height.
class StartingEngine : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        backend = std::make_unique<StartingEngineBackend>([this]() -> WebViewBackend* {
            ++made;
            if (!engineCanStart)
                return nullptr;
            // `engine` is a QPointer, so if the backend deletes the engine it reads as null
            // instead of dangling; tests assert it before use.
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
        // The backend, whose factory captures this fixture, is destroyed before the base teardown
        // runs.
        backend.reset();
        ScreenTest::TearDown();
    }

    // Showing the place and pumping events gives the page its first paint, which is where the wait
    // for rest begins.
    void showThePlace()
    {
        backend->widget()->show();
        processEvents(50);
    }

    int made = 0;
    bool engineCanStart = true;
    QPointer<WebViewTestBackend> engine;
    Client client;
    View* screen = nullptr;
    std::unique_ptr<StartingEngineBackend> backend;
};

TEST_F(StartingEngine, StartsOnceTheShownPageRestsAndHandsOverWhatWasAskedInOrder)
{
    const QUrl page(QStringLiteral("https://example.com/help"));
    // The header rule is set before any load, so it applies to the load queued next.
    backend->setRequestHeaderRule([](const QUrl&) { return WebViewBackend::HeaderList{{"X-Client", "tv"}}; });
    backend->setJavaScriptEnabled(false);
    backend->loadRequest(WebLoadRequest{page, {{"X-Own", "1"}}});
    QVariant answer;
    backend->evaluateJavaScript(QStringLiteral("document.title"), [&](const QVariant& result) { answer = result; });
    backend->loadHTMLString(QStringLiteral("<p>页</p>"), QUrl(QStringLiteral("https://example.com/base")));

    // Before the engine: nothing made, the page tells what it is about to show.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(backend->isLoading());
    // With several loads queued, url reports the last one asked for (the HTML's base address), not
    // the first.
    EXPECT_EQ(backend->url(), QUrl(QStringLiteral("https://example.com/base")));
    EXPECT_FALSE(backend->canGoBack());

    showThePlace();
    EXPECT_EQ(made, 0) << "the engine started in the same turn as the page's first paint";
    // Twice the rest time plus a margin, so the rest after the first paint has surely passed.
    advance(StartingEngineBackend::kRestSeconds * 2 + 0.01);
    processEvents();
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->loads().size(), 2);
    EXPECT_EQ(engine->loads()[0].url, page);
    // The request's own header comes first and the rule's header is appended after it.
    const QList<QPair<QByteArray, QByteArray>> headers{{"X-Own", "1"}, {"X-Client", "tv"}};
    EXPECT_EQ(engine->loads()[0].headers, headers);
    EXPECT_EQ(engine->loads()[1].html, QStringLiteral("<p>页</p>"));
    EXPECT_EQ(engine->scripts(), QStringList{QStringLiteral("document.title")});
    EXPECT_FALSE(engine->isJavaScriptEnabled());
    // The engine's decisions and reports reach the page's client.
    EXPECT_EQ(client.asked, (QList<QUrl>{page, QUrl(QStringLiteral("https://example.com/base"))}));
    // At least one start must reach the client; how many the engine itself adds is left open here.
    EXPECT_GE(client.starts, 1);
    // Its view fills the page's place.
    ASSERT_NE(engine->widget(), nullptr);
    EXPECT_TRUE(backend->widget()->isAncestorOf(engine->widget()));
    // In the place's own coordinates this is the rect (0, 0, 375, 603).
    EXPECT_EQ(engine->widget()->geometry(), backend->widget()->rect());
    // The script's answer comes back on a later turn, so time moves on before it is checked.
    advance(0.1);
    EXPECT_TRUE(answer.isValid());

    // Later calls go straight to the engine.
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/next")), {}});
    // Once the engine exists nothing is queued: the load reaches it within the call.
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
        // The 0.001 slack keeps float sums from adding a step: for 1.0 seconds, ten additions of
        // 0.1 give 0.9999999999999999, which is not below 0.999, so exactly ten steps run and x
        // goes from 375 to 175.
        for (double moved = 0; moved < seconds - 0.001; moved += 0.1) {
            x -= 20;
            screen->setFrame(QRectF(x, 0, 375, 667));
            advance(0.1);
            processEvents();
        }
    };
    slide(1.0);
    EXPECT_EQ(made, 0) << "the engine started while the page's screen still moved";
    // Together with the first second, this runs just past kLatestSeconds while the frame still
    // moves every step.
    slide(StartingEngineBackend::kLatestSeconds - 1.0 + 0.1);
    EXPECT_EQ(made, 1) << "a page that keeps moving does not start its engine at its latest time";
}

TEST_F(StartingEngine, AHiddenPageStartsItsEngineAtTheLatestTime)
{
    const QUrl page(QStringLiteral("https://example.com/attribution"));
    backend->loadRequest(WebLoadRequest{page, {}});
    // Never shown, the page never rests, so only the latest-time deadline can start the engine:
    // nothing at 0.05 before it, one engine at 0.05 after.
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
    // The stop comes in the same turn as the load, before its start would be told on the next
    // turn, so the client hears neither start nor end.
    backend->stopLoading();
    EXPECT_FALSE(backend->isLoading());
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    ASSERT_EQ(made, 1);
    EXPECT_TRUE(engine->loads().isEmpty());
    EXPECT_TRUE(client.told.isEmpty()) << "a load stopped before it was told as started was told";
    // The script queued before the stop still reaches the engine, and its answer arrives a turn
    // later.
    advance(0.1);
    EXPECT_TRUE(answered);
}

// How a load asked for before the engine started ends, and what the page's client hears.
struct EndRow {
    const char* name;
    const char* url;
    // The road picks what the test does to end the load; Nothing leaves the ending to the address
    // alone.
    enum class Road { EngineFinishes, EngineFails, StoppedBeforeStart, ClientRefuses, EngineCannotStart, Nothing } road;
    // The whole list the client must have heard once the load has ended, compared as text
    // including the error code.
    QStringList told;
};

// Lets gtest print a row in failure messages by its name alone.
void PrintTo(const EndRow& row, std::ostream* os)
{
    *os << row.name;
}

class StartingEngineEnds : public StartingEngine, public ::testing::WithParamInterface<EndRow> {};

TEST_P(StartingEngineEnds, EveryStartToldBeforeTheEngineGetsItsEnd)
{
    using Road = EndRow::Road;
    const EndRow& row = GetParam();
    // The road is turned into the client's answer and the factory's behaviour before the load is
    // asked for.
    client.refuse = row.road == Road::ClientRefuses;
    engineCanStart = row.road != Road::EngineCannotStart;
    backend->loadRequest(WebLoadRequest{QUrl(QString::fromLatin1(row.url)), {}});
    // As the engine does, nothing is told within the call; on the next turn the page's screen
    // learns that its page loads, long before the engine is in.
    EXPECT_TRUE(client.told.isEmpty());
    // One short turn: enough for the next-turn start notice, far below any engine start.
    advance(0.01);
    // A Nothing row's address may never give a start, so these checks are skipped for it.
    if (row.road != Road::Nothing) {
        EXPECT_EQ(client.told, QStringList{"start"}) << "the load was not told as started when asked for";
        EXPECT_TRUE(backend->isLoading());
        EXPECT_EQ(made, 0);
    }
    if (row.road == Road::StoppedBeforeStart)
        backend->stopLoading();
    showThePlace();
    // Past the latest time, so the engine is made whether or not the shown place came to rest.
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    processEvents();
    EXPECT_EQ(made, 1);
    // Only when the engine itself is still loading does the test finish or fail it; on the other
    // roads the backend has already ended the start, and `engine` is null when the factory
    // returned none.
    if (engine && engine->isLoading()) {
        EXPECT_EQ(client.told, QStringList{"start"}) << "the engine's own start was told a second time";
        EXPECT_TRUE(backend->isLoading());
        if (row.road == Road::EngineFinishes)
            engine->finishLoad(QStringLiteral("页"));
        else if (row.road == Road::EngineFails)
            engine->failLoad(WebError::kCannotConnectToHost);
    }
    // Gives the end a turn to reach the client before the whole list is compared.
    advance(0.1);
    processEvents();
    EXPECT_EQ(client.told, row.told);
    EXPECT_FALSE(backend->isLoading());
    // With no engine, the failure carries WebEngine::unavailableText as its description.
    if (row.road == Road::EngineCannotStart) {
        ASSERT_EQ(client.errors.size(), 1);
        EXPECT_EQ(client.errors.first().localizedDescription, WebEngine::unavailableText());
    }
}

// The lambda turns each row's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Roads, StartingEngineEnds,
    ::testing::Values(
        EndRow{"EngineFinishes", "https://example.com/help", EndRow::Road::EngineFinishes, {"start", "finish"}},
        EndRow{"EngineFails", "https://example.com/help", EndRow::Road::EngineFails, {"start", "fail -1004"}},
        EndRow{"StoppedBeforeStart", "https://example.com/help", EndRow::Road::StoppedBeforeStart, {"start", "fail -999"}},
        EndRow{"ClientRefuses", "https://example.com/help", EndRow::Road::ClientRefuses, {"start", "fail -999"}},
        EndRow{"EngineCannotStart", "https://example.com/help", EndRow::Road::EngineCannotStart, {"start", "fail -1002"}},
        // The engine turns down an address it never loads, with its own failure.
        EndRow{"NotAWebAddress", "ftp://example.com/help", EndRow::Road::Nothing, {"start", "fail -1002"}},
        // A command is decided, never loaded: no start to end.
        EndRow{"Command", "corvex://share?title=T", EndRow::Road::Nothing, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartingEngine, WithoutAnEngineEveryLoadFailsSayingWhy)
{
    // Every load here asks the factory for an engine that never comes, so each call counts in
    // `made`.
    engineCanStart = false;
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    EXPECT_EQ(client.told, (QStringList{"start", "fail -1002"}));
    // A later load asks again for an engine, which cannot be made either: it fails too.
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/next")), {}});
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    EXPECT_EQ(made, 2);
    ASSERT_GE(client.told.size(), 3);
    EXPECT_EQ(client.told.last(), QStringLiteral("fail -1002")) << client.told.join(QLatin1Char(' ')).toStdString();
    // Whatever starts were told, each must be matched by a failure, so no start is left open.
    EXPECT_LE(client.told.count(QStringLiteral("start")), client.told.count(QStringLiteral("fail -1002")))
        << "a start was left without its end";
    EXPECT_FALSE(backend->isLoading());
    // One error per load, both saying the engine is unavailable.
    ASSERT_EQ(client.errors.size(), 2);
    EXPECT_EQ(client.errors.last().localizedDescription, WebEngine::unavailableText());
}

TEST_F(StartingEngine, ALoadAfterARefusedOneIsToldOnceAndEndsOnce)
{
    // The first load is refused when the engine asks; the second, allowed, loads.
    struct PickyClient final : WebViewBackend::Client {
        QStringList told;
        bool backendShouldStartLoad(const WebNavigationAction& action) override
        {
            // Any address whose path ends in "refused" is turned down; the rest may load.
            return !action.url.path().endsWith(QLatin1String("refused"));
        }
        void backendDidStartLoad() override { told << QStringLiteral("start"); }
        void backendDidFinishLoad() override { told << QStringLiteral("finish"); }
        void backendDidFailLoad(const WebError& error) override { told << QStringLiteral("fail %1").arg(error.code); }
    } picky;
    backend->setClient(&picky);
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/refused")), {}});
    // Both loads are queued before the engine exists; the engine is asked about each in order.
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    advance(StartingEngineBackend::kLatestSeconds + 0.01);
    processEvents();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->isLoading());
    advance(0.1);
    processEvents();
    // The refused load ends without a word to the client, so the single start told stays open for
    // the load that goes on.
    EXPECT_EQ(picky.told, QStringList{"start"}) << "the refused load ended the start of the one that loads";
    engine->finishLoad();
    EXPECT_EQ(picky.told, (QStringList{"start", "finish"}));
    // The backend outlives this body until TearDown, so it must drop the local client before
    // `picky` goes out of scope.
    backend->setClient(nullptr);
}

TEST_F(StartingEngine, APageClosedBeforeTheStartNeverStartsTheEngine)
{
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("https://example.com/help")), {}});
    showThePlace();
    // Destroying the backend while it waits cancels the pending start: even twice the latest time
    // later the factory is never called.
    backend.reset();
    advance(StartingEngineBackend::kLatestSeconds * 2);
    processEvents();
    EXPECT_EQ(made, 0);
}

} // namespace
