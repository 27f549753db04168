#pragma once

#include "account/LoginControllerDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class ViewController;

// The quiz page of the content site, in a web view filling this view. It loads the host's
// page (or the default quiz page of a section) with the user's id, adds the "client" header to
// every request to the content site's hosts (and to no other), runs the page's "corvex"
// commands (login, share, setReturnUrl, open) when they come from the main frame of a page on
// those hosts, takes the user through login when the page asks, and shares what the page
// announced. The host hears about share button, back button and new quiz pages through
// ProgramInteractionHost when it is one. Logged out, the page loads with an empty id after
// every cookie and cached response of the app was wiped. Reloads on "LoginNotification".
// Registered as the view nib "ProgramInteractionView" (news/NewsInstall.cpp).
class ProgramInteractionView final : public View, private WebViewDelegate, public LoginControllerDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "ProgramInteractionView";
    static constexpr auto kClientHeader = "client";

    explicit ProgramInteractionView(const QRectF& frame = QRectF());
    ~ProgramInteractionView() override;

    void showInViewController(ViewController* controller, const QString& interactionUrl);
    void setSectionId(quint64 sectionId) { m_sectionId = sectionId; }
    [[nodiscard]] quint64 sectionId() const { return m_sectionId; }
    void sharedInViewController(ViewController* controller);
    void stopLoading();
    void goBack();
    void loadRequest(const QUrl& url);
    void reloadInteractionWebView();
    void loginDidSuccess();

    // Login screen answers.
    void loginSuccess() override;
    void loginDidCancel() override;

    // The page's request filter: whether the web view may load the address; runs the command
    // of a "corvex" link (never loaded).
    bool configuerRequestScheme(const QUrl& url);

    // Whether the address is on one of the content site's hosts (the in-app browser's list).
    [[nodiscard]] static bool isContentSiteHost(const QUrl& url);

    [[nodiscard]] WebView* pgmInteractionWebView() const { return m_webView; }
    [[nodiscard]] QString interactionUrl() const { return m_interactionUrl; }
    [[nodiscard]] QString gotoUrl() const { return m_gotoUrl; }
    [[nodiscard]] QString returnUrl() const { return m_returnUrl; }
    [[nodiscard]] QString sharedRequestUrl() const { return m_sharedRequestUrl; }
    [[nodiscard]] QString detailUrl() const { return m_detailUrl; }
    [[nodiscard]] bool refreshNeeded() const { return m_refreshNeeded; }

    void layoutSubviews() override;

private:
    bool webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action) override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;

    void presentLogin();
    [[nodiscard]] QString userId() const;

    QPointer<WebView> m_webView;
    QPointer<ViewController> m_viewController;
    QPointer<ViewController> m_login;
    QString m_interactionUrl;
    quint64 m_sectionId = 0;
    QString m_gotoUrl;
    QString m_returnUrl;
    QString m_sharedRequestUrl;
    QString m_detailUrl;
    bool m_refreshNeeded = true;
    NotificationCenter::ObserverId m_loginObserver = 0;
};
