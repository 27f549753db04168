#include "platform/webengine/WebEngineBackend.h"

#include "platform/web/WebEngine.h"
#include "platform/webengine/WebEngineLog.h"

#include <QDebug>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWidget>

#include <utility>

namespace {

// The live backends, for the scheme handler to find the one a frame's command belongs to.
QList<QPointer<WebEngineBackend>>& liveBackends()
{
    static QList<QPointer<WebEngineBackend>> backends;
    return backends;
}

} // namespace

// Links of the app's scheme are commands for the screen that shows the page. Those of a frame
// inside the page come here, where the origin of the frame that asked is known; the request is
// then aborted, which leaves the frame as it was (a denied one would show the engine's error page).
class AppSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const QUrl origin = WebViewBackend::originOf(job->initiator());
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        for (const auto& backend : std::as_const(liveBackends())) {
            if (backend && backend->m_frameCommands.removeOne(url)) {
                backend->decideCommand(url, false, false, origin);
                return;
            }
        }
    }
};

namespace {

// Runs on the main thread (page interceptors do in Qt 6): asks the backend's rule for the
// header fields of each request of its page.
class HeaderInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    HeaderInterceptor(WebEngineBackend* backend, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_backend(backend)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Only the page's own requests: the engine keeps a request's header fields on every
        // hop of its redirects, and only a page's redirects can be stopped (and loaded afresh)
        // before they reach another host. A frame, picture or script of the page gets none.
        if (!m_backend || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            return;
        for (const auto& header : m_backend->requestHeadersFor(info.requestUrl()))
            info.setHttpHeader(header.first, header.second);
    }

private:
    QPointer<WebEngineBackend> m_backend;
};

WebNavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return WebNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return WebNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return WebNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return WebNavigationType::Reload;
    default:
        return WebNavigationType::Other;
    }
}

// The app's URL schemes registered with the engine (the command scheme aside).
QList<QByteArray>& appUrlSchemes()
{
    static QList<QByteArray> schemes;
    return schemes;
}

// A navigation to one of the app's URL schemes reaches the client's decision first; one that
// was let through anyway loads nothing here.
class AppUrlSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

QWebEngineProfile* sharedProfile()
{
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    // No answer is kept between loads, so none can outlive a session and a wipe has no cache to
    // clear (see removeAllData).
    if (profile->httpCacheType() != QWebEngineProfile::NoCache)
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
    const QByteArray scheme(WebEngineBackend::kAppScheme);
    if (QWebEngineUrlScheme::schemeByName(scheme).name() == scheme && !profile->urlSchemeHandler(scheme))
        profile->installUrlSchemeHandler(scheme, new AppSchemeHandler(profile));
    for (const QByteArray& appScheme : std::as_const(appUrlSchemes())) {
        if (!profile->urlSchemeHandler(appScheme))
            profile->installUrlSchemeHandler(appScheme, new AppUrlSchemeHandler(profile));
    }
    return profile;
}

} // namespace

// The page's view, which tells the backend when Tab leaves the page's last focusable element
// (or Shift+Tab its first): the engine hands the focus to the next widget then, and the app's
// keyboard, not the widgets' own focus chain, decides what that is.
class PageFocusView final : public QWebEngineView {
public:
    explicit PageFocusView(WebEngineBackend* backend)
        : m_backend(backend)
    {
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (!m_backend || !m_backend->client())
            return QWebEngineView::focusNextPrevChild(next);
        m_backend->client()->backendPassedFocusOn(next ? WebFocusWay::Next : WebFocusWay::Previous);
        return true;
    }

private:
    QPointer<WebEngineBackend> m_backend;
};

class WebEnginePage final : public QWebEnginePage {
public:
    WebEnginePage(WebEngineBackend* backend, QObject* parent)
        : QWebEnginePage(sharedProfile(), parent)
        , m_backend(backend)
    {
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) { m_backend->decideNewWindow(request.requestedUrl()); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_backend->decideNavigation(url, navigationType(type), isMainFrame, type == NavigationTypeRedirect);
    }

private:
    WebEngineBackend* m_backend;
};

WebEngineBackend::WebEngineBackend(ViewHost host, QObject* parent)
    : WebViewBackend(parent)
    , m_host(host)
{
    liveBackends().append(this);
    static const bool releasedAtQuit = [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &WebEngineBackend::releaseAllPages);
        return true;
    }();
    Q_UNUSED(releasedAtQuit);
}

// The page refers back to this backend, so it goes with it.
WebEngineBackend::~WebEngineBackend()
{
    liveBackends().removeAll(nullptr);
    liveBackends().removeAll(this);
    delete m_view;
}

void WebEngineBackend::registerAppSchemes(const QList<QByteArray>& schemes)
{
    if (QWebEngineUrlScheme::schemeByName(kAppScheme).name() != kAppScheme) {
        QWebEngineUrlScheme commands(kAppScheme);
        commands.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(commands);
    }
    for (const QByteArray& name : schemes) {
        const QByteArray lower = name.toLower();
        if (lower.isEmpty() || lower == kAppScheme || appUrlSchemes().contains(lower))
            continue;
        QWebEngineUrlScheme scheme(lower);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
        appUrlSchemes().append(lower);
    }
}

void WebEngineBackend::releaseAllPages()
{
    for (const auto& backend : std::as_const(liveBackends())) {
        if (backend)
            backend->releasePage();
    }
}

void WebEngineBackend::releasePage()
{
    // The interceptor is the page's child and goes with it.
    m_interceptor = nullptr;
    m_page = nullptr;
    delete m_view;
}

void WebEngineBackend::removeAllData()
{
    // Through sharedProfile(): a wipe before the first page leaves the profile as pages find it.
    QWebEngineProfile* profile = sharedProfile();
    profile->cookieStore()->deleteAllCookies();
    // Never clearHttpCache(): a load that starts while the engine clears its cache never ends
    // (a logged-out quiz page wipes, then loads at once), and the profile keeps no cache anyway.
    profile->clearAllVisitedLinks();
}

QWidget* WebEngineBackend::widget()
{
    if (!m_view) {
        auto* view = new PageFocusView(this);
        m_page = new WebEnginePage(this, view);
        // A failed load leaves the page as it was; the screen says what went wrong.
        m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // A phone's page scrolls without a bar beside it, which would also take its width.
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        view->setPage(m_page);
        // The engine draws into a texture: its view joins the window only between two events.
        m_view = m_host ? m_host(view) : view;
        if (m_view != view)
            m_view->setFocusProxy(view);
        connect(m_page, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& info) { handleLoading(info); });
        connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
            if (client())
                client()->backendTitleChanged(title);
        });
    }
    return m_view;
}

bool WebEngineBackend::pageScrollsItself() const
{
    // The page's size as the engine last reported it; a pixel's rounding is no scrolling.
    return m_page && m_view && m_page->contentsSize().height() > m_view->height() + 1;
}

void WebEngineBackend::loadRequest(const WebLoadRequest& request)
{
    static_cast<void>(widget());
    if (isCommandURL(request.url)) {
        decideCommand(request.url, true, false, QUrl());
        return;
    }
    if (!isLoadableURL(request.url)) {
        refuseLoad(request.url);
        return;
    }
    m_htmlPending = false;
    m_appLoadURL = request.url;
    m_loadAsked = true;
    QWebEngineHttpRequest httpRequest(request.url);
    for (const auto& header : request.headers)
        httpRequest.setHeader(header.first, header.second);
    m_page->load(httpRequest);
}

void WebEngineBackend::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    static_cast<void>(widget());
    m_htmlPending = true;
    m_htmlBaseURL = baseURL;
    m_loadAsked = true;
    m_page->setHtml(html, baseURL);
}

void WebEngineBackend::evaluateJavaScript(const QString& script, ScriptCallback callback)
{
    static_cast<void>(widget());
    QPointer<WebEngineBackend> guard(this);
    // With page scripts off the main world runs nothing; the app's own scripts then run in a
    // world of their own, which sees the document but not the page's scripts.
    const quint32 world = isJavaScriptEnabled() ? quint32(QWebEngineScript::MainWorld)
                                                : quint32(QWebEngineScript::ApplicationWorld);
    m_page->runJavaScript(script, world, [guard, callback = std::move(callback)](const QVariant& result) {
        if (guard && callback)
            callback(result);
    });
}

void WebEngineBackend::setZoomFactor(qreal factor)
{
    WebViewBackend::setZoomFactor(factor);
    static_cast<void>(widget());
    m_page->setZoomFactor(factor);
}

void WebEngineBackend::setJavaScriptEnabled(bool enabled)
{
    WebViewBackend::setJavaScriptEnabled(enabled);
    static_cast<void>(widget());
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void WebEngineBackend::setRequestHeaderRule(HeaderRule rule)
{
    WebViewBackend::setRequestHeaderRule(std::move(rule));
    static_cast<void>(widget());
    if (!m_interceptor) {
        auto* interceptor = new HeaderInterceptor(this, m_page);
        m_page->setUrlRequestInterceptor(interceptor);
        m_interceptor = interceptor;
    }
}

QString WebEngineBackend::title() const
{
    return m_page ? m_page->title() : QString();
}

QUrl WebEngineBackend::url() const
{
    return m_page ? m_page->url() : QUrl();
}

bool WebEngineBackend::canGoBack() const
{
    return m_page && m_page->history()->canGoBack();
}

bool WebEngineBackend::canGoForward() const
{
    return m_page && m_page->history()->canGoForward();
}

void WebEngineBackend::goBack()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Back);
}

void WebEngineBackend::goForward()
{
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Forward);
}

void WebEngineBackend::reload()
{
    if (m_page) {
        m_loadAsked = true;
        m_page->triggerAction(QWebEnginePage::Reload);
    }
}

void WebEngineBackend::stopLoading()
{
    if (m_page && (m_loading || m_loadAsked))
        m_page->triggerAction(QWebEnginePage::Stop);
    m_loadAsked = false;
}

namespace {

// Whether a redirect keeps to the origin the page's request was sent to (or only moves it from
// http up to https on the same host's standard port).
bool keepsToOrigin(const QUrl& from, const QUrl& to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); };
    if (from.scheme() == to.scheme())
        return port(from) == port(to);
    return from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https") && port(to) == 443;
}

} // namespace

bool WebEngineBackend::decideNavigation(const QUrl& url, WebNavigationType type, bool isMainFrame, bool isRedirect)
{
    if (isMainFrame && !m_freshLoadURL.isEmpty() && url == m_freshLoadURL) {
        // The address a redirect named, loaded afresh: the client allowed it already.
        m_freshLoadURL.clear();
        m_appLoadURL.clear();
        m_pageRequestURL = url;
        return true;
    }
    if (isCommandURL(url)) {
        if (!isMainFrame) {
            // Decided by the scheme handler, which knows the origin of the frame that asked. A
            // page without a host (an HTML text) cannot reach the handler: its frames' commands
            // are decided here, with the origin unknown.
            if (originOf(m_page->url()).isEmpty()) {
                decideCommand(url, false, false, QUrl());
                return false;
            }
            m_frameCommands.append(url);
            return true;
        }
        decideCommand(url, true, false, originOf(m_page->url()));
        m_refusedURL = url; // its aborted load is not reported
        return false;       // never loaded, so no error page either
    }
    WebNavigationAction action;
    action.url = url;
    action.type = type;
    action.mainFrame = isMainFrame;
    const bool appLoad = isMainFrame && !m_appLoadURL.isEmpty() && url == m_appLoadURL;
    if (appLoad)
        m_appLoadURL.clear();
    else if (isMainFrame)
        action.frameOrigin = originOf(m_page->url());
    // The page made from an HTML text shows as its base address, as on the phone.
    if (isMainFrame && m_htmlPending && url.scheme() == QLatin1String("data")) {
        action.url = m_htmlBaseURL.isEmpty() ? QUrl(QStringLiteral("about:blank")) : m_htmlBaseURL;
        m_htmlPending = false;
    }
    const bool allowed = !client() || client()->backendShouldStartLoad(action);
    if (!allowed && isMainFrame)
        m_refusedURL = url;
    if (!allowed || !isMainFrame)
        return allowed;
    if (isRedirect && !keepsToOrigin(m_pageRequestURL, url) && isLoadableURL(url)) {
        // The engine would send the header fields of the page's first request (the app's own,
        // the rule's for the maker's hosts) on to this address. The redirect stops here and the
        // address is loaded as a request of its own, with the fields meant for it only.
        m_refusedURL = url;
        m_freshLoadURL = url;
        m_stoppedRedirectURL = url;
        QPointer<WebEngineBackend> guard(this);
        QMetaObject::invokeMethod(this, [guard, url] {
            if (!guard || guard->m_freshLoadURL != url)
                return;
            guard->m_continuingLoad = true;
            guard->m_page->load(QWebEngineHttpRequest(url));
        }, Qt::QueuedConnection);
        return false;
    }
    m_pageRequestURL = url;
    return true;
}

void WebEngineBackend::decideNewWindow(const QUrl& url)
{
    const QUrl origin = m_page ? originOf(m_page->url()) : QUrl();
    if (isCommandURL(url)) {
        decideCommand(url, false, true, origin);
        return;
    }
    // Only a web address may replace the page: a data: or file: page never does.
    if (!isLoadableURL(url)) {
        qCWarning(lcWebEngine) << "A page asked for a new window of a scheme that is never loaded:" << url.scheme();
        return;
    }
    WebNavigationAction action;
    action.url = url;
    action.type = WebNavigationType::LinkClicked;
    action.mainFrame = false;
    action.newWindow = true;
    action.frameOrigin = origin;
    // A page that asks for a new window gets the address in this one, when the client allows it.
    if (client() && client()->backendShouldStartLoad(action))
        loadRequest(WebLoadRequest{url, {}});
}

void WebEngineBackend::decideCommand(const QUrl& url, bool isMainFrame, bool newWindow, const QUrl& frameOrigin)
{
    WebNavigationAction action;
    action.url = url;
    action.type = WebNavigationType::LinkClicked;
    action.mainFrame = isMainFrame;
    action.newWindow = newWindow;
    action.frameOrigin = frameOrigin;
    if (client())
        static_cast<void>(client()->backendShouldStartLoad(action));
}

void WebEngineBackend::refuseLoad(const QUrl& url)
{
    qCWarning(lcWebEngine) << "The web view loads web addresses only, not" << url.scheme();
    QPointer<WebEngineBackend> guard(this);
    QMetaObject::invokeMethod(this, [guard, url] {
        if (guard && guard->client())
            guard->client()->backendDidFailLoad(WebEngine::failure(WebError::kUnsupportedURL, url));
    }, Qt::QueuedConnection);
}

void WebEngineBackend::handleLoading(const QWebEngineLoadingInfo& info)
{
    m_loadAsked = false;
    const bool refused = !m_refusedURL.isEmpty() && info.url() == m_refusedURL;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (refused)
            return;
        if (std::exchange(m_continuingLoad, false) && m_loading)
            return; // a redirect loaded afresh goes on with the load already told
        m_loading = true;
        if (client())
            client()->backendDidStartLoad();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_refusedURL.clear();
        m_loading = false;
        if (client())
            client()->backendDidFinishLoad();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        if (refused) {
            m_refusedURL.clear();
            if (std::exchange(m_stoppedRedirectURL, QUrl()) == info.url())
                return;
            // A navigation refused while the page was still loading ends that load too: the
            // engine reports its end under the refused address. It is over, unfinished.
            if (m_loading) {
                m_loading = false;
                if (client())
                    client()->backendDidFailLoad(WebError{WebError::kCancelled, WebError{}.domain,
                                                          QStringLiteral("cancelled"), m_page->url()});
            }
            return;
        }
        m_loading = false;
        // A server's error page is a page: the phone shows it as a finished load.
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus
            && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            if (client())
                client()->backendDidFinishLoad();
            return;
        }
        WebError error;
        error.failingURL = info.url();
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
            error.code = WebError::kCancelled;
        } else {
            error.code = WebEngine::phoneErrorCode(info.errorCode(),
                                        info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain);
        }
        error.localizedDescription = WebEngine::failureText(error.code);
        if (client())
            client()->backendDidFailLoad(error);
        return;
    }
    }
}
