// The article body on the real web engine (Chromium starts: seconds, so one test).
#include "news/article/GZNewsDetailViewController.h"
#include "platform/web/WebEngine.h"
#include "tests/news/NewsScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

class NewsArticleWebEngineTest : public corvex::test::NewsScreenFixture {
protected:
    QVariant evaluate(WebView* web, const QString& script)
    {
        QVariant result;
        bool done = false;
        web->evaluateJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }
};

} // namespace

TEST_F(NewsArticleWebEngineTest, BodyScriptsDoNotRunAndOnlyATappedLinkLeavesForTheBrowser)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    server.setOperation(QStringLiteral("news_details"), [](const StandInRequest&) {
        return StandInResponse::json(
            QStringLiteral(R"({"id":41,"title":"安全","content":"<meta http-equiv='refresh' content='0;url=https://news.example.org/auto.html'>)"
                           R"(<p>正文</p><script>document.title='x';)"
                           R"(document.body.setAttribute('data-ran','1')</script><a id='go' href='https://news.example.org/more.html'>更多</a>"})")
                .toUtf8());
    });
    auto* article = new GZNewsDetailViewController(41);
    show(article, [article] { return article->newsMode().has_value(); });
    ASSERT_TRUE(waitUntil([article] { return article->isContentHeightCalc(); }, 20000));
    EXPECT_GE(article->contentsView()->frame().height(), GZNewsDetailViewController::kMinimumBodyHeight);

    WebView* body = article->contentsView();
    // The refresh the body asks for on its own is refused: nothing opens without a tap.
    EXPECT_EQ(evaluate(body, QStringLiteral("document.title")).toString(), QString());
    EXPECT_FALSE(evaluate(body, QStringLiteral("document.body.hasAttribute('data-ran')")).toBool());

    evaluate(body, QStringLiteral("document.getElementById('go').click(); true"));
    // The tap comes after the refresh was due; only the tapped link opens.
    ASSERT_TRUE(waitUntil([this] { return !browserPages.isEmpty(); }, 10000));
    EXPECT_EQ(browserPages, QStringList{QStringLiteral("https://news.example.org/more.html")});
    advance(0.5);
    // Still the article's own page (a data: address), not the linked one.
    EXPECT_EQ(evaluate(body, QStringLiteral("location.protocol")).toString(), QStringLiteral("data:"));
    EXPECT_TRUE(evaluate(body, QStringLiteral("document.getElementById('go') !== null")).toBool());
}
