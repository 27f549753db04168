#pragma once

#include "kit/BaseViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/web/WebRefreshControl.h"
#include "platform/web/WebView.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

// The in-app browser: shows one address under the navigation bar. Each load it starts itself
// carries the configured "client" header, and, on the maker's own hosts, the logged-in user's
// id as the query item `uid`. Main-frame links of the scheme "corvex" from a maker's page are
// commands: "login" (log in, then load the page named in the link), "open" (push a browser for
// `url`) and "share" (put up a share button); they are never loaded, nor are "about:" pages.
// Reads the session, opens the login screen and shares through the share helper.
class WebViewViewController final : public BaseViewController, private WebViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "WebViewViewController";
    // Configuration key of the maker's host names (a list); unset means the hosts of the
    // configured server and web site addresses.
    static constexpr auto kMakerHostsKey = "makerHosts";

    explicit WebViewViewController(const QString& urlString, QObject* parent = nullptr);
    ~WebViewViewController() override;

    void setBackHandler(std::function<void()> handler) { m_backHandler = std::move(handler); }
    [[nodiscard]] QString urlString() const { return m_urlString; }

    void loadRequest(const QUrl& url);
    void reloadWebView();
    // Whether the web view may load the address; runs it when it is a command.
    bool configuerRequestScheme(const QUrl& url);
    void openLogin();
    void showDetailInteract(const QString& urlString);
    void sharedAction();
    void refreshWebView();
    void cancel();
    [[nodiscard]] bool isModal() const;

    void loginSuccess();
    void loginDidCancel();

    [[nodiscard]] WebView* webView();
    [[nodiscard]] BarButtonItem* sharedBarButtonItem() const { return m_sharedBarBtnItem; }
    [[nodiscard]] WebRefreshControl* refreshControl() const { return m_refreshControl; }
    [[nodiscard]] QString gotoUrl() const { return m_gotoUrl; }

    // Whether the address is on one of the maker's hosts.
    [[nodiscard]] static bool isMakerHost(const QUrl& url);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    bool webViewShouldStartLoad(WebView* webView, const WebNavigationAction& action) override;
    void webViewDidStartLoad(WebView* webView) override;
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;
    void webViewTitleChanged(WebView* webView, const QString& title) override;

    void runCommand(const QUrl& url);
    void showLoadFailed();

    QString m_urlString;
    std::function<void()> m_backHandler;
    QPointer<WebView> m_webView;
    QString m_gotoUrl;
    QString m_sharedRequestUrl;
    bool m_refreshNeeded = true;
    // The back button asked for the previous page: it is reloaded once it has come back.
    bool m_reloadWhenBack = false;
    QPointer<BarButtonItem> m_sharedBarBtnItem;
    QPointer<WebRefreshControl> m_refreshControl;
    QPointer<ViewController> m_login;
    bool m_statusBarHidden = false;
    bool m_navigationBarHidden = false;
    QColor m_preBarTintColor;
    QColor m_preTitleColor;
};
