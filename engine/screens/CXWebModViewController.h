#pragma once

#include "engine/screens/CXModViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>
#include <QString>

// The module page of a web link (module type 2) or an HTML text (type 3) in a remote's tab
// container. It takes its title from the page when the page has one, keeps the bars in a fixed
// look while shown, and loads again on the next appearance when leaving the tab cancelled a
// load. Its home button leaves the whole remote.
class CXWebModViewController final : public CXModViewController, public WebViewDelegate {
    Q_OBJECT

public:
    static constexpr int kErrorCannotShowURL = 101;

    [[nodiscard]] static CXWebModViewController* initWithUrlString(const QString& urlString);
    [[nodiscard]] static CXWebModViewController* initWithHTMLString(const QString& htmlString);

    [[nodiscard]] QString urlString() const { return m_urlString; }
    // Once set (even to an empty text), the HTML text shows instead of the address: a page
    // made for an HTML text never falls back to loading its empty address.
    [[nodiscard]] QString htmlString() const { return m_htmlString; }
    [[nodiscard]] bool showsHtml() const { return m_content == Content::Html; }
    void setHtmlString(const QString& htmlString);
    [[nodiscard]] WebView* webView() const { return m_webView; }
    [[nodiscard]] bool isUnfinished() const { return m_unfinished; }

    // Completes the address with "http://" when it does not begin with "http" (and keeps that
    // form), then loads it.
    void reloadRequest();
    // The home button: leaves the remote's tab container, then this page's own stack.
    void home();
    // Leaves the page: popped from its stack, else dismissed.
    void cancel();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void webViewDidStartLoad(WebView* webView) override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;

private:
    enum class Content { Link, Html };

    CXWebModViewController(Content content, QString urlString, QString htmlString);
    void loadContent();

    QString m_urlString;
    QString m_htmlString;
    Content m_content = Content::Link;
    QPointer<WebView> m_webView;
    bool m_statusBarHidden = false;
    bool m_navigationBarHidden = false;
    bool m_unfinished = false;
};
