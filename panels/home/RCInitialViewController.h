#pragma once

#include "kit/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The first remote screen for a user without remotes: a title, a short text, the button for
// creating a remote (picture above title), an enter button whose title and action follow the
// defaults string "enterRemoteKey", a back button and the accessory dot. Fonts and the picture's
// gap grow with the screen's width (× W / 320). The dot changes only on the accessory's
// notifications, never from the engine's state at load. Hides the status bar while shown.
// Reads "enterRemoteKey"; stores nothing.
class RCInitialViewController final : public ViewController {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCInitialViewController";
    static constexpr auto kEnterKey = "enterRemoteKey";
    static constexpr auto kRootValue = "rootVC";
    static constexpr auto kBackHomeTitle = "返回首页";
    static constexpr auto kGuideTitle = "进入电视节目导视";
    static constexpr qreal kImageTitleGap = 6;

    // A size of the layout (320 points wide) on a screen w points wide.
    [[nodiscard]] static qreal scaledToScreen(qreal size, qreal w)
    {
        return ScreenMetrics::scaled(size, w, ScreenMetrics::kNarrowDesignWidth);
    }

    // The scaled sizes of the three fonts (drawn at the nearest whole size).
    struct FontSizes {
        qreal title = 0;
        qreal create = 0;
        qreal enter = 0;
    };

    explicit RCInitialViewController(QObject* parent = nullptr);
    ~RCInitialViewController() override;

    [[nodiscard]] bool hideEnterButton() const { return m_hideEnterButton; }
    void setHideEnterButton(bool hide) { m_hideEnterButton = hide; }
    [[nodiscard]] bool hideBackButton() const { return m_hideBackButton; }
    void setHideBackButton(bool hide) { m_hideBackButton = hide; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] bool prefersStatusBarHidden() const override { return true; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

    void setupViews();
    void updateButtonTitleAndImage(Button* button);
    void back();
    void createRC();
    void enterRootView();
    void enterTVNavView();
    void showRCConnectionSetting();
    void enterRemoteControl();
    void deviceDidConnect();
    void deviceDidDisConnect();

    [[nodiscard]] const FontSizes& fontSizes() const { return m_fontSizes; }
    [[nodiscard]] Button* createRCButton() const { return m_createRCButton; }
    [[nodiscard]] Button* enterButton() const { return m_enterButton; }
    [[nodiscard]] View* statusIconView() const { return m_statusIconView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* contentLabel() const { return m_contentLabel; }
    [[nodiscard]] ImageView* backgroundView() const { return m_backgroundView; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }

private:
    void buildNib();
    void leaveFullScreen();

    FontSizes m_fontSizes;
    bool m_hideEnterButton = false;
    bool m_hideBackButton = true;
    QPointer<Button> m_createRCButton;
    QPointer<Button> m_enterButton;
    QPointer<View> m_statusIconView;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_contentLabel;
    QPointer<ImageView> m_backgroundView;
    QPointer<Button> m_backButton;
};
