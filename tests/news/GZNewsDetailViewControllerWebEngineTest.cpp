// The article body on the real web engine (Chromium starts: seconds, so few tests).
#include "news/article/GZNewsDetailViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/WebEngine.h"
#include "tests/news/NewsScreenFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using corvex::test::advance;
using corvex::test::waitWithProgress;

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
        EXPECT_TRUE(waitWithProgress([&] { return done; })) << script.toStdString();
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
    ASSERT_TRUE(waitWithProgress([article] { return article->isContentHeightCalc(); }));
    EXPECT_GE(article->contentsView()->frame().height(), GZNewsDetailViewController::kMinimumBodyHeight);

    WebView* body = article->contentsView();
    // The refresh the body asks for on its own is refused: nothing opens without a tap.
    EXPECT_EQ(evaluate(body, QStringLiteral("document.title")).toString(), QString());
    EXPECT_FALSE(evaluate(body, QStringLiteral("document.body.hasAttribute('data-ran')")).toBool());

    evaluate(body, QStringLiteral("document.getElementById('go').click(); true"));
    // The tap comes after the refresh was due; only the tapped link opens.
    ASSERT_TRUE(waitWithProgress([this] { return !browserPages.isEmpty(); }));
    EXPECT_EQ(browserPages, QStringList{QStringLiteral("https://news.example.org/more.html")});
    advance(0.5);
    // Still the article's own page (a data: address), not the linked one.
    EXPECT_EQ(evaluate(body, QStringLiteral("location.protocol")).toString(), QStringLiteral("data:"));
    EXPECT_TRUE(evaluate(body, QStringLiteral("document.getElementById('go') !== null")).toBool());
}

// The body is as tall as its text and does not scroll itself: the wheel over it scrolls the
// article, as it does over the title.
TEST_F(NewsArticleWebEngineTest, TheWheelOverTheBodyScrollsTheArticle)
{
    if (!WebEngine::isAvailable())
        GTEST_SKIP() << "built without QtWebEngine";
    corvex::Scoped<WebViewBackendFactory> engine(
        std::make_shared<WebViewBackendFactory>([]() -> WebViewBackend* { return WebEngine::makeBackend(); }));
    QString body;
    for (int i = 0; i < 60; ++i)
        body += QStringLiteral("<p>第%1段：今晚的节目从七点开始，先是新闻，然后是天气预报。</p>").arg(i);
    server.setOperation(QStringLiteral("news_details"), [body](const StandInRequest&) {
        QJsonObject answer{{QStringLiteral("id"), 42}, {QStringLiteral("title"), QStringLiteral("长文")}, {QStringLiteral("content"), body}};
        return StandInResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
    auto* article = new GZNewsDetailViewController(42);
    show(article, [article] { return article->newsMode().has_value(); });
    ASSERT_TRUE(waitWithProgress([article] { return article->isContentHeightCalc(); }));
    ScrollView* page = article->scrollView();
    ASSERT_GT(page->maximumOffset().y(), 300) << "the article is taller than the screen";
    ASSERT_EQ(page->contentOffset().y(), 0);

    // Over the body's first lines, where they show in the window.
    WebView* bodyView = article->contentsView();
    QWidget* shownIn = bodyView->window();
    const QRect shown = QRect(bodyView->mapTo(shownIn, QPoint(0, 0)), bodyView->size()) & shownIn->rect();
    ASSERT_FALSE(shown.isEmpty()) << "the body shows in the window";
    driver().turnWheelAt(bodyView, bodyView->mapFrom(shownIn, shown.center()), -1);
    EXPECT_TRUE(waitWithProgress([page] { return page->contentOffset().y() > 0; }));
}
