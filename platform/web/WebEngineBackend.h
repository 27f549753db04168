#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>

#include "platform/web/WebViewBackend.h"

class QWebEngineLoadingInfo;
class WebEnginePage;

// The web view's engine on QtWebEngine (Chromium). The schemes the app takes itself (the page
// command scheme "corvex", and the app's URL schemes that a page may answer through) must be
// registered with registerAppSchemes() before the application object exists, or navigations to
// them started by a script never reach the navigation decision: the engine drops them, or fails
// the page's load, as addresses of an unknown program.
class WebEngineBackend final : public WebViewBackend {
    Q_OBJECT

public:
    static constexpr auto kAppScheme = "corvex";

    explicit WebEngineBackend(QObject* parent = nullptr);
    ~WebEngineBackend() override;

    // True when this build has QtWebEngine.
    [[nodiscard]] static bool isAvailable();
    // Call once before QApplication is made. Navigations to one of `appUrlSchemes` are handed to
    // the client's decision like any other and are never loaded.
    static void registerAppSchemes(const QList<QByteArray>& appUrlSchemes = {});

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
    void setRequestHeaderRule(HeaderRule rule) override;

    // Maps a Chromium network error to the phone's code (kCancelled for an aborted load).
    [[nodiscard]] static int phoneErrorCode(int chromiumCode, bool certificateError);
    // The text a user is shown for a failed load with that phone code: the app's own words, as
    // the HTTP client's, never the engine's English (which also never shows an error page).
    [[nodiscard]] static QString failureText(int phoneCode);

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
#ifdef CORVEX_HAS_WEBENGINE
    void handleLoading(const QWebEngineLoadingInfo& info);
#endif

    QPointer<QWidget> m_view;
    WebEnginePage* m_page = nullptr;
    // Adds the header rule's fields to the requests of this page only (made with the rule).
    QObject* m_interceptor = nullptr;
    bool m_loading = false;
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
