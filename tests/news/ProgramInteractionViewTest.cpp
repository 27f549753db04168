// The quiz page on the test web engine: its address, the "client" header, the in-page commands
// and the login they start.
#include "helpers/AppConfigure.h"
#include "data/SessionManager.h"
#include "account/LoginViewController.h"
#include "news/interact/InteractionRules.h"
#include "news/interact/ProgramInteractionHost.h"
#include "news/interact/ProgramInteractionView.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewBackendFactory.h"
#include "platform/web/WebViewTestBackend.h"
#include "tests/news/NewsTestSupport.h"
#include "tests/news/QuizSiteFixture.h"
#include "tests/support/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

// Root of the content site; SetUp hands it to setUpSite, and the address test expands "%ROOT%" to
// this value with a trailing slash.
constexpr auto kSite = "http://quiz.example.cn:8080";

// A host screen that records what the page asks of it.
class RecordingHost final : public ViewController, public ProgramInteractionHost {
public:
    // The flag is named `hidden`: true records "share hidden", false "share shown", the strings
    // the command rows compare against.
    void showSharedBtn(bool hidden) override { calls << QStringLiteral("share %1").arg(hidden ? "hidden" : "shown"); }
    // Unlike showSharedBtn, here true means shown.
    void showBackButton(bool shown) override { calls << QStringLiteral("back %1").arg(shown ? "shown" : "hidden"); }
    void showDetailInteract(const QString& url) override { calls << QStringLiteral("open ") + url; }
    // Every call in the order the page made it; the command test joins them with "|".
    QStringList calls;
};

class InteractionTest : public corvex::test::QuizSiteTest {
protected:
    void SetUp() override
    {
        QuizSiteTest::SetUp();
        // The list names the hosts that count as the content site: "h" is the host of the short
        // test addresses. The header test expects "h.example.org" to get nothing, so a name that
        // only begins with a listed host does not match.
        setUpSite(QString::fromLatin1(kSite), {QStringLiteral("quiz.example.cn"), QStringLiteral("h")});
        // The host becomes the window's root before the view is made and added under the host's
        // own view.
        host = new RecordingHost;
        window()->setRootViewController(host);
        view = new ProgramInteractionView(QRectF(0, 65, 375, 602));
        host->view()->addSubview(view);
    }
    [[nodiscard]] WebViewTestBackend* backend() const
    {
        // The helpers below use the result without a check, so these tests expect the web view to
        // run on the test backend.
        return qobject_cast<WebViewTestBackend*>(view->pgmInteractionWebView()->backend());
    }
    [[nodiscard]] QString lastLoad() const
    {
        // Empty when nothing was loaded. FullyEncoded keeps spaces as "%20", which the
        // return-address test relies on.
        return backend()->loads().isEmpty() ? QString() : backend()->loads().last().url.toString(QUrl::FullyEncoded);
    }
    // A navigation of the page shown at `origin`.
    bool navigate(const QString& url, const QString& origin, bool mainFrame = true)
    {
        // Built as a link click; frameOrigin comes from `origin`, not from `url`, so a row can say
        // which page a command link came from.
        WebNavigationAction action;
        action.url = QUrl(url);
        action.type = WebNavigationType::LinkClicked;
        action.mainFrame = mainFrame;
        action.frameOrigin = WebViewBackend::originOf(QUrl(origin));
        // Returns whether the backend let the navigation go on; a command link is expected to come
        // back false.
        return backend()->simulateNavigation(action);
    }

    RecordingHost* host = nullptr;
    ProgramInteractionView* view = nullptr;
};

struct AddressCase {
    const char* name;
    const char* interactionUrl;
    quint64 sectionId;
    const char* authId; // empty: logged out
    const char* expected; // "%ROOT%" and "%APP%" stand for the web root and the app id
};

class Addresses : public InteractionTest, public ::testing::WithParamInterface<AddressCase> {};

} // namespace

TEST_P(Addresses, PageAddressCarriesTheUserOnlyToTheContentSite)
{
    const AddressCase& row = GetParam();
    // An empty authId string leaves the user logged out; any other value logs that id in first.
    if (*row.authId)
        logIn(QString::fromUtf8(row.authId));
    // Set before the page is shown: the default address carries it as "l_id", so section 12 gives
    // "l_id=12".
    view->setSectionId(row.sectionId);
    view->showInViewController(host, QString::fromUtf8(row.interactionUrl));
    QString expected = QString::fromUtf8(row.expected);
    expected.replace(QStringLiteral("%ROOT%"), QStringLiteral("http://quiz.example.cn:8080/"));
    expected.replace(QStringLiteral("%APP%"), AppConfigure::appid());
    // Each show makes exactly one load.
    ASSERT_EQ(backend()->loads().size(), 1);
    EXPECT_EQ(lastLoad(), expected);
    // Logged out, every cookie and cached answer is wiped before the load.
    EXPECT_EQ(wipes, *row.authId ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Addresses,
    ::testing::Values(AddressCase{"TrailingMark", "http://h/q?", 0, "U", "http://h/q?uid=U"},
                      AddressCase{"OtherItems", "http://h/q?a=1", 0, "U", "http://h/q?a=1&uid=U"},
                      AddressCase{"DefaultPageWithoutSection", "", 0, "U",
                                  "%ROOT%mobile.php?mod=interact&code=lgm&uid=U&client=iOS&l_id=0&appid=%APP%"},
                      AddressCase{"DefaultPageOfSection12", "", 12, "U",
                                  "%ROOT%mobile.php?mod=interact&code=lgm&uid=U&client=iOS&l_id=12&appid=%APP%"},
                      AddressCase{"LoggedOutEmptyUid", "http://h/q?a=1", 0, "", "http://h/q?a=1&uid="},
                      AddressCase{"HostOutsideTheListGetsNoUid", "http://elsewhere.example.org/q?a=1", 0, "U",
                                  "http://elsewhere.example.org/q?a=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, TheClientHeaderGoesOnlyToTheContentSite)
{
    // The value the backend must add as the "client" header.
    Configuration::instance().set(QString::fromLatin1(Configuration::kWebClientHeader), QStringLiteral("ksdxqeko_8"));
    // Asks the backend which headers it would add for an address, without loading anything.
    const auto headers = [this](const char* url) { return backend()->requestHeadersFor(QUrl(QString::fromLatin1(url))); };
    // Both listed hosts get the header on any path; the root host is also matched with its port
    // and a static file.
    EXPECT_EQ(headers("http://h/q?a=1"), (WebViewBackend::HeaderList{{"client", "ksdxqeko_8"}}));
    EXPECT_EQ(headers("http://quiz.example.cn:8080/static/a.png"), (WebViewBackend::HeaderList{{"client", "ksdxqeko_8"}}));
    EXPECT_TRUE(headers("http://elsewhere.example.org/q").isEmpty());
    EXPECT_TRUE(headers("http://h.example.org/q").isEmpty());

    // A real load of a listed page carries the same header.
    view->showInViewController(host, QStringLiteral("http://h/q?a=1"));
    ASSERT_EQ(backend()->loads().size(), 1);
    EXPECT_EQ(backend()->loads().first().headers, (WebViewBackend::HeaderList{{"client", "ksdxqeko_8"}}));
}

struct CommandCase {
    const char* name;
    const char* link;
    const char* origin;
    bool mainFrame;
    const char* calls; // what the host hears, joined with "|"
};

class Commands : public InteractionTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, RunOnlyFromTheContentSitesMainFrameAndAreNeverLoaded)
{
    // Logged in, so the shown page carries a uid and the login row cannot pass merely because
    // nobody is logged in.
    logIn(QStringLiteral("U"));
    view->showInViewController(host, QStringLiteral("http://h/q?"));
    // The page has finished loading before any command link arrives.
    backend()->finishLoad();
    // Load count and shown address are taken now, to prove the command link neither loads nor
    // replaces the page.
    const qsizetype loads = backend()->loads().size();
    const QUrl shown = backend()->url();

    // Every row expects the navigation to be cancelled, even the rows where the host hears
    // nothing.
    EXPECT_FALSE(navigate(QString::fromUtf8(GetParam().link), QString::fromUtf8(GetParam().origin), GetParam().mainFrame));
    EXPECT_EQ(host->calls.join(QLatin1Char('|')), QString::fromUtf8(GetParam().calls));
    EXPECT_EQ(backend()->loads().size(), loads);
    EXPECT_EQ(backend()->url(), shown);
    // No row may bring up the login screen, including a login link from an inner frame.
    EXPECT_FALSE(host->presentedViewController());
}

// "share/show" makes the page call showSharedBtn(false) and any other share path
// showSharedBtn(true); a return address counts only when it starts with http. Links from a host
// outside the list, or from an inner frame, reach the host not at all.
INSTANTIATE_TEST_SUITE_P(
    Links, Commands,
    ::testing::Values(
        CommandCase{"ShareShowPathShowsTheButton", "corvex://share/show?title=T&content=C", "http://h/q", true, "share shown"},
        CommandCase{"ShareOtherPathHidesIt", "corvex://share/x", "http://h/q", true, "share hidden"},
        CommandCase{"ReturnAddressDecoded", "corvex://setReturnUrl?url=http%3A%2F%2Fh%2Fback+page", "http://h/q", true,
                    "back shown"},
        CommandCase{"ReturnAddressWithoutHttp", "corvex://setReturnUrl?url=ftp%3A%2F%2Fh", "http://h/q", true, "back hidden"},
        CommandCase{"OpenDecoded", "corvex://open?url=http%3A%2F%2Fh%2Fnext%3Fa%3D1", "http://h/q", true,
                    "open http://h/next?a=1"},
        CommandCase{"OtherCommandDoesNothing", "corvex://other", "http://h/q", true, ""},
        CommandCase{"FromAPageElsewhere", "corvex://share/show?title=T", "http://elsewhere.example.org/q", true, ""},
        CommandCase{"OpenFromAPageElsewhere", "corvex://open?url=http%3A%2F%2Fevil", "http://elsewhere.example.org/q", true, ""},
        CommandCase{"FromAnInnerFrame", "corvex://share/show?title=T", "http://h/q", false, ""},
        CommandCase{"LoginFromAnInnerFrame", "corvex://login/http://h/q", "http://h/q", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, ReturnAddressAndSharedLinkAreKept)
{
    view->showInViewController(host, QStringLiteral("http://h/q?"));
    backend()->finishLoad();
    navigate(QStringLiteral("corvex://setReturnUrl?url=http%3A%2F%2Fh%2Fback+page"), QStringLiteral("http://h/q"));
    EXPECT_EQ(view->returnUrl(), QStringLiteral("http://h/back page"));
    // goBack loads the kept return address; lastLoad shows it fully encoded with "%20".
    view->goBack();
    EXPECT_EQ(lastLoad(), QStringLiteral("http://h/back%20page"));

    // The share command's link is kept whole; variable() decodes its values on request.
    navigate(QStringLiteral("corvex://share/show?title=%E7%AB%9E%E7%8C%9C&url=http%3A%2F%2Fh%2Fq"), QStringLiteral("http://h/q"));
    EXPECT_EQ(InteractionRules::variable(view->sharedRequestUrl(), QStringLiteral("title")), QStringLiteral("竞猜"));
    EXPECT_EQ(InteractionRules::variable(view->sharedRequestUrl(), QStringLiteral("url")), QStringLiteral("http://h/q"));
    // A variable named without a value counts as missing.
    EXPECT_TRUE(InteractionRules::variable(QStringLiteral("corvex://share?img=&title=T"), QStringLiteral("img")).isEmpty());
}

TEST_F(InteractionTest, LoginFromThePageOpensItsPageWithTheNewUserAndSkipsTheNextReloadOnce)
{
    view->showInViewController(host, QStringLiteral("http://h/q?"));
    // Nobody is logged in yet, so the shown page has an empty uid.
    EXPECT_EQ(lastLoad(), QStringLiteral("http://h/q?uid="));
    backend()->finishLoad();

    EXPECT_FALSE(navigate(QStringLiteral("corvex://login/http://h/quiz?id=3"), QStringLiteral("http://h/q")));
    // The login screen is presented on the host after a moment on the test clock.
    corvex::test::advance(1.0);
    ASSERT_TRUE(host->presentedViewController());
    EXPECT_EQ(view->gotoUrl(), QStringLiteral("http://h/quiz?id=3"));

    // The session holds the new user before loginSuccess is called, so the reload carries that
    // user's id.
    logIn(QStringLiteral("NEW"));
    view->loginSuccess();
    corvex::test::advance(1.0);
    EXPECT_FALSE(host->presentedViewController());
    // The kept page already has a query, so the id joins it with "&".
    EXPECT_EQ(lastLoad(), QStringLiteral("http://h/quiz?id=3&uid=NEW"));
    backend()->finishLoad();

    // The login screen also tells the app; that first reload is skipped, the next one runs.
    const qsizetype loads = backend()->loads().size();
    // The first login notification after a page login produces no load.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(LoginViewController::kLoginNotification));
    EXPECT_EQ(backend()->loads().size(), loads);
    // The next one reloads the page first shown, not the login's target page, now with the new
    // user's id.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(LoginViewController::kLoginNotification));
    EXPECT_EQ(backend()->loads().size(), loads + 1);
    EXPECT_EQ(lastLoad(), QStringLiteral("http://h/q?uid=NEW"));
}

TEST_F(InteractionTest, AReloadWhileLoadingIsDroppedAndOnlyRealFailuresAreShown)
{
    view->showInViewController(host, QStringLiteral("http://h/q?"));
    // No finishLoad yet, so the first load is still under way.
    ASSERT_TRUE(backend()->isLoading());
    // A reload asked for while loading adds no load.
    view->reloadInteractionWebView();
    EXPECT_EQ(backend()->loads().size(), 1);

    // A cancelled load shows no alert.
    backend()->failLoad(WebError::kCancelled, QStringLiteral("cancelled"));
    corvex::test::advance(0.5);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // The failed load has ended, so this reload goes ahead.
    view->reloadInteractionWebView();
    // A connection failure is shown in an alert carrying the backend's own message text.
    backend()->failLoad(WebError::kNotConnectedToInternet, QStringLiteral("似乎已断开与互联网的连接。"));
    corvex::test::advance(0.5);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("似乎已断开与互联网的连接。"));
}

struct ParseCase {
    const char* name;
    const char* link;
    InteractionRules::Command::Kind kind;
    const char* value; // gotoUrl for login, url for the others
};

// A plain parameterised test: parseCommand is called on the class and needs no view.
class ParseCommand : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommand, ReadsTheCommandFromTheLink)
{
    const InteractionRules::Command command = InteractionRules::parseCommand(QUrl(QString::fromUtf8(GetParam().link)));
    EXPECT_EQ(command.kind, GetParam().kind);
    // A login command keeps its target in gotoUrl; the other kinds in url.
    const QString value = command.kind == InteractionRules::Command::Kind::Login ? command.gotoUrl : command.url;
    EXPECT_EQ(value, QString::fromUtf8(GetParam().value));
}

// Traced: the login target keeps its query; without one it gets a trailing "?". "setReturnUrl"
// matches in mixed case. In "a+b%2Bc" the bare "+" becomes a space and "%2B" a "+", giving "a
// b+c". An unknown command has an empty url even when the link has one.
INSTANTIATE_TEST_SUITE_P(
    Links, ParseCommand,
    ::testing::Values(ParseCase{"LoginKeepsThePageAndQuery", "corvex://login/http://h/p.php?a=1&b=2",
                                InteractionRules::Command::Kind::Login, "http://h/p.php?a=1&b=2"},
                      ParseCase{"LoginWithoutQuery", "corvex://login/http://h/p", InteractionRules::Command::Kind::Login,
                                "http://h/p?"},
                      ParseCase{"MixedCaseCommand", "corvex://setReturnUrl?url=http%3A%2F%2Fh",
                                InteractionRules::Command::Kind::SetReturnUrl, "http://h"},
                      ParseCase{"PlusIsSpaceEncodedPlusStays", "corvex://open?url=a+b%2Bc", InteractionRules::Command::Kind::Open,
                                "a b+c"},
                      ParseCase{"UnknownCommand", "corvex://other?url=x", InteractionRules::Command::Kind::Other, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShareCase {
    const char* name;
    const char* img;      // the link's "img" variable, percent-encoded
    // Makes the picture loader fail for the one picture the rows use.
    bool downloadFails;
    QSize pictureSize;    // of the image shared; empty: the app's own picture
};

class SharedPage : public InteractionTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(SharedPage, SharesWhatTheLastShareCommandAnnounced)
{
    corvex::Scoped<SharingClient> sharing;
    auto loader = std::make_shared<corvex::test::SizedPictureLoader>();
    loader->setSize(QStringLiteral("http://h/p.png"), QSize(120, 90));
    if (GetParam().downloadFails)
        loader->setFailing(QStringLiteral("http://h/p.png"));
    corvex::Scoped<ImageUrlLoader> pictures(loader);

    view->showInViewController(host, QStringLiteral("http://h/q?"));
    backend()->finishLoad();
    // The row's img value is appended as given, so the empty row sends "img=", which counts as
    // missing.
    navigate(QStringLiteral("corvex://share/show?title=%E7%AB%9E%E7%8C%9C&content=a+b&url=http%3A%2F%2Fh%2Fq&img=")
                 + QString::fromLatin1(GetParam().img),
             QStringLiteral("http://h/q"));
    // Shares what the last share command announced.
    view->sharedInViewController(host);
    // Time for the picture download to finish or fail.
    corvex::test::advance(0.5);

    const std::optional<ShareContent> shared = sharing->lastSheetContent();
    ASSERT_TRUE(shared);
    // The decoded title opens the text inside 【】.
    EXPECT_TRUE(shared->text.startsWith(QStringLiteral("【竞猜】"))) << shared->text.toStdString();
    EXPECT_EQ(shared->url, QStringLiteral("http://h/q"));
    // "+" stays as it came: only the in-page addresses read it as a space.
    EXPECT_TRUE(shared->text.contains(QStringLiteral("a+b"))) << shared->text.toStdString();
    ASSERT_FALSE(shared->image.isNull());
    const QImage fallback = imageNamed(QStringLiteral("shared_default"));
    // An empty pictureSize means the app's own "shared_default" picture is expected, for no
    // picture and for a failed download alike.
    const QSize expected = GetParam().pictureSize.isEmpty() ? fallback.size() : GetParam().pictureSize;
    EXPECT_EQ(shared->image.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SharedPage,
    ::testing::Values(ShareCase{"WithoutPictureTheAppsOwn", "", false, QSize()},
                      ShareCase{"DownloadedPicture", "http%3A%2F%2Fh%2Fp.png", false, QSize(120, 90)},
                      ShareCase{"FailedDownloadTheAppsOwn", "http%3A%2F%2Fh%2Fp.png", true, QSize()}),
    [](const auto& info) { return std::string(info.param.name); });
