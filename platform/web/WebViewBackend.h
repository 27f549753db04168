#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// What started a navigation, in the phone's terms.
enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// One navigation the page is about to make. `mainFrame` is false for a frame inside the page and
// for a link that asks for a new window (`newWindow`, no target frame); the web view never opens
// windows of its own.
//
// `frameOrigin` is the origin (scheme, host and port) of the document that asked: the page shown
// for a main-frame navigation or a new window, the frame itself for a command link inside a
// frame; empty for the app's own loads and where the engine does not tell. A delegate that
// obeys commands only from some hosts checks it.
struct WebNavigationAction {
    QUrl url;
    WebNavigationType type = WebNavigationType::Other;
    bool mainFrame = true;
    bool newWindow = false;
    QUrl frameOrigin = QUrl();
};

// Which way the keyboard's focus left a page: past its last element, or before its first.
enum class WebFocusWay { Next, Previous };

// A load the app starts itself: the address and the header fields added to that one request.
struct WebLoadRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// A failed load with the phone's error codes (the URL-loading domain unless said otherwise).
struct WebError {
    static constexpr int kCancelled = -999;
    static constexpr int kBadURL = -1000;
    static constexpr int kTimedOut = -1001;
    static constexpr int kUnsupportedURL = -1002;
    static constexpr int kCannotFindHost = -1003;
    static constexpr int kCannotConnectToHost = -1004;
    static constexpr int kNetworkConnectionLost = -1005;
    static constexpr int kNotConnectedToInternet = -1009;
    static constexpr int kBadServerResponse = -1011;
    static constexpr int kFileDoesNotExist = -1100;
    static constexpr int kSecureConnectionFailed = -1200;
    static constexpr int kServerCertificateUntrusted = -1202;
    static constexpr int kUnknown = -1;

    int code = kUnknown;
    QString domain = QStringLiteral("corvex.web");
    QString localizedDescription;
    QUrl failingURL;
};

// The engine behind a web view: it loads, runs scripts and reports what happens to its client.
// The real one is QtWebEngine; screen tests plug in WebViewTestBackend.
class WebViewBackend : public QObject {
    Q_OBJECT

public:
    class Client {
    public:
        virtual ~Client() = default;
        // Every navigation, the app's own loads included, is asked for first; false drops it
        // without any further report.
        virtual bool backendShouldStartLoad(const WebNavigationAction& action) = 0;
        virtual void backendDidStartLoad() = 0;
        virtual void backendDidFinishLoad() = 0;
        // A load that stopped before finishing; a stop or an interrupted load is kCancelled.
        virtual void backendDidFailLoad(const WebError& error) = 0;
        virtual void backendTitleChanged(const QString& /*title*/) {}
        // Tab passed the page's last focusable element (Next) or Shift+Tab its first (Previous):
        // the keyboard leaves the page for the controls around it.
        virtual void backendPassedFocusOn(WebFocusWay /*way*/) {}
    };

    using ScriptCallback = std::function<void(const QVariant& result)>;
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;
    // The header fields to add to one request of the page itself (the app's loads, the links it
    // follows), chosen by its address; empty adds nothing. A redirect of the page to another
    // origin is loaded afresh, so the fields chosen for one address never reach another.
    using HeaderRule = std::function<HeaderList(const QUrl& url)>;

    // Links of this scheme are commands for the screen that shows the page: decided, never loaded.
    static constexpr auto kCommandScheme = "corvex";

    explicit WebViewBackend(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The one rule for every load the app starts itself and every new window a page asks for:
    // http and https only (no data:, file: or about: page ever replaces the shown one).
    [[nodiscard]] static bool isLoadableURL(const QUrl& url)
    {
        const QString scheme = url.scheme().toLower();
        return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    }
    [[nodiscard]] static bool isCommandURL(const QUrl& url)
    {
        return url.scheme().compare(QLatin1String(kCommandScheme), Qt::CaseInsensitive) == 0;
    }
    // Scheme, host and port of an address; empty for one without a host.
    [[nodiscard]] static QUrl originOf(const QUrl& url)
    {
        if (url.host().isEmpty())
            return {};
        QUrl origin;
        origin.setScheme(url.scheme());
        origin.setHost(url.host());
        origin.setPort(url.port());
        return origin;
    }
    ~WebViewBackend() override = default;

    void setClient(Client* client) { m_client = client; }
    [[nodiscard]] Client* client() const { return m_client; }

    // The widget that shows the page (the web view puts it inside itself).
    [[nodiscard]] virtual QWidget* widget() = 0;

    virtual void loadRequest(const WebLoadRequest& request) = 0;
    // An empty baseURL loads the text as "about:blank".
    virtual void loadHTMLString(const QString& html, const QUrl& baseURL) = 0;
    // Runs the script in the page; the callback gets its result (invalid when it failed) on the
    // main thread, later, unless the backend went away first.
    virtual void evaluateJavaScript(const QString& script, ScriptCallback callback) = 0;

    [[nodiscard]] virtual QString title() const = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    [[nodiscard]] virtual bool isLoading() const = 0;
    [[nodiscard]] virtual bool canGoBack() const = 0;
    [[nodiscard]] virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    // Stops the load under way; it is then reported as failed with kCancelled. A load asked for
    // whose start has not been told yet is dropped, untold.
    virtual void stopLoading() = 0;

    // Every request of the page itself from now on passes through the rule (none: nothing added).
    virtual void setRequestHeaderRule(HeaderRule rule) { m_headerRule = std::move(rule); }
    [[nodiscard]] HeaderList requestHeadersFor(const QUrl& url) const
    {
        return m_headerRule ? m_headerRule(url) : HeaderList();
    }

    // Whether the page is taller than the view and scrolls under the wheel itself; a page shown
    // whole (an article's body, sized to its text) leaves the wheel to what holds it.
    [[nodiscard]] virtual bool pageScrollsItself() const { return false; }

    // Whether the page's own scripts run (on unless switched off). Scripts the app runs with
    // evaluateJavaScript run either way, apart from the page's.
    [[nodiscard]] bool isJavaScriptEnabled() const { return m_javaScriptEnabled; }
    virtual void setJavaScriptEnabled(bool enabled) { m_javaScriptEnabled = enabled; }

    // How many of the widget's pixels a pixel of the page is: the window's pixels a point, so a
    // page keeps its layout in a window of any size.
    [[nodiscard]] qreal zoomFactor() const { return m_zoomFactor; }
    virtual void setZoomFactor(qreal factor) { m_zoomFactor = factor; }

private:
    Client* m_client = nullptr;
    HeaderRule m_headerRule;
    bool m_javaScriptEnabled = true;
    qreal m_zoomFactor = 1.0;
};
