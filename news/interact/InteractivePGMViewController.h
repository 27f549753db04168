#pragma once

#include "kit/NavigationBarHider.h"
#include "kit/ScreenMetrics.h"
#include "engine/screens/CXModViewController.h"
#include "news/interact/ProgramInteractionHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPointer>

class ProgramInteractionView;

// The module page "interact" ("互动竞猜") of a remote's tab container: the default quiz page of
// the app under its own bar (the navigation bar is hidden while it shows, so the title shows
// once): the home button that leaves the tab container, the title, a back button and a share
// button the page drives, and a shake button that opens the shake screen. Quiz pages the page opens are pushed as quiz
// screens. Counts "Interaction" when it loads; reloads the page at every appearance.
class InteractivePGMViewController final : public CXModViewController, public ProgramInteractionHost {
    Q_OBJECT

public:
    static constexpr auto kModuleName = "interact";
    static constexpr auto kNibName = "InteractivePGMViewController";
    static constexpr auto kAnalyticsEvent = "Interaction";
    static constexpr auto kShakeNib = "ShakeViewController";
    static constexpr qreal kPageTop = ScreenMetrics::kTopViewHeight;
    static constexpr qreal kTabBarInset = 48;

    explicit InteractivePGMViewController(QObject* parent = nullptr);

    // Host operations of the quiz page.
    void showSharedBtn(bool hidden) override;
    void showBackButton(bool shown) override;
    void showDetailInteract(const QString& url) override;

    // The bar's back button: the page's return address when it set one, else one screen back.
    void backAction();
    // The home button: out of the remote's tab container when it sits in a stack.
    void back();
    void sharedAction();
    void showShake();

    [[nodiscard]] ProgramInteractionView* interactionView() const { return m_interactionView; }
    [[nodiscard]] Button* homeBtn() const { return m_homeBtn; }
    [[nodiscard]] Button* backBtn() const { return m_backBtn; }
    [[nodiscard]] Button* sharedBtn() const { return m_sharedBtn; }
    [[nodiscard]] Button* shakeBtn() const { return m_shakeBtn; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::Default; }

private:
    void buildBar(View* root);

    QPointer<ProgramInteractionView> m_interactionView;
    QPointer<Button> m_homeBtn;
    QPointer<Button> m_backBtn;
    QPointer<Button> m_sharedBtn;
    QPointer<Button> m_shakeBtn;
    QPointer<Label> m_titleLabel;
    NavigationBarHider m_barHider;
};
