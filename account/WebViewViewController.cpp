/*
 * An in-app browser screen around a lazily made WebView, acting as its delegate. viewDidLoad saves
 * the bar state that viewWillAppear overrides and viewWillDisappear restores, then starts the
 * first load through reloadWebView. reloadWebView prefers a pending m_gotoUrl, adds the uid item
 * on maker hosts and sends the client header via loadRequest. Every navigation passes
 * webViewShouldStartLoad, where corvex links are dropped or handed to runCommand, which logs in,
 * pushes another browser or puts up a share button. The back button walks the page history first,
 * and otherwise pops, runs the back handler or dismisses.
 */
#include "account/WebViewViewController.h"

#include "helpers/URLParser.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "data/SessionManager.h"
#include "account/ShareHelper.h"
#include "account/UserLoginManager.h"
#include "engine/screens/CXHudView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QUrlQuery>

namespace {

constexpr auto kCommandScheme = "corvex";
constexpr auto kAboutScheme = "about";
constexpr auto kClientHeader = "client";
constexpr auto kUidItem = "uid";
constexpr auto kWaitText = "请稍候";
constexpr auto kLoadFailedText = "加载失败，请重试";
constexpr auto kSharedDefaultImage = "shared_default";
constexpr auto kBackImage = "icon_back";
constexpr auto kShareImage = "btn_shared";
// Makes later links of the page open in place rather than in a new window.
constexpr auto kLinkTargetScript =
    "var a = document.getElementsByTagName('a');for(var i=0;i<a.length;i++){a[i].setAttribute('target','');}";

// Percent-decodes as UTF-8; a '+' stays a '+', so callers wanting form decoding replace it first.
QString decoded(const QString& value)
{
    return QUrl::fromPercentEncoding(value.toUtf8());
}

} // namespace

WebViewViewController::WebViewViewController(const QString& urlString, QObject* parent)
    : BaseViewController(parent)
    , m_urlString(urlString)
{
    setObjectName(QString::fromLatin1(kLayoutName));
}

WebViewViewController::~WebViewViewController()
{
    // Detaches the delegate so a web view that outlives this screen stops calling back into it.
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

WebView* WebViewViewController::webView()
{
    // Made on first use and reused; it is sized to the whole screen less the top bar, so a
    // 667-point-high screen gives a view 667 minus kTopBarHeight high.
    if (!m_webView) {
        const QSizeF screen = AppInfo::instance().screenSize();
        m_webView = new WebView(QRectF(0, 0, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
        m_webView->setName(QStringLiteral("webView"));
        m_webView->setDelegate(this);
    }
    return m_webView;
}

bool WebViewViewController::isMakerHost(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    QStringList hosts;
    const QVariant configured = Configuration::instance().value(QString::fromLatin1(kMakerHostsKey));
    // A configured list replaces the default hosts entirely, so a set but empty list matches
    // nothing.
    if (configured.isValid()) {
        hosts = configured.toStringList();
    } else {
        hosts << Configuration::instance().serverBaseUrl().host() << Configuration::instance().webSiteBaseUrl().host();
    }
    for (const QString& candidate : std::as_const(hosts)) {
        if (!candidate.isEmpty() && candidate.compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void WebViewViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    needLineView();
    view()->addSubview(webView());
    // Pulling down reloads the page now shown, not the starting address; see refreshWebView.
    m_refreshControl = new WebRefreshControl(webView(), [this] { refreshWebView(); });
    if (!m_urlString.startsWith(QStringLiteral("http")))
        m_urlString = QStringLiteral("http://") + m_urlString;
    reloadWebView();

    // The bar's visibility and colours are saved before viewWillAppear changes them, for
    // viewWillDisappear to put back; without a navigation controller the defaults stay.
    if (NavigationController* navigation = navigationController()) {
        m_navigationBarHidden = navigation->isNavigationBarHidden();
        m_preBarTintColor = navigation->navigationBar()->tintColor();
        m_preTitleColor = navigation->navigationBar()->titleColor();
    }
    m_statusBarHidden = Application::shared().isStatusBarHidden();
    navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(ImageView::imageNamed(QString::fromLatin1(kBackImage)), [this] { cancel(); }));
}

void WebViewViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_statusBarHidden)
        Application::shared().setStatusBarHidden(false);
    if (NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setTintColor(Qt::black);
        navigation->navigationBar()->setTitleColor(Qt::black);
        navigation->setNavigationBarHidden(false, animated);
    }
}

void WebViewViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    Application::shared().setStatusBarHidden(m_statusBarHidden);
    if (NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(m_navigationBarHidden, animated);
        navigation->navigationBar()->setTintColor(m_preBarTintColor);
        navigation->navigationBar()->setTitleColor(m_preTitleColor);
    }
}

void WebViewViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // A load still running when the screen is gone is stopped, and its waiting indicator removed.
    if (m_webView)
        m_webView->stopLoading();
    HudView::sharedHud().hideLoadingViewInView(nullptr);
}

void WebViewViewController::loadRequest(const QUrl& url)
{
    const QByteArray client = Configuration::instance().string(QString::fromLatin1(Configuration::kWebClientHeader)).toUtf8();
    webView()->loadRequest(WebLoadRequest{url, {{QByteArray(kClientHeader), client}}});
}

void WebViewViewController::reloadWebView()
{
    // While m_refreshNeeded is false, a call only sets it and loads nothing; it starts true, so
    // the first call from viewDidLoad loads.
    if (!m_refreshNeeded) {
        m_refreshNeeded = true;
        return;
    }
    // The logged-in user's id; logged out, the page still gets the item, empty.
    QString userId = SessionManager::sharedSession().sessionId();
    if (userId.isNull())
        userId = QLatin1String("");

    QString address = m_urlString;
    // An address left by a login command is used once, then cleared, so later reloads go back to
    // m_urlString.
    if (!m_gotoUrl.isEmpty()) {
        address = m_gotoUrl;
        m_gotoUrl.clear();
    }
    QUrl url(address, QUrl::StrictMode);
    // Strict parsing plus the scheme and host checks turn a relative or malformed address into the
    // failure message instead of a load.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        showLoadFailed();
        return;
    }
    // Only the maker's own pages learn who is logged in.
    if (isMakerHost(url)) {
        QUrlQuery query(url);
        query.addQueryItem(QString::fromLatin1(kUidItem), userId);
        url.setQuery(query);
    }
    loadRequest(url);
}

bool WebViewViewController::configuerRequestScheme(const QUrl& url)
{
    // Commands are run and not loaded; about: pages in any letter case are refused; every other
    // scheme may load.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String(kCommandScheme)) {
        runCommand(url);
        return false;
    }
    return scheme.compare(QLatin1String(kAboutScheme), Qt::CaseInsensitive) != 0;
}

void WebViewViewController::runCommand(const QUrl& url)
{
    // The current share button, if any, is put back before each command is handled.
    navigationItem()->setRightBarButtonItem(m_sharedBarBtnItem);
    const QString host = url.host();
    const QString whole = url.toString(QUrl::FullyEncoded);
    if (host == QLatin1String("login")) {
        m_gotoUrl = url.path(QUrl::FullyEncoded).mid(1);
        if (url.hasQuery())
            m_gotoUrl += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
        openLogin();
    } else if (host == QLatin1String("open")) {
        QString target = URLParser(whole).valueForVariable(QStringLiteral("url"));
        target.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (!target.isEmpty())
            showDetailInteract(decoded(target));
    } else if (host == QLatin1String("share")) {
        m_sharedRequestUrl = whole;
        // Each share command makes a new button parented to this screen; m_sharedRequestUrl keeps
        // the whole command for sharedAction to read later.
        m_sharedBarBtnItem = new BarButtonItem(ImageView::imageNamed(QString::fromLatin1(kShareImage)), [this] { sharedAction(); });
        m_sharedBarBtnItem->setParent(this);
        navigationItem()->setRightBarButtonItem(m_sharedBarBtnItem);
    }
}

void WebViewViewController::openLogin()
{
    // The handlers go through a QPointer, so a login finishing after this browser is destroyed
    // does nothing.
    QPointer<WebViewViewController> self(this);
    ViewController* login = UserLoginManager::makeLoginScreen([self] { if (self) self->loginSuccess(); },
                                                             [self] { if (self) self->loginDidCancel(); });
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    // Held as a QPointer: the login handlers dismiss only while the presented navigation still
    // exists.
    m_login = navigation;
    presentViewController(navigation, true);
}

void WebViewViewController::showDetailInteract(const QString& urlString)
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(new WebViewViewController(urlString), true);
}

void WebViewViewController::sharedAction()
{
    const URLParser parser(m_sharedRequestUrl);
    const QString title = decoded(parser.valueForVariable(QStringLiteral("title")));
    const QString content = decoded(parser.valueForVariable(QStringLiteral("content")));
    // Empty content is passed as no text at all rather than as an empty string.
    const std::optional<QString> text = content.isEmpty() ? std::nullopt : std::optional<QString>(content);
    const QString webUrl = decoded(parser.valueForVariable(QStringLiteral("url")));
    const QString imageUrl = decoded(parser.valueForVariable(QStringLiteral("img")));
    // Without a picture of its own the page is shared with the app's.
    if (imageUrl.isEmpty())
        ShareHelper::instance().sharedWithTitle(title, text, webUrl, imageNamed(QString::fromLatin1(kSharedDefaultImage)), this);
    else
        ShareHelper::instance().shareWithTitle(title, text, webUrl, imageUrl, this);
}

void WebViewViewController::refreshWebView()
{
    if (m_webView)
        m_webView->reload();
    if (m_refreshControl)
        m_refreshControl->endRefreshing();
}

void WebViewViewController::cancel()
{
    // The back button first walks back through the page history; only the first page closes the
    // screen.
    if (m_webView && m_webView->canGoBack()) {
        // The engine drops a back navigation that is still under way when asked to reload, so
        // the page that comes back is refreshed only once it is shown.
        m_reloadWhenBack = true;
        m_webView->goBack();
        return;
    }
    // Taken before the pop, which can detach this screen from the navigation controller that
    // isModal looks at.
    const bool modal = isModal();
    QPointer<WebViewViewController> self(this);
    // Pops only when this screen is on top and is not the navigation's root.
    if (NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this
        && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
    if (m_backHandler) {
        // Copied before the call, so the handler stays alive even if running it replaces
        // m_backHandler or destroys this screen.
        const std::function<void()> handler = m_backHandler;
        handler();
    } else if (modal && self) {
        dismissViewController(true);
    }
}

bool WebViewViewController::isModal() const
{
    if (presentingViewController())
        return true;
    NavigationController* navigation = navigationController();
    return navigation && navigation->presentingViewController();
}

void WebViewViewController::loginSuccess()
{
    // The gate stays open: closing it here would make the next login's page load nothing.
    reloadWebView();
    if (m_login)
        dismissViewController(true);
}

void WebViewViewController::loginDidCancel()
{
    // The pending page is dropped, so a later reload returns to m_urlString.
    m_gotoUrl.clear();
    if (m_login)
        dismissViewController(false);
}

bool WebViewViewController::webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action)
{
    // A load outside the main frame rewrites the current page's links to open in place.
    if (!action.mainFrame)
        webView->evaluateJavaScript(QString::fromLatin1(kLinkTargetScript), {});
    if (action.url.scheme() == QLatin1String(kCommandScheme)) {
        // Commands count only from the main frame of a page on the maker's own hosts.
        if (!action.mainFrame || !isMakerHost(webView->url()))
            return false;
    }
    return configuerRequestScheme(action.url);
}

void WebViewViewController::webViewDidStartLoad(WebView*)
{
    // Each load start shows the dark waiting indicator; finish and failure hide it.
    CXHudView::sharedHud().showDarkLoadingView(localizedString(QString::fromUtf8(kWaitText)), nullptr);
}

void WebViewViewController::webViewDidFinishLoad(WebView* webView)
{
    HudView::sharedHud().hideLoadingViewInView(nullptr);
    // The title is taken when a load finishes, since title-change notifications are ignored.
    setTitle(webView->title());
    if (m_reloadWhenBack) {
        m_reloadWhenBack = false;
        webView->reload();
    }
}

void WebViewViewController::webViewDidFailLoad(WebView*, const WebError& error)
{
    HudView::sharedHud().hideLoadingViewInView(nullptr);
    if (error.code != WebError::kCancelled) {
        // A cancelled load is the one the way back interrupted; any other failure ends the way
        // back, and the page stays as it was (the engine shows no error page of its own): say why.
        m_reloadWhenBack = false;
        HudView::showMessage(error.localizedDescription);
    }
}

void WebViewViewController::webViewTitleChanged(WebView*, const QString&)
{
}

void WebViewViewController::showLoadFailed()
{
    HudView::showMessage(localizedString(QString::fromUtf8(kLoadFailedText)));
}
