// A few checks on the real web engine (each first load starts Chromium: seconds, so few tests),
// made as the app makes it: through the module loaded with the first page.
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewBackend.h"
#include "platform/web/WebViewTestBackend.h"
#include "server/StandInServer.h"
#include "tests/support/TestSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QWidget>
#if __has_include(<QWebEngineView>)
#define CORVEX_TEST_SEES_WEBENGINE 1
#include <QWebEngineSettings>
#include <QWebEngineView>
#endif

#include <gtest/gtest.h>

namespace {

using corvex::test::waitWithProgress;

// Makes the stand-in answer its "page" operation with a small page titled "P".
void servePage(StandInServer& server)
{
    server.setOperation(QStringLiteral("page"), [](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<html><head><title>P</title></head><body>p</body></html>";
        return response;
    });
}

struct RecordingClient final : WebViewBackend::Client {
    QList<WebNavigationAction> navigations;
    QList<WebError> failures;
    int starts = 0;
    int finishes = 0;
    QString refusedScheme;

    bool backendShouldStartLoad(const WebNavigationAction& action) override
    {
        navigations.append(action);
        return refusedScheme.isEmpty() || action.url.scheme() != refusedScheme;
    }
    void backendDidStartLoad() override { ++starts; }
    void backendDidFinishLoad() override { ++finishes; }
    void backendDidFailLoad(const WebError& error) override { failures.append(error); }

    [[nodiscard]] bool sawScheme(const QString& scheme) const
    {
        for (const auto& action : navigations) {
            if (action.url.scheme() == scheme)
                return true;
        }
        return false;
    }
};

class WebEngineBackendTest : public corvex::test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!WebEngine::isAvailable())
            GTEST_SKIP() << "built without QtWebEngine";
        backend.reset(WebEngine::makeBackend());
        backend->setClient(&client);
        QWidget* widget = backend->widget();
        widget->resize(375, 600);
        widget->show();
    }

    QVariant evaluate(const QString& script)
    {
        QVariant result;
        bool done = false;
        backend->evaluateJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitWithProgress([&] { return done; })) << script.toStdString();
        return result;
    }

    RecordingClient client;
    std::unique_ptr<WebViewBackend> backend;
};

TEST_F(WebEngineBackendTest, HtmlTextScriptsAndEveryNavigationDecided)
{
    backend->loadHTMLString(QString::fromUtf8("<html><head><title>节目</title></head><body>"
                                              "<a id='go' href='corvex://share?url=a&title=T'>go</a></body></html>"),
                            QUrl());
    ASSERT_TRUE(waitWithProgress([&] { return client.finishes == 1; }));
    ASSERT_FALSE(client.navigations.isEmpty());
    EXPECT_EQ(client.navigations.first().url, QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(client.navigations.first().mainFrame);
    EXPECT_EQ(client.starts, 1);
    EXPECT_EQ(backend->title(), QString::fromUtf8("节目"));
    EXPECT_EQ(evaluate(QStringLiteral("document.title")).toString(), QString::fromUtf8("节目"));
    EXPECT_EQ(evaluate(QStringLiteral("1 + 2")).toInt(), 3);

    // A command link started by a script reaches the decision (the scheme is registered); the
    // refused navigation reports nothing further.
    client.refusedScheme = QStringLiteral("corvex");
    evaluate(QStringLiteral("document.getElementById('go').click(); true"));
    ASSERT_TRUE(waitWithProgress([&] { return client.sawScheme(QStringLiteral("corvex")); }));
    const auto command = client.navigations.last();
    EXPECT_EQ(command.url.toString(), QStringLiteral("corvex://share?url=a&title=T"));
    EXPECT_TRUE(command.mainFrame);
    EXPECT_EQ(command.type, WebNavigationType::LinkClicked);

    // A frame inside the page is decided too, as not the main frame.
    const int before = int(client.navigations.size());
    evaluate(QStringLiteral("var f = document.createElement('iframe'); f.src = 'corvex://frame'; "
                            "document.body.appendChild(f); true"));
    ASSERT_TRUE(waitWithProgress([&] { return client.navigations.size() > before; }));
    EXPECT_FALSE(client.navigations.last().mainFrame);
    corvex::test::processEvents(200);
    EXPECT_TRUE(client.failures.isEmpty());
    EXPECT_EQ(client.finishes, 1);
}

TEST_F(WebEngineBackendTest, LoadsWithHeadersStopsAsCancelledAndReportsPhoneErrorCodes)
{
    StandInServer server;
    servePage(server);
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QStringLiteral("slow"), hold);
    ASSERT_TRUE(server.start());
    const QString endpoint = server.baseUrl() + QLatin1String(StandInServer::kEndpointPath);

    backend->loadRequest(WebLoadRequest{QUrl(endpoint + QStringLiteral("?m=live&c=page")), {{"client", "ksdxqeko_8"}}});
    ASSERT_TRUE(waitWithProgress([&] { return client.finishes == 1; }));
    ASSERT_EQ(server.requestsFor(QStringLiteral("page")).size(), 1);
    EXPECT_EQ(server.requestsFor(QStringLiteral("page")).first().header("client"), QByteArray("ksdxqeko_8"));
    EXPECT_EQ(backend->title(), QStringLiteral("P"));

    backend->loadRequest(WebLoadRequest{QUrl(endpoint + QStringLiteral("?m=live&c=slow")), {}});
    ASSERT_TRUE(waitWithProgress([&] { return backend->isLoading() && !server.requestsFor(QStringLiteral("slow")).isEmpty(); }));
    backend->stopLoading();
    ASSERT_TRUE(waitWithProgress([&] { return !client.failures.isEmpty(); }));
    EXPECT_EQ(client.failures.last().code, WebError::kCancelled);
    EXPECT_FALSE(backend->isLoading());

    // A port that was free a moment ago: nothing listens there.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), {}});
    ASSERT_TRUE(waitWithProgress([&] { return client.failures.size() == 2; }));
    EXPECT_EQ(client.failures.last().code, WebError::kCannotConnectToHost) << client.failures.last().localizedDescription.toStdString();
    EXPECT_EQ(client.failures.last().localizedDescription, QString::fromUtf8("网络不给力，请稍后再试"));
    // No error page of the engine's own: the page shown before stays.
    corvex::test::processEvents(300);
    EXPECT_EQ(evaluate(QStringLiteral("document.title")).toString().toStdString(), "P");
    EXPECT_EQ(evaluate(QStringLiteral("document.body.innerText")).toString().toStdString(), "p");

    // A page that sends a command while it still loads: the refused command ends that load, which
    // is reported (unfinished) rather than left running for good.
    server.setOperation(QStringLiteral("interrupted"), [](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<html><body><script>location.href = 'corvex://during-load';</script><p>p</p></body></html>";
        return response;
    });
    client.refusedScheme = QStringLiteral("corvex");
    backend->loadRequest(WebLoadRequest{QUrl(endpoint + QStringLiteral("?m=live&c=interrupted")), {}});
    ASSERT_TRUE(waitWithProgress([&] { return client.sawScheme(QStringLiteral("corvex")) && client.failures.size() == 3; }));
    EXPECT_EQ(client.failures.last().code, WebError::kCancelled);
    EXPECT_FALSE(backend->isLoading());
    backend.reset();
    server.stop();
}

TEST_F(WebEngineBackendTest, OnlyWebAddressesLoadAndCommandsCarryTheOriginOfTheFrameThatAsked)
{
#ifdef CORVEX_TEST_SEES_WEBENGINE
    // The engine's view joins the shown widget on the next turn of the event loop.
    ASSERT_TRUE(waitWithProgress([&] { return backend->widget()->findChild<QWebEngineView*>() != nullptr; }));
    backend->widget()->findChild<QWebEngineView*>()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
#endif
    StandInServer server;
    ASSERT_TRUE(server.start());
    const quint16 port = server.port();
    server.setOperation(QStringLiteral("page"), [port](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        // The frame comes from another host name of the same server.
        response.body = QStringLiteral("<html><head><title>P</title></head><body>"
                                       "<iframe src='http://localhost:%1/dov2012/l4.php?m=live&c=frame'></iframe></body></html>")
                            .arg(port)
                            .toUtf8();
        return response;
    });
    server.setOperation(QStringLiteral("frame"), [](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<html><body><script>location.href = 'corvex://frame-command';</script></body></html>";
        return response;
    });
    server.setOperation(QStringLiteral("other"), [](const StandInRequest&) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<html><head><title>O</title></head><body>o</body></html>";
        return response;
    });
    const QString endpoint = server.baseUrl() + QLatin1String(StandInServer::kEndpointPath);
    const auto decided = [&](const QString& text) {
        for (const auto& action : client.navigations) {
            if (action.url.toString().contains(text))
                return std::optional<WebNavigationAction>(action);
        }
        return std::optional<WebNavigationAction>();
    };

    backend->loadRequest(WebLoadRequest{QUrl(endpoint + QStringLiteral("?m=live&c=page")), {}});
    ASSERT_TRUE(waitWithProgress([&] { return client.finishes >= 1 && decided(QStringLiteral("frame-command")); }));
    const auto fromFrame = *decided(QStringLiteral("frame-command"));
    EXPECT_FALSE(fromFrame.mainFrame);
    EXPECT_EQ(fromFrame.frameOrigin.host(), QStringLiteral("localhost"));
    EXPECT_TRUE(decided(QStringLiteral("c=page"))->frameOrigin.isEmpty()); // the app's own load

    // A data: page never replaces the shown one; a web address still opens (in this view).
    evaluate(QStringLiteral("window.open('data:text/html,<title>D</title>'); true"));
    evaluate(QStringLiteral("window.open('%1?m=live&c=other'); true").arg(endpoint));
    ASSERT_TRUE(waitWithProgress([&] { return backend->title() == QStringLiteral("O"); }));
    EXPECT_FALSE(client.sawScheme(QStringLiteral("data")));
    const auto opened = decided(QStringLiteral("c=other"));
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->newWindow);
    EXPECT_EQ(opened->frameOrigin.host(), QStringLiteral("127.0.0.1"));

    // A page without a base address cannot open local files; the app cannot load them either.
    backend->loadHTMLString(QStringLiteral("<html><head><title>M</title></head><body>m</body></html>"), QUrl());
    ASSERT_TRUE(waitWithProgress([&] { return backend->title() == QStringLiteral("M"); }));
    evaluate(QStringLiteral("window.open('file:///etc/hostname'); true"));
    const qsizetype failuresBefore = client.failures.size();
    backend->loadRequest(WebLoadRequest{QUrl(QStringLiteral("file:///etc/hostname")), {}});
    ASSERT_TRUE(waitWithProgress([&] { return client.failures.size() > failuresBefore; }));
    EXPECT_EQ(client.failures.last().code, WebError::kUnsupportedURL);
    // A command the client lets through is still never loaded: no "blocked" page replaces this one.
    evaluate(QStringLiteral("location.href = 'corvex://main-command'; true"));
    ASSERT_TRUE(waitWithProgress([&] { return decided(QStringLiteral("main-command")).has_value(); }));
    corvex::test::processEvents(300);
    EXPECT_FALSE(client.sawScheme(QStringLiteral("file")));
    EXPECT_EQ(backend->title(), QStringLiteral("M"));
    EXPECT_EQ(client.failures.size(), failuresBefore + 1);
    backend.reset();
    server.stop();
}

// Header fields meant for the maker's hosts (the load's own and those of the header rule) never
// follow a redirect to another host: the page the redirect names still opens, without them; the
// page's frames, pictures and scripts carry none, as nothing could stop them on their redirects.
TEST_F(WebEngineBackendTest, HeadersForTheMakerStayWithTheMakersHostAcrossRedirects)
{
    StandInServer server;
    ASSERT_TRUE(server.start());
    const quint16 port = server.port();
    // "localhost" is another host name of the same server: a host the headers are not meant for.
    const QString elsewhere = QStringLiteral("http://localhost:%1%2").arg(port).arg(QLatin1String(StandInServer::kEndpointPath));
    const QString maker = server.baseUrl() + QLatin1String(StandInServer::kEndpointPath);
    const auto html = [](const QByteArray& body) {
        StandInResponse response;
        response.contentType = "text/html; charset=utf-8";
        response.body = body;
        return response;
    };
    const auto redirect = [](const QString& to) {
        StandInResponse response;
        response.status = 302;
        response.contentType = "text/plain; charset=utf-8";
        response.headers.append(qMakePair(QByteArray("Location"), to.toUtf8()));
        return response;
    };
    server.setOperation(QStringLiteral("hop"), [=](const StandInRequest&) { return redirect(elsewhere + QStringLiteral("?m=live&c=landing")); });
    server.setOperation(QStringLiteral("landing"), [=](const StandInRequest&) { return html("<html><head><title>L</title></head><body>l</body></html>"); });
    server.setOperation(QStringLiteral("page"), [=](const StandInRequest&) {
        return html(QStringLiteral("<html><head><title>P</title></head><body><img src='%1?m=live&c=picture-moved'>"
                                   "<iframe src='%1?m=live&c=frame-moved'></iframe></body></html>")
                        .arg(maker)
                        .toUtf8());
    });
    server.setOperation(QStringLiteral("picture-moved"), [=](const StandInRequest&) { return redirect(elsewhere + QStringLiteral("?m=live&c=picture")); });
    server.setOperation(QStringLiteral("frame-moved"), [=](const StandInRequest&) { return redirect(elsewhere + QStringLiteral("?m=live&c=frame")); });
    server.setOperation(QStringLiteral("picture"), [=](const StandInRequest&) { return html("x"); });
    server.setOperation(QStringLiteral("frame"), [=](const StandInRequest&) { return html("<html><body>f</body></html>"); });
    backend->setRequestHeaderRule([](const QUrl& url) {
        return url.host() == QStringLiteral("127.0.0.1") ? WebViewBackend::HeaderList{{"client", "ksdxqeko_8"}}
                                                         : WebViewBackend::HeaderList{};
    });
    const auto heard = [&](const QString& c) {
        QList<QByteArray> values;
        for (const StandInRequest& request : server.requestsFor(c))
            values << request.header("client");
        return values;
    };

    // The app's own load, with its header, sent on by the maker's host.
    backend->loadRequest(WebLoadRequest{QUrl(maker + QStringLiteral("?m=live&c=hop")), {{"client", "ksdxqeko_8"}}});
    ASSERT_TRUE(waitWithProgress([&] { return backend->title() == QStringLiteral("L") && client.finishes == 1; }));
    EXPECT_EQ(heard(QStringLiteral("hop")), QList<QByteArray>{"ksdxqeko_8"});
    EXPECT_EQ(heard(QStringLiteral("landing")), QList<QByteArray>{QByteArray()});
    EXPECT_TRUE(client.failures.isEmpty()) << client.failures.first().failingURL.toString().toStdString();
    EXPECT_FALSE(backend->isLoading());
    EXPECT_EQ(client.starts, 1);

    // A picture and a frame of the maker's page, each sent on elsewhere.
    backend->loadRequest(WebLoadRequest{QUrl(maker + QStringLiteral("?m=live&c=page")), {}});
    ASSERT_TRUE(waitWithProgress([&] { return backend->title() == QStringLiteral("P") && !server.requestsFor(QStringLiteral("frame")).isEmpty()
                                       && !server.requestsFor(QStringLiteral("picture")).isEmpty(); }));
    EXPECT_EQ(heard(QStringLiteral("page")), QList<QByteArray>{"ksdxqeko_8"});
    for (const char* c : {"picture-moved", "picture", "frame-moved", "frame"})
        EXPECT_EQ(heard(QString::fromLatin1(c)), QList<QByteArray>{QByteArray()}) << c;
    EXPECT_TRUE(client.failures.isEmpty());
    backend.reset();
    server.stop();
}

// What a client hears of one load, in order: "ask", "start", "finish", "fail <code>", and
// "returned" where the call that asked for the load returned.
struct OrderClient final : WebViewBackend::Client {
    QStringList heard;
    bool refuse = false;
    bool backendShouldStartLoad(const WebNavigationAction&) override
    {
        heard << QStringLiteral("ask");
        return !refuse;
    }
    void backendDidStartLoad() override { heard << QStringLiteral("start"); }
    void backendDidFinishLoad() override { heard << QStringLiteral("finish"); }
    void backendDidFailLoad(const WebError& error) override { heard << QStringLiteral("fail %1").arg(error.code); }
    [[nodiscard]] bool ended() const
    {
        return !heard.isEmpty() && (heard.last() == QLatin1String("finish") || heard.last().startsWith(QLatin1String("fail")));
    }
};

struct OrderRow {
    const char* name;
    enum class Load { Page, NothingListens, ClientRefuses, NotAWebAddress } load;
    QStringList heard; // the same from both engines, "returned" aside
};

void PrintTo(const OrderRow& row, std::ostream* os)
{
    *os << row.name;
}

// The screen tests' engine reports a load's start, end and refusal in the order the real one
// does, so a screen that reacts to them (a loading sign shown, then taken away) behaves in its
// tests as in the app.
class WebLoadOrder : public WebEngineBackendTest, public ::testing::WithParamInterface<OrderRow> {};

TEST_P(WebLoadOrder, TheTestEngineTellsALoadAsTheRealOneDoes)
{
    using Load = OrderRow::Load;
    const OrderRow& row = GetParam();
    StandInServer server;
    servePage(server);
    ASSERT_TRUE(server.start());
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QUrl url(server.baseUrl() + QLatin1String(StandInServer::kEndpointPath) + QStringLiteral("?m=live&c=page"));
    if (row.load == Load::NothingListens)
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    else if (row.load == Load::NotAWebAddress)
        url = QUrl(QStringLiteral("ftp://127.0.0.1/page"));

    OrderClient real;
    real.refuse = row.load == Load::ClientRefuses;
    backend->setClient(&real);
    backend->loadRequest(WebLoadRequest{url, {}});
    real.heard << QStringLiteral("returned");
    if (row.load == Load::ClientRefuses)
        ASSERT_TRUE(waitWithProgress([&] { return real.heard.contains(QStringLiteral("ask")); }));
    else
        ASSERT_TRUE(waitWithProgress([&] { return real.ended(); })) << real.heard.join(QLatin1Char(' ')).toStdString();
    corvex::test::processEvents(300);
    backend->setClient(nullptr);

    OrderClient test;
    test.refuse = real.refuse;
    WebViewTestBackend engine;
    engine.setClient(&test);
    engine.loadRequest(WebLoadRequest{url, {}});
    test.heard << QStringLiteral("returned");
    if (engine.isLoading()) {
        if (row.load == Load::Page)
            engine.finishLoad(QStringLiteral("P"));
        else
            engine.failLoad(WebError::kCannotConnectToHost);
    }
    corvex::test::advance(0.01);

    const auto withoutReturn = [](QStringList heard) {
        heard.removeAll(QStringLiteral("returned"));
        return heard;
    };
    EXPECT_EQ(withoutReturn(real.heard), row.heard) << real.heard.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(withoutReturn(test.heard), row.heard) << test.heard.join(QLatin1Char(' ')).toStdString();
    // The real engine tells nothing within the call that asked for the load (the test engine
    // does, for tests that drive a load to its end in one line; a screen must take both).
    EXPECT_EQ(real.heard.value(0), QStringLiteral("returned")) << real.heard.join(QLatin1Char(' ')).toStdString();
    server.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Loads, WebLoadOrder,
    ::testing::Values(OrderRow{"Page", OrderRow::Load::Page, {"ask", "start", "finish"}},
                      OrderRow{"NothingListens", OrderRow::Load::NothingListens, {"ask", "start", "fail -1004"}},
                      OrderRow{"ClientRefuses", OrderRow::Load::ClientRefuses, {"ask"}},
                      OrderRow{"NotAWebAddress", OrderRow::Load::NotAWebAddress, {"fail -1002"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The run's first page, on the real engine: it is told as loading from the next turn after it was
// asked for, while the engine is not even made, and that start ends once, when the page loaded.
TEST_F(WebEngineBackendTest, TheFirstPageIsToldAsLoadingBeforeTheEngineStartsAndEndsWhenItLoaded)
{
    StandInServer server;
    servePage(server);
    ASSERT_TRUE(server.start());
    const QUrl url(server.baseUrl() + QLatin1String(StandInServer::kEndpointPath) + QStringLiteral("?m=live&c=page"));
    int made = 0;
    StartingEngineBackend first([&made] {
        ++made;
        return WebEngine::makeBackend();
    });
    OrderClient client;
    first.setClient(&client);
    first.loadRequest(WebLoadRequest{url, {}});
    client.heard << QStringLiteral("returned");
    corvex::test::advance(0.01);
    EXPECT_EQ(client.heard, (QStringList{"returned", "start"}));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(first.isLoading());
    // Nothing shows the page's place: the engine starts at its latest time.
    corvex::test::advance(StartingEngineBackend::kLatestSeconds + 0.01);
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(waitWithProgress([&] { return client.ended(); })) << client.heard.join(QLatin1Char(' ')).toStdString();
    corvex::test::processEvents(300);
    EXPECT_EQ(client.heard, (QStringList{"returned", "start", "ask", "finish"}));
    EXPECT_FALSE(first.isLoading());
    EXPECT_EQ(first.title(), QStringLiteral("P"));
    first.setClient(nullptr);
    server.stop();
}

struct ErrorCase {
    const char* name;
    int chromium;
    bool certificate;
    int phone;
};

class WebEngineErrorCodes : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WebEngineErrorCodes, MapToThePhoneCodes)
{
    EXPECT_EQ(WebEngine::phoneErrorCode(GetParam().chromium, GetParam().certificate), GetParam().phone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebEngineErrorCodes,
    ::testing::Values(ErrorCase{"aborted", -3, false, WebError::kCancelled},
                      ErrorCase{"timed_out", -7, false, WebError::kTimedOut},
                      ErrorCase{"refused", -102, false, WebError::kCannotConnectToHost},
                      ErrorCase{"no_host", -105, false, WebError::kCannotFindHost},
                      ErrorCase{"offline", -106, false, WebError::kNotConnectedToInternet},
                      ErrorCase{"cert_range", -202, false, WebError::kServerCertificateUntrusted},
                      ErrorCase{"cert_domain", -1, true, WebError::kServerCertificateUntrusted},
                      ErrorCase{"unknown_scheme", -302, false, WebError::kUnsupportedURL},
                      ErrorCase{"other", -999999, false, WebError::kUnknown}),
    [](const auto& info) { return std::string(info.param.name); });



// A screen left at once (its page stopped before the engine told the load's start) leaves no load
// behind: the page is never asked for, and nothing is told of it, as nothing was told before.
TEST_F(WebEngineBackendTest, AStopBeforeTheLoadStartedStopsItUntold)
{
    StandInServer server;
    servePage(server);
    ASSERT_TRUE(server.start());
    const QUrl url(server.baseUrl() + QLatin1String(StandInServer::kEndpointPath) + QStringLiteral("?m=live&c=page"));
    OrderClient stopped;
    backend->setClient(&stopped);
    backend->loadRequest(WebLoadRequest{url, {}});
    backend->stopLoading();
    corvex::test::processEvents(1500);
    EXPECT_TRUE(stopped.heard.isEmpty()) << stopped.heard.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(server.requestsFor(QStringLiteral("page")).isEmpty()) << "the stopped page was loaded all the same";
    EXPECT_FALSE(backend->isLoading());

    // The next load goes on as ever.
    OrderClient next;
    backend->setClient(&next);
    backend->loadRequest(WebLoadRequest{url, {}});
    ASSERT_TRUE(waitWithProgress([&] { return next.ended(); }));
    EXPECT_EQ(next.heard, (QStringList{"ask", "start", "finish"}));
    backend->setClient(nullptr);
    server.stop();
}

} // namespace

struct FlagsCase {
    const char* name;
    const char* users;
    const char* passed;
};

class WebEngineFlags : public ::testing::TestWithParam<FlagsCase> {};

// The engine's own log stays off the terminal unless the user asked for it.
TEST_P(WebEngineFlags, KeepTheUsersAndAddTheQuietLogLevel)
{
    EXPECT_EQ(WebEngine::chromiumFlags(GetParam().users), QByteArray(GetParam().passed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebEngineFlags,
    ::testing::Values(FlagsCase{"None", "", "--log-level=3"}, FlagsCase{"Blank", "  ", "--log-level=3"},
                      FlagsCase{"Others", "--disable-gpu --no-zygote", "--disable-gpu --no-zygote --log-level=3"},
                      FlagsCase{"UsersLevel", "--log-level=0", "--log-level=0"},
                      FlagsCase{"UsersLogging", "--enable-logging=stderr --v=1", "--enable-logging=stderr --v=1"}),
    [](const auto& info) { return std::string(info.param.name); });
