#pragma once

#include "platform/web/WebViewBackend.h"

#include <QList>
#include <QPointer>
#include <QUrl>

class QWebEngineLoadingInfo;
class WebEnginePage;

// The web view's engine on QtWebEngine (Chromium). It lives in the web engine module, which the
// app loads when its first web page is made (see platform/web/WebEngine.h); nothing outside the
// module names this class. The schemes the app takes itself (the page command scheme "corvex",
// and the app's URL schemes that a page may answer through) must be registered with
// registerAppSchemes() before the engine's first page, or navigations to them started by a
// script never reach the navigation decision: the engine drops them, or fails the page's load,
// as addresses of an unknown program. The module registers them as it is loaded.
class WebEngineBackend final : public WebViewBackend {
    Q_OBJECT

public:
    static constexpr auto kAppScheme = "corvex";
    // What wraps the engine's view before it joins a window (the app's texture host).
    using ViewHost = QWidget* (*)(QWidget* view);

    explicit WebEngineBackend(ViewHost host, QObject* parent = nullptr);
    ~WebEngineBackend() override;

    // Call before the engine's first page (later calls only add schemes). Navigations to one of
    // `appUrlSchemes` are handed to the client's decision like any other and are never loaded.
    static void registerAppSchemes(const QList<QByteArray>& appUrlSchemes = {});
    // Cookies and visited links of the profile every page uses, which keeps no HTTP cache: a page
    // loaded right after the wipe loads.
    static void removeAllData();
    // Lets every page go with its view. The engine's profile goes when the application object
    // does, and a page still alive then leaves it half released ("Release of profile requested
    // but WebEnginePage still not deleted"): the module calls this as the event loop ends.
    static void releaseAllPages();

    [[nodiscard]] QWidget* widget() override;
    void loadRequest(const WebLoadRequest& request) override;
    void loadHTMLString(const QString& html, const QUrl& baseURL) override;
    void evaluateJavaScript(const QString& script, ScriptCallback callback) override;
    [[nodiscard]] QString title() const override;
    [[nodiscard]] QUrl url() const override;
    [[nodiscard]] bool isLoading() const override { return m_loading; }
    [[nodiscard]] bool canGoBack() const override;
    [[nodiscard]] bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stopLoading() override;
    void setJavaScriptEnabled(bool enabled) override;
    void setZoomFactor(qreal factor) override;
    void setRequestHeaderRule(HeaderRule rule) override;
    [[nodiscard]] bool pageScrollsItself() const override;

private:
    friend class WebEnginePage;
    bool decideNavigation(const QUrl& url, WebNavigationType type, bool isMainFrame, bool isRedirect);
    void decideNewWindow(const QUrl& url);
    // A command link: the client decides it, nothing is ever loaded.
    void decideCommand(const QUrl& url, bool isMainFrame, bool newWindow, const QUrl& frameOrigin);
    // A refused app load is reported as failed, on the next turn of the event loop.
    void refuseLoad(const QUrl& url);
    // Command links inside a frame go on to the scheme handler, which knows the frame's origin.
    QList<QUrl> m_frameCommands;
    // The address of the app's own load still to be decided: its decision has no frame origin.
    QUrl m_appLoadURL;
    friend class AppSchemeHandler;
    void handleLoading(const QWebEngineLoadingInfo& info);
    void releasePage();

    ViewHost m_host;
    QPointer<QWidget> m_view;
    WebEnginePage* m_page = nullptr;
    // Adds the header rule's fields to the requests of this page only (made with the rule).
    QObject* m_interceptor = nullptr;
    bool m_loading = false;
    // A load the app asked for whose start the engine has not told yet: a stop must reach it.
    bool m_loadAsked = false;
    // A loadHTMLString whose navigation is still to come: it is reported as the base address.
    bool m_htmlPending = false;
    QUrl m_htmlBaseURL;
    // The last navigation the client refused: its aborted load is not reported.
    QUrl m_refusedURL;
    // The address the page's current request was sent to (each hop of its redirects).
    QUrl m_pageRequestURL;
    // A redirect to another origin stopped and loaded afresh, so the first request's header
    // fields do not go with it.
    QUrl m_freshLoadURL;
    // A redirect stopped to be loaded afresh: its stop ends no load, the fresh one goes on with it.
    QUrl m_stoppedRedirectURL;
    // Its start is not told again: the client heard of the load when the first request started.
    bool m_continuingLoad = false;
};
