// The in-app browser on the test web engine: what it loads (address, `uid`, "client"), the
// page's "corvex" commands and who may send them, login, leaving, and its look.
#include "data/SessionManager.h"
#include "account/LoginControllerDelegate.h"
#include "account/UserLoginManager.h"
#include "account/WebViewViewController.h"
#include "engine/screens/BrowserRegistry.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SharingClient.h"
#include "platform/web/WebRefreshControl.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/support/ScreenLint.h"
#include "tests/support/ScreenTest.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using corvex::test::advance;
using corvex::test::processEvents;

namespace {

constexpr auto kSite = "http://127.0.0.1:8421";

QString site(const QString& path)
{
    return QString::fromLatin1(kSite) + path;
}

// A link click as the engine reports it; mainFrame false makes it come from an inner frame.
WebNavigationAction link(const QString& url, bool mainFrame = true)
{
    WebNavigationAction action;
    action.url = QUrl(url);
    action.type = WebNavigationType::LinkClicked;
    action.mainFrame = mainFrame;
    return action;
}

// The login screen the browser finds in the nib registry: it hands the delegate it was given to
// the test, which answers as the user would.
class AnsweringLoginScreen final : public ViewController, public LoginController {
public:
    explicit AnsweringLoginScreen(std::function<void(LoginControllerDelegate*)> given)
        : m_given(std::move(given))
    {
    }
    // Hands over the delegate the browser sets, instead of showing anything.
    void setLoginDelegate(LoginControllerDelegate* delegate) override { m_given(delegate); }

private:
    std::function<void(LoginControllerDelegate*)> m_given;
};

// What the share sheet was given for the social platforms (title, text, page, picture).
ShareContent socialShare(const ShareContent& content)
{
    // The QQ platform's content stands for the social platforms in these checks.
    return content.forPlatform(SocialPlatform::QQ);
}

class WebViewViewControllerTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Configuration::instance().set(QString::fromLatin1(WebViewViewController::kMakerHostsKey),
                                      QStringList{QStringLiteral("127.0.0.1")});
        // The browser's login builds this nib; each time a login screen gets its delegate,
        // loginSucceeds and loginCancels are reset to answer through that delegate, and they stay
        // empty until then.
        nibs->registerNib(QString::fromLatin1(UserLoginManager::kLoginNib), NibRegistry::Builder([this] {
                              return QList<QObject*>{new AnsweringLoginScreen([this](LoginControllerDelegate* delegate) {
                                  loginSucceeds = [delegate] { delegate->loginSuccess(); };
                                  loginCancels = [delegate] { delegate->loginDidCancel(); };
                              })};
                          }));
    }

    // Logs the user with the id in ("" logs out).
    static void logIn(const QString& userId)
    {
        if (userId.isEmpty()) {
            SessionManager::sharedSession().setUser(std::nullopt);
            return;
        }
        // Only authId is set; it is the value the browser appends as `uid`.
        UserModel user;
        user.authId = userId;
        SessionManager::sharedSession().setUser(user);
    }

    // What the share sheet shows, for the social platforms; nothing when no sheet was asked for.
    [[nodiscard]] std::optional<ShareContent> shared() const
    {
        const std::optional<ShareContent> content = sharing->lastSheetContent();
        return content ? std::optional<ShareContent>(socialShare(*content)) : std::nullopt;
    }

    void TearDown() override
    {
        // Drops the browser and its stack before the base teardown, and before the fixture's
        // scoped services are destroyed with the fixture.
        window()->setRootViewController(nullptr);
        processEvents();
        ScreenTest::TearDown();
    }

    // A browser pushed over a root page, the way the app's screens open it.
    WebViewViewController* showBrowser(const QString& url)
    {
        auto* root = new ViewController;
        navigation = new NavigationController(root);
        window()->setRootViewController(navigation);
        processEvents();
        auto* browser = new WebViewViewController(url);
        // The handler only counts; the browser pops itself.
        browser->setBackHandler([this] { ++backHandlerRuns; });
        navigation->pushViewController(browser, false);
        // A second lets the push end and the first load start.
        advance(1.0);
        return browser;
    }

    [[nodiscard]] static WebViewTestBackend* engine(WebViewViewController* browser)
    {
        return qobject_cast<WebViewTestBackend*>(browser->webView()->backend());
    }

    // Only full requests count; HTML loads and reloads are left out, and each address is fully
    // encoded.
    [[nodiscard]] static QStringList loadedUrls(WebViewViewController* browser)
    {
        QStringList urls;
        for (const auto& load : engine(browser)->loads()) {
            if (load.kind == WebViewTestBackend::Load::Kind::Request)
                urls << load.url.toString(QUrl::FullyEncoded);
        }
        return urls;
    }

    // The browser's back button on the navigation bar.
    [[nodiscard]] Button* backButton() const
    {
        // The first button on the bar is taken as the back button; null when the bar has none.
        const QList<Button*> buttons = navigation->navigationBar()->itemButtons();
        return buttons.isEmpty() ? nullptr : buttons.first();
    }

    corvex::Scoped<SessionManager> freshSession; // nobody logged in
    // Makes every web view in the test get the recording test backend that engine() casts to.
    corvex::Scoped<WebViewBackendFactory> m_factory{WebViewTestBackend::factory()};
    corvex::Scoped<NibRegistry> nibs;
    corvex::Scoped<SharingClient> sharing;
    std::function<void()> loginSucceeds;
    std::function<void()> loginCancels;
    NavigationController* navigation = nullptr;
    // How often the back handler set in showBrowser ran.
    int backHandlerRuns = 0;
};

struct LoadCase {
    const char* name;
    // As given to the browser, with or without a scheme.
    QString address;
    // "" means logged out.
    QString userId;
    // The one request expected, fully encoded.
    QString loaded;
};

class BrowserLoadTest : public WebViewViewControllerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BrowserLoadTest, LoadsTheAddressWithUidOnlyOnTheMakersHostsAndTheClientHeader)
{
    logIn(GetParam().userId);
    WebViewViewController* browser = showBrowser(GetParam().address);
    ASSERT_EQ(loadedUrls(browser), QStringList{GetParam().loaded});
    // The first load carries exactly one header, "client", with a fixed value.
    const auto headers = engine(browser)->loads().first().headers;
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.first().first, QByteArray("client"));
    EXPECT_EQ(headers.first().second, QByteArray("ksdxqeko_8"));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BrowserLoadTest,
    ::testing::Values(
        LoadCase{"LoggedOut", "127.0.0.1:8421/p", "", "http://127.0.0.1:8421/p?uid="},
        LoadCase{"LoggedIn", "127.0.0.1:8421/p", "ab12", "http://127.0.0.1:8421/p?uid=ab12"},
        LoadCase{"UidKept", "127.0.0.1:8421/p?uid=1", "ab12", "http://127.0.0.1:8421/p?uid=1&uid=ab12"},
        LoadCase{"SecureScheme", "https://127.0.0.1:8421/p", "ab12", "https://127.0.0.1:8421/p?uid=ab12"},
        LoadCase{"OtherHostGetsNoUid", "localhost:8421/p", "ab12", "http://localhost:8421/p"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebViewViewControllerTest, ShareCommandPutsUpTheButtonThatSharesThePage)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    // The finished load's title becomes the browser's title.
    engine(browser)->finishLoad(QStringLiteral("帮助"));
    EXPECT_EQ(browser->title(), QStringLiteral("帮助"));
    const int loads = engine(browser)->loads().size();

    // false means the engine must not load the command; the share waits behind a bar button until
    // it is tapped.
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://share?title=T&content=C+D&url=U")));
    BarButtonItem* button = browser->navigationItem()->rightBarButtonItem();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver().tapBarItem(button));
    ASSERT_TRUE(shared());
    EXPECT_EQ(shared()->title, QStringLiteral("T"));
    // The plus sign in content is kept as it is, unlike in the open command's address.
    EXPECT_EQ(shared()->text, QStringLiteral("C+D"));
    EXPECT_EQ(shared()->url, QStringLiteral("U"));
    // Without a picture of its own the page goes with the app's.
    EXPECT_FALSE(shared()->image.isNull());
    EXPECT_TRUE(shared()->imageUrl.isEmpty());

    // The user closes the sheet before the page's next share.
    ActionSheet* sheet = sharing->sheet();
    ASSERT_NE(sheet, nullptr);
    // Cancelling here means the next tap opens a sheet of its own.
    tapSheetButton(sheet, sheet->cancelButtonIndex());
    EXPECT_FALSE(engine(browser)->simulateNavigation(
        link("corvex://share?title=T&content=C&url=U&img=http%3A%2F%2F127.0.0.1%2Fi.png")));
    ASSERT_TRUE(driver().tapBarItem(browser->navigationItem()->rightBarButtonItem()));
    ASSERT_TRUE(shared());
    // The percent-encoded img is decoded into imageUrl, and with a picture address of its own the
    // app's picture is not added.
    EXPECT_EQ(shared()->imageUrl, QStringLiteral("http://127.0.0.1/i.png"));
    EXPECT_TRUE(shared()->image.isNull());

    // An unknown command loads nothing but puts the last share button back.
    browser->navigationItem()->setRightBarButtonItem(nullptr);
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://foo")));
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), browser->sharedBarButtonItem());
    EXPECT_NE(browser->sharedBarButtonItem(), nullptr);
    // about:blank is refused too; the shown page and the number of loads stay as they were.
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("about:blank")));
    EXPECT_EQ(engine(browser)->url(), QUrl(site("/p?uid=")));
    EXPECT_EQ(engine(browser)->loads().size(), loads);
}

TEST_F(WebViewViewControllerTest, OpenCommandPushesABrowserForTheDecodedAddress)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    // Percent-decoding turns %3A and %2F back into : and /, and + into a space, which gives
    // site("/a b").
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://open?url=http%3A%2F%2F127.0.0.1%3A8421%2Fa+b")));
    advance(1.0);
    // The new browser is pushed on the same stack, above the one that sent the command.
    auto* pushed = qobject_cast<WebViewViewController*>(navigation->topViewController());
    ASSERT_NE(pushed, nullptr);
    ASSERT_NE(pushed, browser);
    EXPECT_EQ(pushed->urlString(), site("/a b"));

    // Without `url` nothing is pushed.
    EXPECT_FALSE(engine(pushed)->simulateNavigation(link("corvex://open?x=1")));
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), pushed);
}

struct IgnoredCase {
    const char* name;
    // The browser's starting address, which decides the host.
    QString page;
    // Whether the commands come from the main frame.
    bool mainFrame;
};

class IgnoredCommandTest : public WebViewViewControllerTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredCommandTest, CommandsFromAnInnerFrameOrAnotherHostChangeNothing)
{
    WebViewViewController* browser = showBrowser(GetParam().page);
    const int loads = engine(browser)->loads().size();
    const QUrl shown = engine(browser)->url();
    // Each kind of command is tried in turn: share, open and login.
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://share?title=T&content=C&url=U", GetParam().mainFrame)));
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://open?url=http%3A%2F%2F127.0.0.1%2Fx", GetParam().mainFrame)));
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://login/http://127.0.0.1/p", GetParam().mainFrame)));
    advance(1.0);
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_EQ(browser->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), browser);
    // No load started and the page is the same, so the commands were not simply passed on to the
    // engine.
    EXPECT_EQ(engine(browser)->loads().size(), loads);
    EXPECT_EQ(engine(browser)->url(), shown);
    EXPECT_FALSE(shared());
}

// An inner frame on the maker's host and the main frame on another host are both refused.
INSTANTIATE_TEST_SUITE_P(Senders, IgnoredCommandTest,
                         ::testing::Values(IgnoredCase{"InnerFrame", site("/p"), false},
                                           IgnoredCase{"OtherHost", QStringLiteral("http://localhost:8421/p"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebViewViewControllerTest, InnerFrameNavigationRunsTheLinkTargetScriptFirst)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    // An ordinary link in an inner frame is allowed, and exactly one script runs first, one that
    // sets link targets to empty.
    EXPECT_TRUE(engine(browser)->simulateNavigation(link(site("/frame"), false)));
    ASSERT_EQ(engine(browser)->scripts().size(), 1);
    EXPECT_TRUE(engine(browser)->scripts().first().contains(QStringLiteral("setAttribute('target','')")));
}

TEST_F(WebViewViewControllerTest, LoginCommandLoadsTheRememberedPageAfterASuccessfulLogin)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://login/" + site("/p?x=1"))));
    advance(1.0);
    ASSERT_NE(browser->presentedViewController(), nullptr);
    ASSERT_TRUE(loginSucceeds);
    // The user is set before success is reported, so the remembered page gets the new uid.
    logIn(QStringLiteral("new7"));
    loginSucceeds();
    advance(1.0);
    // The query already holds x=1, so the uid is joined with "&".
    EXPECT_EQ(loadedUrls(browser).last(), site("/p?x=1&uid=new7"));
    EXPECT_EQ(browser->presentedViewController(), nullptr);
}

TEST_F(WebViewViewControllerTest, ASecondLoginFromThePageLoadsItsPageToo)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://login/" + site("/p?x=1"))));
    advance(1.0);
    ASSERT_TRUE(loginSucceeds);
    logIn(QStringLiteral("new7"));
    loginSucceeds();
    advance(1.0);

    // A second login from the page loads its page too; without a query no "?" is added.
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://login/" + site("/r"))));
    advance(1.0);
    ASSERT_NE(browser->presentedViewController(), nullptr);
    // The second login screen's delegate replaced the first, so the same loginSucceeds now answers
    // it.
    loginSucceeds();
    advance(1.0);
    EXPECT_EQ(loadedUrls(browser).last(), site("/r?uid=new7"));
}

TEST_F(WebViewViewControllerTest, CancelledLoginLoadsNothing)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    EXPECT_FALSE(engine(browser)->simulateNavigation(link("corvex://login/" + site("/p"))));
    advance(1.0);
    // gotoUrl holds the address that the login was asked for.
    EXPECT_EQ(browser->gotoUrl(), site("/p"));
    ASSERT_TRUE(loginCancels);
    loginCancels();
    advance(1.0);
    // Only the first request was made; cancelling loads nothing.
    EXPECT_EQ(loadedUrls(browser).size(), 1);
    EXPECT_EQ(browser->presentedViewController(), nullptr);
}

// Counts the reloads among everything the engine was asked to load.
[[nodiscard]] static int reloads(WebViewTestBackend* engine)
{
    int count = 0;
    for (const auto& load : engine->loads())
        count += load.kind == WebViewTestBackend::Load::Kind::Reload;
    return count;
}

TEST_F(WebViewViewControllerTest, BackGoesBackInHistoryThenLeavesThroughTheHandler)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    engine(browser)->finishLoad();
    // true: a plain link in the main frame is loaded by the engine itself.
    EXPECT_TRUE(engine(browser)->simulateNavigation(link(site("/q"))));
    engine(browser)->finishLoad(QStringLiteral("第二页"));
    EXPECT_EQ(browser->title(), QStringLiteral("第二页"));

    // Back goes to the first page; only once it is there is it reloaded.
    ASSERT_TRUE(driver().tap(backButton()));
    // The tap only goes back; nothing is reloaded until the first page has finished coming back.
    EXPECT_EQ(reloads(engine(browser)), 0);
    engine(browser)->finishLoad(QStringLiteral("第一页"));
    EXPECT_EQ(engine(browser)->url(), QUrl(site("/p?uid=")));
    EXPECT_FALSE(engine(browser)->canGoBack());
    // Once back on the first page, the browser reloads it at its original address, with the empty
    // uid.
    EXPECT_EQ(engine(browser)->loads().last().kind, WebViewTestBackend::Load::Kind::Reload);
    EXPECT_EQ(engine(browser)->loads().last().url, QUrl(site("/p?uid=")));
    engine(browser)->finishLoad(QStringLiteral("第一页"));
    EXPECT_EQ(reloads(engine(browser)), 1) << "one reload per way back";
    // Going back in history does not leave the browser, so the handler has not run.
    EXPECT_EQ(backHandlerRuns, 0);
    advance(1.0);

    // With no history left, back leaves: the handler runs and the browser is popped.
    ASSERT_TRUE(driver().tap(backButton()));
    advance(1.0);
    EXPECT_EQ(backHandlerRuns, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(WebViewViewControllerTest, PullingTheControlFarEnoughReloadsThePage)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    engine(browser)->finishLoad();
    WebRefreshControl* control = browser->refreshControl();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->isHidden());

    // A 20-point pull shows the control with its title but is too short to reload on release.
    control->pull(20);
    EXPECT_FALSE(control->isHidden());
    EXPECT_EQ(control->title(), QString::fromUtf8(WebRefreshControl::kTitle));
    control->release();
    EXPECT_EQ(reloads(engine(browser)), 0) << "a short pull does not reload";
    EXPECT_TRUE(control->isHidden());

    // An 80-point pull is far enough: one reload, and the control hides at once.
    control->pull(80);
    control->release();
    EXPECT_EQ(reloads(engine(browser)), 1);
    EXPECT_FALSE(control->isRefreshing()) << "the reload ends the refreshing at once";
    EXPECT_TRUE(control->isHidden());
}

TEST_F(WebViewViewControllerTest, ADragDownReloadsOnlyAPageStandingAtItsTop)
{
    WebViewViewController* browser = showBrowser(site("/p"));
    engine(browser)->finishLoad();
    WebView* web = browser->webView();
    // A point inside the web view, in window coordinates, for a 120-point drag down.
    const QPointF from = web->mapTo(window(), QPoint(180, 150));
    driver().drag(from, from + QPointF(0, 120));
    advance(0.5);
    // The page counts as standing at its top before any scroll, so the drag reloads once.
    EXPECT_EQ(reloads(engine(browser)), 1);

    // Scrolled down: the page answers where it stands after a wheel turn.
    engine(browser)->setScriptResult(QStringLiteral("window.scrollY"), 300);
    QWheelEvent wheel(QPointF(180, 150), web->mapToGlobal(QPointF(180, 150)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(engine(browser)->widget(), &wheel);
    advance(0.5);
    EXPECT_DOUBLE_EQ(browser->refreshControl()->pageScrollY(), 300);
    driver().drag(from, from + QPointF(0, 120));
    advance(0.5);
    // At 300 points down the page is not at its top, so the count stays at 1.
    EXPECT_EQ(reloads(engine(browser)), 1);
}

TEST_F(WebViewViewControllerTest, PresentedWithoutHandlerBackDismisses)
{
    auto* root = new ViewController;
    window()->setRootViewController(root);
    processEvents();
    auto* browser = new WebViewViewController(site("/p"));
    // Presented inside its own navigation stack, with no back handler set.
    root->presentViewController(new NavigationController(browser), false);
    advance(1.0);
    EXPECT_TRUE(browser->isModal());
    // With no handler and shown modally, the left bar item dismisses the whole presented stack.
    ASSERT_TRUE(driver().tapBarItem(browser->navigationItem()->leftBarButtonItem()));
    advance(1.0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(WebViewViewControllerTest, AddressThatIsNoUrlShowsLoadFailed)
{
    // An address that cannot be parsed never reaches the engine; the shared overlay shows the
    // load-failed message instead.
    WebViewViewController* browser = showBrowser(QStringLiteral("http://[bad"));
    EXPECT_TRUE(loadedUrls(browser).isEmpty());
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("加载失败，请重试"));
}

TEST_F(WebViewViewControllerTest, AFailedLoadSaysWhyAndACancelledOneSaysNothing)
{
    WebViewViewController* browser = showBrowser(site(QStringLiteral("/p")));
    // A connection failure shows its message on the shared overlay, which is gone after five
    // seconds.
    engine(browser)->failLoad(WebError::kCannotConnectToHost);
    EXPECT_TRUE(ProgressOverlay::shared().isVisible());
    EXPECT_EQ(ProgressOverlay::shared().status(), QString::fromUtf8("网络不给力，请稍后再试"));
    advance(5.0);
    ASSERT_FALSE(ProgressOverlay::shared().isVisible());

    browser->reloadWebView();
    // A cancelled load shows nothing.
    engine(browser)->failLoad(WebError::kCancelled);
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());
}

// A failure over a white page: the message lies on a card of its own that stands out from the
// page, not as black text among the page's own.
TEST_F(WebViewViewControllerTest, AFailureShowsOnACardThatStandsOutFromAWhitePage)
{
    WebViewViewController* browser = showBrowser(site(QStringLiteral("/p")));
    // A white label covering the engine's widget plays the white page.
    auto* page = new QLabel(engine(browser)->widget());
    page->setStyleSheet(QStringLiteral("background: white"));
    page->resize(engine(browser)->widget()->size());
    page->show();
    engine(browser)->failLoad(WebError::kCannotConnectToHost);
    const QString text = QString::fromUtf8("网络不给力，请稍后再试");
    // The message view is found by its text; its box tells where to sample.
    View* message = driver().findByText(text);
    ASSERT_NE(message, nullptr);
    const QImage shot = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    corvex::test::grabPng(window(), QStringLiteral("WebViewViewController-load-failed"));
    // The grab is in device pixels, so logical points are scaled: at a ratio of 2, a box whose
    // left edge is at 100 gives a card sample at x 192.
    const qreal scale = shot.devicePixelRatio();
    const QRectF box(message->mapTo(window(), QPoint(0, 0)), message->size());
    // Beside the text, inside the card's margin, and on the page far from the card.
    const QPoint card = (QPointF(box.left() - 4, box.center().y()) * scale).toPoint();
    const QPoint pageSpot = (QPointF(8, box.center().y()) * scale).toPoint();
    // A ratio of at least 3 between card and page means the card stands out.
    EXPECT_GE(corvex::test::contrastRatio(shot.pixel(card), shot.pixel(pageSpot)), 3.0) << "no card around the message";
    // The screen lint sees the same: nothing on the message's card is hard to read or lost.
    for (const corvex::test::LintFinding& finding : corvex::test::ScreenLint(window()).run()) {
        EXPECT_FALSE(finding.rule == corvex::test::LintRule::Contrast && finding.path.startsWith(QStringLiteral("progressOverlay")))
            << finding.path.toStdString() << ": " << finding.detail.toStdString();
    }
}

TEST_F(WebViewViewControllerTest, BrowserRegistryMakesTheBrowser)
{
    // The registry's maker builds a browser and hands it the back action that the registry passes.
    corvex::Scoped<BrowserRegistry> maker(std::make_shared<BrowserRegistry>([](const QString& url, std::function<void()> back) {
        auto* browser = new WebViewViewController(url);
        browser->setBackHandler(std::move(back));
        return browser;
    }));
    auto* root = new ViewController;
    auto* stack = new NavigationController(root);
    window()->setRootViewController(stack);
    processEvents();
    // push puts the made browser on the given stack and returns it.
    auto* page = qobject_cast<WebViewViewController*>(BrowserRegistry::push(stack, site("/p")));
    ASSERT_NE(page, nullptr);
    advance(1.0);
    // The browser pops itself, then its handler must not pop the page beneath.
    ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
    advance(1.0);
    // Only root is left: the back action did not pop a second time.
    EXPECT_EQ(stack->viewControllers(), QList<ViewController*>{root});
}

TEST_F(WebViewViewControllerTest, ScreenWithShareButton)
{
    WebViewViewController* browser = showBrowser(site("/demo"));
    // The test engine draws nothing: a label shows the demo page's text in its place.
    auto* page = new QLabel(QString::fromUtf8(
        "<h2>遥控器使用帮助</h2><p>把手机的耳机口对准空调，点按电源键即可。</p>"
        "<p><a href='corvex://share'>分享给朋友</a></p>"), engine(browser)->widget());
    // Wraps and pads the text so that the label reads like a page in the grab.
    page->setWordWrap(true);
    page->setContentsMargins(16, 8, 16, 8);
    page->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    page->resize(engine(browser)->widget()->size());
    page->show();
    engine(browser)->finishLoad(QStringLiteral("使用帮助"));
    // The share command puts up the bar button so that the grab shows it.
    engine(browser)->simulateNavigation(link("corvex://share?title=T&content=C&url=U"));
    advance(1.0);
    corvex::test::grabPng(window(), QStringLiteral("WebViewViewController"));
}

} // namespace
