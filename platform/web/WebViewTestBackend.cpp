#include "platform/web/WebViewTestBackend.h"

#include "platform/core/Scheduler.h"
#include "platform/web/WebEngine.h"

#include <QTextBrowser>
#include <QWidget>

namespace {

QList<QPointer<WebViewTestBackend>>& registry()
{
    static QList<QPointer<WebViewTestBackend>> list;
    return list;
}

} // namespace

WebViewTestBackend::WebViewTestBackend(QObject* parent)
    : WebViewBackend(parent)
{
    // Backends gone are let go as new ones come: a long run (the benchmark's rounds of every
    // screen) makes one per web page opened and would otherwise keep a pointer for each.
    registry().removeIf([](const QPointer<WebViewTestBackend>& backend) { return backend.isNull(); });
    registry().append(this);
}

WebViewTestBackend::~WebViewTestBackend()
{
    delete m_widget;
}

QList<WebViewTestBackend*> WebViewTestBackend::instances()
{
    QList<WebViewTestBackend*> alive;
    for (const auto& backend : registry()) {
        if (backend)
            alive.append(backend.data());
    }
    return alive;
}

std::shared_ptr<WebViewBackendFactory> WebViewTestBackend::factory()
{
    return std::make_shared<WebViewBackendFactory>([] { return new WebViewTestBackend(); });
}

QWidget* WebViewTestBackend::widget()
{
    if (!m_widget) {
        // Shows HTML handed to it as text, so pictures of a screen show the page; loads nothing.
        auto* text = new QTextBrowser();
        text->setOpenLinks(false);
        text->setOpenExternalLinks(false);
        text->setFrameShape(QFrame::NoFrame);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setFocusPolicy(Qt::NoFocus);
        m_widget = text;
        m_widget->setObjectName(QStringLiteral("WebViewTestBackend"));
    }
    return m_widget;
}

void WebViewTestBackend::loadRequest(const WebLoadRequest& request)
{
    // What the engine would send: the load's own fields, then those of the page's header rule.
    m_loads.append(Load{Load::Kind::Request, request.url, request.headers + requestHeadersFor(request.url), QString()});
    WebNavigationAction action;
    action.url = request.url;
    // The real engine's rule: commands are decided and never loaded, web addresses only load.
    if (isCommandURL(request.url)) {
        if (client())
            static_cast<void>(client()->backendShouldStartLoad(action));
        return;
    }
    if (!isLoadableURL(request.url)) {
        if (client())
            client()->backendDidFailLoad(WebEngine::failure(WebError::kUnsupportedURL, request.url));
        return;
    }
    if (client() && !client()->backendShouldStartLoad(action))
        return;
    startLoad(request.url);
}

void WebViewTestBackend::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    const QUrl shown = baseURL.isEmpty() ? QUrl(QStringLiteral("about:blank")) : baseURL;
    m_loads.append(Load{Load::Kind::HTML, baseURL, {}, html});
    if (auto* text = qobject_cast<QTextBrowser*>(widget()))
        text->setHtml(html);
    WebNavigationAction action;
    action.url = shown;
    if (client() && !client()->backendShouldStartLoad(action))
        return;
    startLoad(shown);
}

void WebViewTestBackend::evaluateJavaScript(const QString& script, ScriptCallback callback)
{
    m_scripts.append(script);
    QVariant result;
    if (m_scriptResults.contains(script))
        result = m_scriptResults.value(script);
    else if (script.trimmed() == QLatin1String("document.title"))
        result = m_title;
    QPointer<WebViewTestBackend> guard(this);
    Scheduler::instance().runOnMain([guard, callback = std::move(callback), result] {
        if (guard && callback)
            callback(result);
    });
}

void WebViewTestBackend::goBack()
{
    if (m_history.size() < 2)
        return;
    WebNavigationAction action;
    action.url = m_history.at(m_history.size() - 2);
    action.type = WebNavigationType::BackForward;
    if (client() && !client()->backendShouldStartLoad(action))
        return;
    // As on the real engine the page shown stays (and can still go back) until the previous
    // one has loaded: the move through the history happens when the load finishes.
    if (m_loading)
        failLoad(WebError::kCancelled, QStringLiteral("cancelled"));
    m_backPending = true;
    m_loading = true;
    if (client())
        client()->backendDidStartLoad();
}

void WebViewTestBackend::reload()
{
    m_loads.append(Load{Load::Kind::Reload, m_url, {}, QString()});
    WebNavigationAction action;
    action.url = m_url;
    action.type = WebNavigationType::Reload;
    if (client() && !client()->backendShouldStartLoad(action))
        return;
    // A reload is of the page shown: it drops a back navigation still under way.
    if (m_loading)
        failLoad(WebError::kCancelled, QStringLiteral("cancelled"));
    m_loading = true;
    if (client())
        client()->backendDidStartLoad();
}

void WebViewTestBackend::stopLoading()
{
    ++m_stops;
    if (m_loading)
        failLoad(WebError::kCancelled);
}

bool WebViewTestBackend::simulateNavigation(const WebNavigationAction& action)
{
    // A new window of any scheme but the web's and the commands' is never even asked about.
    if (action.newWindow && !isLoadableURL(action.url) && !isCommandURL(action.url))
        return false;
    const bool allowed = !client() || client()->backendShouldStartLoad(action);
    if (isCommandURL(action.url))
        return false; // decided, never loaded
    if (allowed && action.mainFrame && !action.newWindow)
        startLoad(action.url);
    return allowed;
}

void WebViewTestBackend::finishLoad(const QString& title)
{
    if (m_backPending) {
        m_backPending = false;
        m_history.removeLast();
        m_url = m_history.last();
    }
    m_loading = false;
    m_title = title;
    if (client()) {
        client()->backendTitleChanged(title);
        client()->backendDidFinishLoad();
    }
}

void WebViewTestBackend::failLoad(int code, const QString& description)
{
    m_backPending = false;
    m_loading = false;
    if (client())
        client()->backendDidFailLoad(WebError{.code = code,
                                              .localizedDescription = description.isNull() ? WebEngine::failureText(code) : description,
                                              .failingURL = m_url});
}

void WebViewTestBackend::setScriptResult(const QString& script, const QVariant& result)
{
    m_scriptResults.insert(script, result);
}

void WebViewTestBackend::startLoad(const QUrl& url)
{
    // A new load interrupts the one under way, as on the phone.
    if (m_loading)
        failLoad(WebError::kCancelled);
    m_url = url;
    if (m_history.isEmpty() || m_history.last() != url)
        m_history.append(url);
    m_loading = true;
    if (client())
        client()->backendDidStartLoad();
}
