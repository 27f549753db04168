#pragma once

#include "kit/BaseViewController.h"
#include "kit/ScreenLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/web/WebView.h"

#include <QColor>
#include <QPointer>

// The registration agreement: fetched from the content server ("reg_agr") each time the screen
// opens and shown as HTML, without a base address, under the title "用户注册协议". Nothing is
// cached; a failed request leaves the page empty. The loading sign shows from the request until
// the page has loaded (the run's first page waits for the web engine to start); a page that
// cannot be shown says why. Reads nothing else, stores nothing.
class UserAgreementViewController final : public BaseViewController, private WebViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "UserAgreementViewController";

    explicit UserAgreementViewController(QObject* parent = nullptr);
    ~UserAgreementViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

    void back();
    void requestUserAgreement();

    [[nodiscard]] WebView* webView() const { return m_webView; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }
    [[nodiscard]] QColor topBarColor() const { return m_topBarColor; }

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void webViewDidFinishLoad(WebView* webView) override;
    void webViewDidFailLoad(WebView* webView, const WebError& error) override;
    QPointer<WebView> m_webView;
    // The sign while the page loads lets touches through (back stays in reach).
    ScreenLoading m_pageLoading;
    // Left before the agreement came: it is not shown.
    bool m_left = false;
    QPointer<Button> m_backButton;
    QPointer<ImageView> m_topBarImageView;
    QColor m_topBarColor;
};
