#pragma once

#include "kit/ScreenMetrics.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

class Button;
class Label;
class View;

// The base of the app's own pages: an optional white top bar with a centred title and a back
// button, thin separator lines, the page's status bar answers applied each time it comes on
// screen, and the orientation answers of the edition configuration's upside-down switch.
// Observers a page registers with the default notification centre end with the page.
class BaseViewController : public ViewController, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    // The top view's measures (ScreenMetrics), named here for the screens built on this one.
    static constexpr qreal kTopViewHeight = ScreenMetrics::kTopViewHeight;
    static constexpr qreal kTitleTop = ScreenMetrics::kStatusBarHeight;
    static constexpr qreal kTitleHeight = ScreenMetrics::kNavigationBarHeight;
    static constexpr qreal kBackButtonLeading = 8;

    explicit BaseViewController(QObject* parent = nullptr);
    ~BaseViewController() override;

    void viewWillAppear(bool animated) override;
    // Upside-down portrait only (mask 4) with the switch on; otherwise both portraits (mask 6).
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    // The value of the switch.
    [[nodiscard]] bool shouldAutorotate() const override;

    // The white top bar with the title of this moment and the back button.
    virtual void needTopView();
    void needLineView();
    void needNavigationBarBottomLineView();
    // Goes back one screen when inside a navigation stack; otherwise nothing.
    void baseBack();

    [[nodiscard]] bool iOS6Render() const { return m_iOS6Render; }
    void setIOS6Render(bool render) { m_iOS6Render = render; }
    [[nodiscard]] View* baseTopView() const { return m_baseTopView; }
    void setBaseTopView(View* view) { m_baseTopView = view; }
    [[nodiscard]] Label* baseTitleLabel() const { return m_baseTitleLabel; }
    void setBaseTitleLabel(Label* label) { m_baseTitleLabel = label; }
    [[nodiscard]] Button* baseBackButton() const { return m_baseBackButton; }
    void setBaseBackButton(Button* button) { m_baseBackButton = button; }

private:
    bool m_iOS6Render = false;
    View* m_baseTopView = nullptr;
    Label* m_baseTitleLabel = nullptr;
    Button* m_baseBackButton = nullptr;
};
