// The quiz page on the real web engine against the stand-in's quiz pages (Chromium starts:
// seconds, so one test).
#include "data/SessionManager.h"
#include "news/interact/ProgramInteractionHost.h"
#include "news/interact/ProgramInteractionView.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewBackendFactory.h"
#include "server/StandInServer.h"
#include "server/StandInWebPages.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using corvex::test::waitWithProgress;

class QuizHost final : public ViewController, public ProgramInteractionHost {
public:
    void showSharedBtn(bool hidden) override { calls << QStringLiteral("share %1").arg(hidden ? "hidden" : "shown"); }
    void showDetailInteract(const QString& url) override { calls << QStringLiteral("open ") + url; }
    QStringList calls;
};

class QuizPageWebEngineTest : public corvex::test::ScreenTest {
protected:
    QString text(const QString& script)
    {
        QVariant result;
        bool done = false;
        view->pgmInteractionWebView()->evaluateJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitWithProgress([&] { return done; })) << script.toStdString();
        return result.toString();
    }

    ProgramInteractionView* view = nullptr;
    corvex::Scoped<SessionManager> session; // nobody logged in; the user the test logs in goes with it
};

} // namespace

TEST_F(QuizPageWebEngineTest, CommandsOfTheListedHostRunAndTheHeaderGoesOnlyThere)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    StandInServer server;
    ASSERT_TRUE(server.start());
    Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
    Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
    Configuration::instance().set(QStringLiteral("makerHosts"), QStringList{QStringLiteral("127.0.0.1")});
    UserModel user;
    user.authId = QStringLiteral("U42");
    SessionManager::sharedSession().setUser(user);

    auto* host = new QuizHost;
    window()->setRootViewController(host);
    view = new ProgramInteractionView(QRectF(0, 0, 375, 667));
    host->view()->addSubview(view);
    view->showInViewController(host, QString());
    ASSERT_TRUE(waitWithProgress([&] { return !server.webPageRequests().isEmpty() && !view->pgmInteractionWebView()->isLoading(); }));
    ASSERT_TRUE(waitWithProgress([&] { return text(QStringLiteral("document.getElementById('uid') ? document.getElementById('uid').textContent : ''")) == QStringLiteral("U42"); }));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('client').textContent")), QStringLiteral("ksdxqeko_8"));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('lid').textContent")), QStringLiteral("0"));
    // The engine paints on its own schedule: give it a moment, then take the page's own widget.
    corvex::test::processEvents(800);
    corvex::test::grabPng(view->pgmInteractionWebView()->backend()->widget(), QStringLiteral("ProgramInteractionView"));

    // The page's login link is taken over: the login screen shows, the page stays.
    text(QStringLiteral("document.getElementById('login').click(); ''"));
    ASSERT_TRUE(waitWithProgress([&] { return host->presentedViewController() != nullptr; }));
    EXPECT_EQ(view->gotoUrl(), server.baseUrl() + QStringLiteral("/mobile.php?mod=interact&code=lgm&client=iOS&l_id=0"));
    EXPECT_TRUE(text(QStringLiteral("location.href")).contains(QStringLiteral("mod=interact")));
    host->dismissViewController(false);
    corvex::test::processEvents(100);

    // The same links on a page of another host name: no header, no id, and no command runs.
    const QString elsewhere = QStringLiteral("http://localhost:%1%2").arg(server.port()).arg(QString::fromLatin1(StandInWebPages::kQuizElsewherePath));
    view->showInViewController(host, elsewhere);
    ASSERT_TRUE(waitWithProgress([&] { return server.webPageRequests().size() >= 2 && !view->pgmInteractionWebView()->isLoading(); }));
    ASSERT_TRUE(waitWithProgress([&] { return text(QStringLiteral("document.title")) == QStringLiteral("别处的页面"); }));
    text(QStringLiteral("document.getElementById('share').click(); document.getElementById('login').click(); ''"));
    corvex::test::processEvents(500);
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_FALSE(host->presentedViewController());

    const QList<StandInRequest> pages = server.webPageRequests();
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.first().header("client"), QByteArray("ksdxqeko_8"));
    EXPECT_EQ(pages.first().queryValue(QStringLiteral("uid")), QStringLiteral("U42"));
    EXPECT_EQ(pages.last().path, QString::fromLatin1(StandInWebPages::kQuizElsewherePath));
    EXPECT_TRUE(pages.last().header("client").isEmpty());
    EXPECT_FALSE(pages.last().hasQueryItem(QStringLiteral("uid")));

    window()->setRootViewController(nullptr);
    corvex::test::processEvents(100);
    server.stop();
}

// Logged out, the page wipes the engine's web data and loads at once. After a first page (the
// engine's network running), a load that started while the engine still cleared its cache never
// ended: a white page under "请稍候". The page loads, with its login link for this case.
TEST_F(QuizPageWebEngineTest, LoggedOutTheQuizLoadsRightAfterTheWipeWithItsLoginLink)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    corvex::Scoped<SessionManager> session; // its wiper is the engine's own
    StandInServer server;
    ASSERT_TRUE(server.start());
    Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
    Configuration::instance().set(Configuration::kWebSiteBaseUrl, server.baseUrl());
    Configuration::instance().set(QStringLiteral("makerHosts"), QStringList{QStringLiteral("127.0.0.1")});
    auto* host = new QuizHost;
    window()->setRootViewController(host);
    view = new ProgramInteractionView(QRectF(0, 0, 375, 667));
    host->view()->addSubview(view);
    const auto loadedAfter = [&](qsizetype requests) {
        return corvex::test::waitWithProgress(
            [&] { return server.webPageRequests().size() > requests && !view->pgmInteractionWebView()->isLoading(); });
    };

    // Someone's quiz first, then they log out and the page is shown again; a few times, as the
    // race went either way.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        UserModel user;
        user.authId = QStringLiteral("U42");
        SessionManager::sharedSession().setUser(user);
        const qsizetype before = server.webPageRequests().size();
        view->showInViewController(host, QString());
        ASSERT_TRUE(loadedAfter(before));
        SessionManager::sharedSession().setUser(std::nullopt);
        corvex::test::processEvents(100);
        view->showInViewController(host, QString());
        ASSERT_TRUE(loadedAfter(before + 1)) << "the page never finished loading " << server.webPageRequests().size() << " " << before << " " << view->pgmInteractionWebView()->isLoading();
        EXPECT_TRUE(server.webPageRequests().last().queryValue(QStringLiteral("uid")).isEmpty());
        EXPECT_TRUE(corvex::test::waitWithProgress([] { return !ProgressOverlay::shared().isVisible(); })) << "\"请稍候\" stayed";
        EXPECT_EQ(text(QStringLiteral("document.getElementById('login') && !document.getElementById('login').parentElement.hidden ? "
                                      "document.getElementById('login').textContent : ''")),
                  QStringLiteral("登录后参与竞猜"));
    }

    window()->setRootViewController(nullptr);
    corvex::test::processEvents(100);
    server.stop();
}
