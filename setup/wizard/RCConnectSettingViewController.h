#pragma once

#include "kit/BaseViewController.h"
#include "panels/home/RCConnectionGuide.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RtfReader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StyledTextLabel.h"
#include "platform/ui/View.h"
#include "setup/wizard/WizardStep.h"

#include <QPointer>

#include <functional>
#include <optional>

// The one-page guide to the headphone-jack IR accessory ("岚拓控键"): a headline saying whether it
// is connected, the introduction (RTF resource "CXKIntroduce") while it is not, a help page, the
// accessory's shop page and the next button to the device type step. Plugging the accessory in
// while the guide is visible moves on to the device type step at once. The opener's handler is
// kept and never run; the flow's completion is whatever the last start of the add-remote flow
// left behind. Reads the accessory state only; stores nothing.
class RCConnectSettingViewController final : public WizardStep<BaseViewController>, public RCConnectionGuide {
    Q_OBJECT

public:
    static constexpr auto kIntroResource = "CXKIntroduce";
    static constexpr auto kHelpPage = "10200";
    static constexpr auto kShopPath = "/s.html";
    static constexpr auto kDisconnectedTitle = "这款手机需要配接“岚拓控键”";
    static constexpr auto kConnectedTitle = "“岚拓控键”连接正常";
    static constexpr auto kConnectedDetail = "请点击最下方的“下一步”";

    // The page's height and the gap under the scroll view for a screen h points high.
    struct HeightRule {
        qreal scrollViewBottom;
        qreal viewHeight;
    };
    [[nodiscard]] static HeightRule heightRuleForScreen(qreal h);
    // The introduction text; nothing when the resource is missing or unreadable.
    [[nodiscard]] static std::optional<StyledText> introduction();

    explicit RCConnectSettingViewController(QObject* parent = nullptr);
    ~RCConnectSettingViewController() override;

    void setHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    [[nodiscard]] const std::function<void()>& handler() const { return m_handler; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    void nextAction();
    void backAction();
    void shopAction();
    void deviceDidConnect() override;
    void deviceDidDisConnect() override;
    void updateTitleViewStatus(bool connected);

    [[nodiscard]] Label* titleText() const { return m_titleText; }
    [[nodiscard]] StyledTextLabel* detailText() const { return m_detailText; }
    [[nodiscard]] Button* shopButton() const { return m_shopButton; }
    [[nodiscard]] Button* nextButton() const { return m_nextButton; }
    [[nodiscard]] ScrollView* scrollView() const { return m_scrollView; }
    [[nodiscard]] qreal scrollViewBottomConstraint() const { return m_scrollViewBottom; }
    [[nodiscard]] qreal viewHeightConstraint() const { return m_viewHeight; }

private:
    void buildPage();
    void buildButtons();
    void showIntroduction();

    std::function<void()> m_handler;
    qreal m_scrollViewBottom = 0;
    qreal m_viewHeight = 0;
    QPointer<ImageView> m_background;
    QPointer<ScrollView> m_scrollView;
    QPointer<View> m_page;
    QPointer<Label> m_titleText;
    QPointer<ImageView> m_picture;
    QPointer<StyledTextLabel> m_detailText;
    QPointer<Button> m_shopButton;
    QPointer<Button> m_nextButton;
};
