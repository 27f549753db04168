#pragma once

#include "platform/ui/View.h"
#include "platform/web/WebViewBackend.h"

#include <QPointer>

#include <functional>

class QWheelEvent;
class WebView;

// Hears what a web view's page does. Every navigation, the app's own loads included, is asked
// for first.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoad(WebView* /*webView*/, const WebNavigationAction& /*action*/)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView* /*webView*/) {}
    virtual void webViewDidFinishLoad(WebView* /*webView*/) {}
    // Also for a stopped or interrupted load (WebError::kCancelled).
    virtual void webViewDidFailLoad(WebView* /*webView*/, const WebError& /*error*/)
    {
    }
    virtual void webViewTitleChanged(WebView* /*webView*/, const QString& /*title*/)
    {
    }
};

// Shows a web page: loads an address (with header fields of the app's choice) or an HTML text,
// runs scripts in it, goes back, reloads and stops. The wheel over a page that does not scroll
// itself (shown whole inside a scrolling screen) goes on to the views around it. The engine behind it comes from the
// installed WebViewBackendFactory: QtWebEngine without one; screen tests install one making
// WebViewTestBackend.
class WebView : public View, private WebViewBackend::Client {
    Q_OBJECT

public:
    explicit WebView(const QRectF& frame = QRectF());
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] WebViewDelegate* delegate() const { return m_delegate; }

    void loadRequest(const WebLoadRequest& request);
    void loadRequest(const QUrl& url) { loadRequest(WebLoadRequest{url, {}}); }
    // An empty base address shows the text as "about:blank".
    void loadHTMLString(const QString& html, const QUrl& baseURL = QUrl());
    void evaluateJavaScript(const QString& script, WebViewBackend::ScriptCallback callback);
    // Header fields added to the requests of the page itself, by address (see WebViewBackend).
    void setRequestHeaderRule(WebViewBackend::HeaderRule rule);
    // Page scripts off: a page of text from elsewhere then shows but cannot act.
    void setJavaScriptEnabled(bool enabled);
    [[nodiscard]] bool isJavaScriptEnabled() const;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    void stopLoading();

    [[nodiscard]] WebViewBackend* backend() const { return m_backend; }
    void layoutSubviews() override;
    void keysEntered(bool last) override;

protected:
    void pixelScaleChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hears the wheel over the page's widget and every widget the engine puts inside it.
    void watchWheel(QWidget* widget);
    // Hands the wheel to the views around the web view, innermost first, as an unused wheel
    // travels up; true when one took it or none would.
    bool passWheelOn(QWidget* from, const QWheelEvent& wheel);
    bool backendShouldStartLoad(const WebNavigationAction& action) override;
    void backendDidStartLoad() override;
    void backendDidFinishLoad() override;
    void backendDidFailLoad(const WebError& error) override;
    void backendTitleChanged(const QString& title) override;
    void backendPassedFocusOn(WebFocusWay way) override;

    QPointer<WebViewBackend> m_backend;
    WebViewDelegate* m_delegate = nullptr;
};
