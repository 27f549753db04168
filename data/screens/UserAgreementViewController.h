#pragma once

#include "app/kit/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/web/WebView.h"

#include <QColor>
#include <QPointer>

// The registration agreement: fetched from the content server ("reg_agr") each time the screen
// opens and shown as HTML, without a base address, under the title "用户注册协议". Nothing is
// cached; a failure leaves the page empty. Reads nothing else, stores nothing.
class UserAgreementViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "UserAgreementViewController";

    explicit UserAgreementViewController(QObject* parent = nullptr);

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

    void back();
    void requestUserAgreement();

    [[nodiscard]] WebView* webView() const { return m_webView; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }
    [[nodiscard]] QColor topBarColor() const { return m_topBarColor; }
    void setTopBarColor(const QColor& color) { m_topBarColor = color; }

private:
    QPointer<WebView> m_webView;
    QPointer<Button> m_backButton;
    QPointer<ImageView> m_topBarImageView;
    QColor m_topBarColor;
};
