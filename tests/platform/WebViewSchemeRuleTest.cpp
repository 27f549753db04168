// The web view's one rule for the loads the app starts and the new windows a page asks for, as
// the screen tests' engine applies it (the real engine is checked in WebEngineBackendTest).
#include "platform/web/WebViewTestBackend.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Answers yes to every load it is asked about, so any load that does not start is the backend's
// own rule. It records each question, each start and each failure for the checks.
struct Client final : WebViewBackend::Client {
    QList<WebNavigationAction> asked;
    QList<WebError> failures;
    int starts = 0;
    bool backendShouldStartLoad(const WebNavigationAction& action) override
    {
        asked.append(action);
        return true;
    }
    void backendDidStartLoad() override { ++starts; }
    void backendDidFinishLoad() override {}
    void backendDidFailLoad(const WebError& error) override { failures.append(error); }
};

struct SchemeCase {
    const char* name;
    const char* url;
    // Loads means the client is asked once and the load starts. DecidedNeverLoaded means it is
    // asked once but the load neither starts nor fails. Refused means it is never asked and
    // exactly one failure is reported.
    enum class Outcome { Loads, DecidedNeverLoaded, Refused } outcome;
};

using Outcome = SchemeCase::Outcome;

class WebViewSchemeRule : public corvex::test::AppTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(WebViewSchemeRule, AppLoadsAndNewWindowsAreWebAddressesOnly)
{
    const auto& c = GetParam();
    const QUrl url(QString::fromLatin1(c.url));
    {
        WebViewTestBackend backend;
        Client client;
        backend.setClient(&client);
        backend.loadRequest(WebLoadRequest{url, {}});
        EXPECT_EQ(client.starts, c.outcome == Outcome::Loads ? 1 : 0);
        EXPECT_EQ(client.asked.size(), c.outcome == Outcome::Refused ? 0 : 1);
        EXPECT_EQ(client.failures.size(), c.outcome == Outcome::Refused ? 1 : 0);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(client.failures.first().code, WebError::kUnsupportedURL);
        }
    }
    {
        // A fresh backend and client keep the counts of the first half from carrying over. The
        // action is a subframe's request for a new window, answered true only for the Loads cases,
        // http and https.
        WebViewTestBackend backend;
        Client client;
        backend.setClient(&client);
        WebNavigationAction action;
        action.url = url;
        action.mainFrame = false;
        action.newWindow = true;
        EXPECT_EQ(backend.simulateNavigation(action), c.outcome == Outcome::Loads);
        EXPECT_EQ(client.asked.size(), c.outcome == Outcome::Refused ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, WebViewSchemeRule,
    ::testing::Values(SchemeCase{"Http", "http://127.0.0.1:8787/a", Outcome::Loads},
                      SchemeCase{"Https", "https://127.0.0.1/a", Outcome::Loads},
                      SchemeCase{"Command", "corvex://share?title=T", Outcome::DecidedNeverLoaded},
                      SchemeCase{"Data", "data:text/html,<b>x</b>", Outcome::Refused},
                      SchemeCase{"File", "file:///etc/hostname", Outcome::Refused},
                      SchemeCase{"AboutBlank", "about:blank", Outcome::Refused},
                      SchemeCase{"Javascript", "javascript:alert(1)", Outcome::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebViewOrigin, IsSchemeHostAndPortOnly)
{
    // Path, query and fragment are dropped. An address with no host, like about:blank, gives an
    // empty origin.
    EXPECT_EQ(WebViewBackend::originOf(QUrl(QStringLiteral("http://quiz.example:8080/a/b?c=d#e"))),
              QUrl(QStringLiteral("http://quiz.example:8080")));
    EXPECT_TRUE(WebViewBackend::originOf(QUrl(QStringLiteral("about:blank"))).isEmpty());
}

} // namespace
