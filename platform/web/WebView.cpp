#include "platform/web/WebView.h"

#include "platform/ui/BackNavigation.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/web/StartingEngineBackend.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebViewBackendFactory.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Focuses the page's first (%1 = 0) or last (1) element that Tab reaches in it, in the page's
// order: links, buttons and fields that show and are not disabled, those of a positive tab index
// first.
constexpr auto kFocusPageEnd =
    "(function(last){var all=Array.prototype.slice.call(document.querySelectorAll("
    "'a[href],button,input,select,textarea,[tabindex]')).filter(function(e){"
    "return e.tabIndex>=0&&!e.disabled&&e.getClientRects().length>0;});"
    "var ranked=all.filter(function(e){return e.tabIndex>0;}).sort(function(a,b){return a.tabIndex-b.tabIndex;})"
    ".concat(all.filter(function(e){return e.tabIndex===0;}));"
    "var e=last?ranked[ranked.length-1]:ranked[0];if(e){e.focus();}return !!e;})(%1)";

} // namespace

WebView::WebView(const QRectF& frame)
    : View(frame)
{
    const auto factory = WebViewBackendFactory::seam().get();
    m_backend = factory ? factory->make() : nullptr;
    // The run's first page: its screen draws before the engine starts.
    if (!m_backend && !WebEngine::wasLookedFor())
        m_backend = new StartingEngineBackend([] { return WebEngine::makeBackend(); });
    if (!m_backend)
        m_backend = WebEngine::makeBackend();
    m_backend->setParent(this);
    m_backend->setClient(this);
    // The engine takes every key and button it is given, Escape and the back button too.
    BackNavigation::goBackBefore(this);
    // One stop of the keyboard, whose page walks its own links and fields: Tab hands it the keys
    // and it hands them back past its last one.
    setProperty(KeyboardFocus::kOwnOrder, true);
    if (QWidget* page = m_backend->widget()) {
        setFocusProxy(page);
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
        watchWheel(page);
    }
    if (pixelsPerPoint() != 1.0)
        m_backend->setZoomFactor(pixelsPerPoint());
}

void WebView::watchWheel(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        watchWheel(child);
}

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The engine makes the widget that takes the input once it draws its first page.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watchWheel(child);
    } else if (event->type() == QEvent::Wheel && m_backend && !m_backend->pageScrollsItself()) {
        if (auto* from = qobject_cast<QWidget*>(watched); from && passWheelOn(from, *static_cast<QWheelEvent*>(event)))
            return true;
    }
    return View::eventFilter(watched, event);
}

bool WebView::passWheelOn(QWidget* from, const QWheelEvent& wheel)
{
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        QWheelEvent passed(from->mapTo(around, wheel.position()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted());
        passed.setAccepted(false);
        QCoreApplication::sendEvent(around, &passed);
        if (passed.isAccepted() || around->isWindow())
            break;
    }
    return true;
}

WebView::~WebView()
{
    if (m_backend) {
        m_backend->setClient(nullptr);
        delete m_backend;
    }
}

void WebView::loadRequest(const WebLoadRequest& request)
{
    m_backend->loadRequest(request);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    m_backend->loadHTMLString(html, baseURL);
}

void WebView::evaluateJavaScript(const QString& script, WebViewBackend::ScriptCallback callback)
{
    m_backend->evaluateJavaScript(script, std::move(callback));
}

void WebView::setRequestHeaderRule(WebViewBackend::HeaderRule rule)
{
    m_backend->setRequestHeaderRule(std::move(rule));
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    m_backend->setJavaScriptEnabled(enabled);
}

bool WebView::isJavaScriptEnabled() const
{
    return m_backend->isJavaScriptEnabled();
}

QString WebView::title() const
{
    return m_backend->title();
}

QUrl WebView::url() const
{
    return m_backend->url();
}

bool WebView::isLoading() const
{
    return m_backend->isLoading();
}

bool WebView::canGoBack() const
{
    return m_backend->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_backend->canGoForward();
}

void WebView::goBack()
{
    m_backend->goBack();
}

void WebView::goForward()
{
    m_backend->goForward();
}

void WebView::reload()
{
    m_backend->reload();
}

void WebView::stopLoading()
{
    m_backend->stopLoading();
}

void WebView::pixelScaleChanged()
{
    m_backend->setZoomFactor(pixelsPerPoint());
    layoutSubviews();
}

void WebView::layoutSubviews()
{
    if (QWidget* page = m_backend->widget())
        page->setGeometry(rect());
}

bool WebView::backendShouldStartLoad(const WebNavigationAction& action)
{
    return !m_delegate || m_delegate->webViewShouldStartLoad(this, action);
}

void WebView::backendDidStartLoad()
{
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
}

void WebView::backendDidFinishLoad()
{
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
}

void WebView::backendDidFailLoad(const WebError& error)
{
    if (m_delegate)
        m_delegate->webViewDidFailLoad(this, error);
}

void WebView::backendTitleChanged(const QString& title)
{
    if (m_delegate)
        m_delegate->webViewTitleChanged(this, title);
}

void WebView::keysEntered(bool last)
{
    // Tab brought the keys here: the page's first focusable element takes them (its last for
    // Shift+Tab), as the next element after the controls before the page.
    if (m_backend)
        m_backend->evaluateJavaScript(QString::fromLatin1(kFocusPageEnd).arg(last ? 1 : 0), [](const QVariant&) {});
}

void WebView::backendPassedFocusOn(WebFocusWay way)
{
    KeyboardFocus::ownOrderEnded(this, way == WebFocusWay::Next ? KeyboardFocus::Step::Next : KeyboardFocus::Step::Previous);
}
