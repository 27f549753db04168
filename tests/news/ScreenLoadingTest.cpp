#include "news/article/GZNewsDetailViewController.h"
#include "news/article/LumoPhotoScrollViewController.h"
#include "news/list/NewsListViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"
#include "tests/news/NewsScreenFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::waitUntil;

constexpr double kAnswerDelay = 5.0;

// A screen whose first request shows the window-wide loading overlay.
struct LoadingCase {
    const char* name;
    const char* operation;
    std::function<ViewController*()> make;
};

void PrintTo(const LoadingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenLoadingTest : public corvex::test::NewsScreenFixture,
                          public ::testing::WithParamInterface<LoadingCase> {
protected:
    // A root page with a button under the screen, so a tap shows whether the overlay still takes
    // the touches.
    void showOverRoot(ViewController* screen)
    {
        auto* root = new ViewController;
        m_rootButton = new Button(QRectF(100, 300, 120, 60));
        m_rootButton->setTitle(QStringLiteral("根页按钮"));
        m_rootButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++m_rootTaps; });
        root->view()->addSubview(m_rootButton);
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        advance(0.5);
        navigation->pushViewController(screen, true);
        advance(1.0);
    }

    // Holds the operation's sample answer for a while and counts the answers sent.
    void slowDown(const QString& operation)
    {
        m_operation = operation;
        server.setSwitches(operation, StandInSwitches{.delaySeconds = kAnswerDelay});
        server.setOperation(operation, [this, operation](const StandInRequest&) {
            ++m_answersSent;
            return *server.sampleAnswer(operation);
        });
    }
    // The try that carries the credential is the one that waits for its answer.
    [[nodiscard]] bool waitForTheAnsweredTry() const
    {
        return waitUntil([this] {
            for (const StandInRequest& request : server.requestsFor(m_operation)) {
                if (!request.header("authorization").isEmpty())
                    return true;
            }
            return false;
        });
    }
    void letTheAnswerCome()
    {
        advance(kAnswerDelay + 1.0);
        ASSERT_TRUE(waitUntil([this] { return m_answersSent.load() > 0; }));
        advance(1.0);
        advance(1.0);
    }

    QString m_operation;
    std::atomic<int> m_answersSent = 0;
    Button* m_rootButton = nullptr;
    int m_rootTaps = 0;
};

TEST_P(ScreenLoadingTest, TheOverlayGoesWithTheScreenAndALateAnswerBringsNothingBack)
{
    const LoadingCase& c = GetParam();
    slowDown(QString::fromLatin1(c.operation));
    showOverRoot(c.make());
    ASSERT_TRUE(waitForTheAnsweredTry());
    ASSERT_TRUE(ProgressOverlay::shared().blocksTouches()) << "the request shows no loading overlay";

    // The screen goes while its request is out (as when a pushed message opens elsewhere).
    navigation->popViewController(true);
    advance(1.0);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible()) << "the overlay outlived its screen";
    ASSERT_TRUE(driver().tap(m_rootButton));
    EXPECT_EQ(m_rootTaps, 1) << "the page below takes no touch";

    // The answer arrives with nobody to take it.
    letTheAnswerCome();
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    ASSERT_TRUE(driver().tap(m_rootButton));
    EXPECT_EQ(m_rootTaps, 2);
}

TEST_P(ScreenLoadingTest, ALaterOverlayIsNotTakenAwayByTheScreenThatWent)
{
    const LoadingCase& c = GetParam();
    slowDown(QString::fromLatin1(c.operation));
    showOverRoot(c.make());
    ASSERT_TRUE(waitForTheAnsweredTry());
    ASSERT_TRUE(ProgressOverlay::shared().blocksTouches());
    navigation->popViewController(true);
    advance(1.0);
    // Something else shows the overlay after the screen went: the late answer leaves it alone.
    ProgressOverlay::shared().setDefaultMaskType(ProgressOverlay::MaskType::Clear);
    ProgressOverlay::shared().show(QStringLiteral("别处加载中"));
    letTheAnswerCome();
    EXPECT_TRUE(ProgressOverlay::shared().isVisible());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("别处加载中"));
    ProgressOverlay::shared().dismiss();
}

TEST_P(ScreenLoadingTest, TheAnswerHidesTheOverlayOfAScreenThatStays)
{
    const LoadingCase& c = GetParam();
    slowDown(QString::fromLatin1(c.operation));
    showOverRoot(c.make());
    ASSERT_TRUE(waitForTheAnsweredTry());
    ASSERT_TRUE(ProgressOverlay::shared().blocksTouches());
    letTheAnswerCome();
    ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().blocksTouches(); }));
    // A page's text still loading keeps a sign that lets touches through; its end takes it.
    for (WebViewTestBackend* page : WebViewTestBackend::instances()) {
        if (page->isLoading())
            page->finishLoad();
    }
    ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
}

QJsonArray newsCategories()
{
    return QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("要闻")}, {QStringLiteral("disp"), 1}},
                      QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("评论")}, {QStringLiteral("disp"), 1}}};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLoadingTest,
    ::testing::Values(
        LoadingCase{"Article", "news_details", [] { return new GZNewsDetailViewController(30101); }},
        LoadingCase{"GalleryByNewsId", "news_details", [] { return new LumoPhotoScrollViewController(30102); }},
        LoadingCase{"NewsList", "news_list", [] { return new NewsListViewController(newsCategories(), 101); }}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

} // namespace
