/*
 * Drives CXWebModViewController through a test web backend that records loads, scripts and stops.
 * The tests check which address or HTML text reaches the engine, how the bar title and the loading
 * sign follow load events, and how a load cancelled by leaving the tab is repeated once on return.
 * WebModPageTest swaps in the test backend factory. Its show() builds a tab container with the
 * page's navigation stack on the first tab, then reads the page's backend back. Parameterised
 * suites cover page titles and failure codes. WebModuleInTheRemote opens a module from a saved
 * remote through CorvexSDK, with a picture loader that draws a sun for every address.
 */
#include "engine/CXModelConfigModel.h"
#include "engine/screens/CXWebModViewController.h"
#include "engine/screens/CorvexSDK.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebView.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/engine/screens/FacadeFixture.h"
#include "tests/support/ScreenTest.h"

#include <QImage>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

namespace {

using corvex::test::advance;

// A remote's tab container with the web module page on the first tab and another page beside it.
class WebModPageTest : public corvex::test::ScreenTest {
protected:
    // Call this after setting the page's address or HTML text: laying out the window loads the
    // page's view, and that starts the first load.
    void show(CXWebModViewController* page, const QString& moduleName = QStringLiteral("天气"))
    {
        page->setTitle(moduleName);
        tabs = new TabBarController();
        other = new ViewController();
        other->setTitle(QStringLiteral("遥控器"));
        // The page gets its own navigation stack on the first tab, and the whole tab container
        // sits in an outer navigation stack, the way a remote is shown from the home.
        tabs->setViewControllers({new NavigationController(page), other});
        window()->setRootViewController(new NavigationController(tabs));
        // advance(0) lays the window out, which creates the page's web view and its backend.
        advance(0);
        ASSERT_NE(page->webView(), nullptr);
        // qobject_cast gives null if the factory made another kind of backend; the assertion stops
        // the test there.
        backend = qobject_cast<WebViewTestBackend*>(page->webView()->backend());
        ASSERT_NE(backend, nullptr);
    }

    // Installs the test backend factory for the fixture's lifetime, so every web view made in the
    // test records its loads.
    corvex::Scoped<WebViewBackendFactory> webBackends{WebViewTestBackend::factory()};
    // QPointer handles become null if the window deletes these controllers, instead of dangling.
    QPointer<TabBarController> tabs;
    QPointer<ViewController> other;
    // Set by show(); it stays null until then.
    WebViewTestBackend* backend = nullptr;
};

TEST_F(WebModPageTest, LinkWithoutSchemeLoadsOverHttpAndKeepsTheCompletedAddress)
{
    auto* page = CXWebModViewController::initWithUrlString(QStringLiteral("m.example.com/weather?id=3"));
    show(page);
    ASSERT_EQ(backend->loads().size(), 1);
    EXPECT_EQ(backend->loads().first().url, QUrl(QStringLiteral("http://m.example.com/weather?id=3")));
    EXPECT_EQ(page->urlString(), QStringLiteral("http://m.example.com/weather?id=3"));

    page->reloadRequest();
    EXPECT_EQ(backend->loads().last().url, QUrl(QStringLiteral("http://m.example.com/weather?id=3")));

    auto* secure = CXWebModViewController::initWithUrlString(QStringLiteral("https://m.example.com/a"));
    // Calling view() alone, without a window, creates the web view and starts the load. An https
    // address is loaded as given. The page was never put in the window, so the test deletes it
    // itself.
    secure->view();
    ASSERT_NE(secure->webView(), nullptr);
    auto* secureBackend = qobject_cast<WebViewTestBackend*>(secure->webView()->backend());
    ASSERT_NE(secureBackend, nullptr);
    EXPECT_EQ(secureBackend->loads().first().url, QUrl(QStringLiteral("https://m.example.com/a")));
    delete secure;
}

TEST_F(WebModPageTest, HtmlTextWinsOverTheLink)
{
    auto* page = CXWebModViewController::initWithUrlString(QStringLiteral("http://m.example.com/"));
    // With both an address and HTML text set, only one load happens: the HTML, with an empty base
    // URL.
    page->setHtmlString(QStringLiteral("<p>节目</p>"));
    show(page);
    ASSERT_EQ(backend->loads().size(), 1);
    EXPECT_EQ(backend->loads().first().kind, WebViewTestBackend::Load::Kind::HTML);
    EXPECT_EQ(backend->loads().first().html, QStringLiteral("<p>节目</p>"));
    EXPECT_TRUE(backend->loads().first().url.isEmpty());
}

TEST_F(WebModPageTest, AnEmptyHtmlTextShowsAnEmptyPageWithoutError)
{
    // Empty HTML still gives an HTML load. urlString() stays empty rather than being completed to
    // a bare scheme.
    auto* page = CXWebModViewController::initWithHTMLString(QString());
    show(page);
    ASSERT_EQ(backend->loads().size(), 1);
    EXPECT_EQ(backend->loads().first().kind, WebViewTestBackend::Load::Kind::HTML);
    EXPECT_TRUE(backend->loads().first().html.isEmpty());
    EXPECT_TRUE(backend->loads().first().url.isEmpty());
    EXPECT_TRUE(page->urlString().isEmpty()); // never completed to "http://"
    // Finishing the load hides the loading sign and clears the unfinished flag.
    backend->finishLoad();
    advance(0);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    EXPECT_FALSE(page->isUnfinished());

    // Coming back after a cancelled load shows the empty text again, not an address.
    tabs->setSelectedIndex(1);
    advance(0);
    tabs->setSelectedIndex(0);
    advance(0);
    // Every recorded load, including any made on return, is HTML; none is an address load.
    for (const auto& load : backend->loads())
        EXPECT_EQ(load.kind, WebViewTestBackend::Load::Kind::HTML);
}

// name becomes the test-name suffix, pageTitle is the document title reported when the load
// finishes, and shown is the bar title the test expects.
struct TitleCase {
    const char* name;
    const char* pageTitle;
    const char* shown;
};

class WebModPageTitle : public WebModPageTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(WebModPageTitle, PageTitleReplacesTheModuleNameUnlessEmpty)
{
    auto* page = CXWebModViewController::initWithHTMLString(QStringLiteral("<p>x</p>"));
    show(page, QStringLiteral("天气"));
    // The page reads the title through a script on document.title. The check below confirms that
    // script was run.
    backend->finishLoad(QString::fromUtf8(GetParam().pageTitle));
    advance(0);
    EXPECT_EQ(page->navigationItem()->title(), QString::fromUtf8(GetParam().shown));
    EXPECT_TRUE(backend->scripts().contains(QStringLiteral("document.title")));
    EXPECT_FALSE(page->isUnfinished());
}

// An empty document title keeps the module name "天气" as the bar title.
INSTANTIATE_TEST_SUITE_P(Cases, WebModPageTitle,
                         ::testing::Values(TitleCase{"page_title", "今日天气", "今日天气"},
                                           TitleCase{"empty_title_keeps_module_name", "", "天气"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebModPageTest, LoadCancelledByLeavingTheTabReloadsOnceOnReturn)
{
    auto* page = CXWebModViewController::initWithHTMLString(QStringLiteral("<p>节目</p>"));
    show(page);
    // While the first load runs, the shared overlay shows a spinner.
    ASSERT_TRUE(backend->isLoading());
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner);

    tabs->setSelectedIndex(1); // leaving stops the load: a cancelled load
    advance(0);
    // At least one stop is counted, since leaving the tab may stop the web view more than once.
    EXPECT_GE(backend->stopCount(), 1);
    EXPECT_TRUE(page->isUnfinished());
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());

    tabs->setSelectedIndex(0);
    advance(0);
    // Returning reloads the cancelled page once, making two loads in all.
    ASSERT_EQ(backend->loads().size(), 2);
    EXPECT_EQ(backend->loads().last().html, QStringLiteral("<p>节目</p>"));
    backend->finishLoad(QStringLiteral("T"));
    EXPECT_FALSE(page->isUnfinished());

    // A load that finished is not repeated.
    tabs->setSelectedIndex(1);
    advance(0);
    tabs->setSelectedIndex(0);
    advance(0);
    // The second return finds the load finished and adds no load.
    EXPECT_EQ(backend->loads().size(), 2);
}

// The module page as the run's first web page, whose engine starts only once the page is on
// view: the loading sign shows meanwhile; leaving the tab before the engine has started ends it
// as a cancelled load, so coming back loads the page again (once), and its end takes the sign.
TEST_F(WebModPageTest, TheFirstPageLeftWhileItsEngineStartsLoadsAgainOnReturn)
{
    // The factory wraps each web view's backend in a StartingEngineBackend whose real engine is
    // made later through the callback. made counts the engines created, and engine tracks the last
    // one.
    QPointer<WebViewTestBackend> engine;
    int made = 0;
    corvex::Scoped<WebViewBackendFactory> startingEngine{std::make_shared<WebViewBackendFactory>([&] {
        return new StartingEngineBackend([&]() -> WebViewBackend* {
            ++made;
            engine = new WebViewTestBackend();
            return engine;
        });
    })};
    auto* page = CXWebModViewController::initWithUrlString(QStringLiteral("http://m.example.com/weather"));
    page->setTitle(QStringLiteral("天气"));
    tabs = new TabBarController();
    other = new ViewController();
    other->setTitle(QStringLiteral("遥控器"));
    tabs->setViewControllers({new NavigationController(page), other});
    window()->setRootViewController(new NavigationController(tabs));
    // 0.05 seconds in, the engine has not been made, but the spinner already shows. The streamed
    // text is only the failure message.
    advance(0.05);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner) << "no sign while the engine starts";

    // Taps the centre of a tab item as a user would, so the switch goes through the tab bar's own
    // handling.
    const auto tapTab = [&](int index) { return driver().tapAt(tabs->tabBar(), tabs->tabBar()->itemRect(index).center()); };
    ASSERT_TRUE(tapTab(1));
    advance(0.05);
    ASSERT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible()) << "the sign outlived the page's tab";
    // The load stopped before the engine started leaves the page unfinished.
    EXPECT_TRUE(page->isUnfinished()) << "the load stopped before the engine started is not taken up again";

    ASSERT_TRUE(tapTab(0));
    advance(0.05);
    ASSERT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Spinner);
    // Advancing by kLatestSeconds lets the engine start. Exactly one engine is made, and it
    // receives exactly one load: the repeated page address.
    advance(StartingEngineBackend::kLatestSeconds);
    ASSERT_EQ(made, 1);
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->loads().size(), 1) << "the stopped load reached the engine too";
    EXPECT_EQ(engine->loads().first().url, QUrl(QStringLiteral("http://m.example.com/weather")));
    // The engine's finished load takes the sign away and clears the unfinished flag.
    engine->finishLoad(QStringLiteral("晴"));
    advance(0.05);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    EXPECT_FALSE(page->isUnfinished());
}

// code is passed to failLoad; message says whether an Info overlay showing the error text is
// expected.
struct FailureCase {
    const char* name;
    int code;
    bool message;
};

class WebModPageFailure : public WebModPageTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebModPageFailure, ShowsTheErrorExceptForCancelAndCode101)
{
    auto* page = CXWebModViewController::initWithUrlString(QStringLiteral("http://m.example.com/"));
    show(page);
    backend->failLoad(GetParam().code, QStringLiteral("无法连接服务器"));
    advance(0);
    if (GetParam().message) {
        EXPECT_EQ(ProgressOverlay::shared().kind(), ProgressOverlay::Kind::Info);
        EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("无法连接服务器"));
    } else {
        EXPECT_FALSE(ProgressOverlay::shared().isVisible());
    }
    // Only a cancelled load marks the page unfinished; a connection failure and code 101 do not.
    EXPECT_EQ(page->isUnfinished(), GetParam().code == WebError::kCancelled);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebModPageFailure,
                         ::testing::Values(FailureCase{"cannot_connect", WebError::kCannotConnectToHost, true},
                                           FailureCase{"cancelled", WebError::kCancelled, false},
                                           FailureCase{"cannot_show_url", 101, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tab container is pushed onto an outer stack whose bar is hidden. The home button must pop
// that stack back to the page below and show its bar again.
TEST_F(WebModPageTest, HomeLeavesTheWholeRemoteAndShowsTheBarBelow)
{
    auto* below = new ViewController();
    auto* outer = new NavigationController(below);
    window()->setRootViewController(outer);
    auto* page = CXWebModViewController::initWithUrlString(QStringLiteral("m.example.com"));
    page->setTitle(QStringLiteral("天气"));
    tabs = new TabBarController();
    tabs->setViewControllers({new NavigationController(page)});
    // The outer bar is hidden before the push, as the app does when it shows a remote.
    outer->setNavigationBarHidden(true);
    outer->pushViewController(tabs, false);
    advance(1);
    ASSERT_EQ(outer->topViewController(), tabs.data());

    // The user taps the way home at the left of the page's bar.
    auto* inner = page->navigationController();
    ASSERT_NE(inner, nullptr);
    // The inner bar carries exactly one button, the way home.
    ASSERT_EQ(inner->navigationBar()->itemButtons().size(), 1);
    Button* homeButton = inner->navigationBar()->itemButtons().first();
    // The button's centre lies in the left half of the bar.
    EXPECT_LT(homeButton->frame().center().x(), inner->navigationBar()->bounds().center().x());
    ASSERT_TRUE(driver().tap(homeButton));
    advance(1);
    EXPECT_EQ(outer->topViewController(), below);
    EXPECT_FALSE(outer->isNavigationBarHidden());
}

// The module pictures of the module server: a sun for every address.
class SunPictureLoader final : public ImageUrlLoader {
public:
    // Ignores the address and draws a 60 x 60 transparent image with an orange circle. The
    // completion is queued on context, so it runs on a later turn of the event loop. If context is
    // deleted before then, Qt drops the queued call.
    void loadImage(const QUrl&, QObject* context, Completion done) override
    {
        QImage sun(60, 60, QImage::Format_ARGB32_Premultiplied);
        sun.fill(Qt::transparent);
        QPainter painter(&sun);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 160, 30));
        painter.drawEllipse(QRectF(12, 12, 36, 36));
        painter.end();
        QMetaObject::invokeMethod(context, [done, sun] { done(sun); }, Qt::QueuedConnection);
    }
};

// A remote with a weather module as the facade opens it from the home.
class WebModuleInTheRemote : public FacadeTest {
protected:
    // For the fixture's lifetime, both the web backend factory and the picture loader are swapped
    // for test ones.
    corvex::Scoped<WebViewBackendFactory> webBackends{WebViewTestBackend::factory()};
    corvex::Scoped<ImageUrlLoader> pictures{std::make_shared<SunPictureLoader>()};
};

TEST_F(WebModuleInTheRemote, PictureOfAWeatherModuleOnItsTab)
{
    auto* home = new ViewController();
    home->setTitle(QStringLiteral("我的遥控器"));
    window()->setRootViewController(new NavigationController(home));
    advance(0);
    // A remote of type 7 with no keys. Module type 3 makes mod_content the page's HTML text.
    const auto remote = saveRemote(7, {});
    QJsonObject weather = module(201, QStringLiteral("天气"), 3, 1);
    weather.insert(QStringLiteral("mod_pic"), QStringLiteral("http://127.0.0.1/mod/weather.png"));
    weather.insert(QStringLiteral("mod_content"),
                   QStringLiteral("<h2>北京 今天 晴</h2><p>气温 -3℃ ~ 6℃，北风 3 级，空气质量 良。</p>"
                                  "<p>明天 多云转晴，气温 -2℃ ~ 7℃。</p><p>出门记得添衣，空调制热建议设为 22℃。</p>"));
    // The module is stored under the remote's local id before opening, so the tab container is
    // built with it.
    CXModelConfigModel::saveWithArray(QJsonArray{weather}, remote->localDevice_id());
    CorvexSDK::openDevicePannelIn(home, remote);
    // The app's tab container hides the home's bar under the remote's own bars.
    home->navigationController()->setNavigationBarHidden(true);
    advance(1);

    // The user picks the module's tab and the page finishes loading.
    ASSERT_TRUE(driver().tapText(QStringLiteral("天气")));
    advance(1);
    // Walks from the home's stack to the tab container, then to the selected tab's navigation
    // stack, and takes its top page: the web module page.
    auto* page = qobject_cast<CXWebModViewController*>(
        qobject_cast<NavigationController*>(qobject_cast<TabBarController*>(home->navigationController()->topViewController())
                                                ->selectedViewController())
            ->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->webView(), nullptr);
    auto* backend = qobject_cast<WebViewTestBackend*>(page->webView()->backend());
    ASSERT_NE(backend, nullptr);
    // The document title "北京天气" replaces the module name on the bar.
    backend->finishLoad(QStringLiteral("北京天气"));
    advance(1);
    NavigationBar* bar = page->navigationController()->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("北京天气"));
    // The page's text lies between its bar and the tab bar, and the way home is on the bar.
    const QRect text(page->webView()->mapTo(window(), QPoint(0, 0)), page->webView()->size());
    const QRect barArea(bar->mapTo(window(), QPoint(0, 0)), bar->size());
    EXPECT_GE(text.top(), barArea.bottom());
    EXPECT_LE(text.bottom(), window()->height() - TabBar::kHeight);
    EXPECT_FALSE(bar->itemButtons().isEmpty());
    // Saves a picture of the window under the class name.
    corvex::test::grabPng(window(), QStringLiteral("CXWebModViewController"));
}

} // namespace
