#pragma once

#include "kit/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

#include <functional>

// Explains why switching the TV to a channel from the programme grid can land on the wrong
// channel and offers the two remedies: a QQ chat with the service, and downloading the
// operator's default channel table again (after a confirmation; the opener's block does the
// work). Built in code; hides the navigation bar while shown.
class HelpViewController final : public BaseViewController {
    Q_OBJECT

public:
    using Action = std::function<void()>;
    static constexpr qreal kButtonHeight = 50;
    static constexpr qreal kButtonRadius = 25;

    explicit HelpViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    [[nodiscard]] const Action& updateAreaBlock() const { return m_updateAreaBlock; }
    void setUpdateAreaBlock(Action block) { m_updateAreaBlock = std::move(block); }

    // Opens the QQ chat with the customer service (through the share helper).
    void sendToQQWPA();
    void updateCurrentProviderChannels();
    void back();
    void createTopBar();
    void createUI();
    void createData();

    // The buttons' width for a screen width.
    [[nodiscard]] static qreal buttonWidth(qreal screenWidth);

    [[nodiscard]] Button* qqButton() const { return m_qqButton; }
    [[nodiscard]] Button* updateButton() const { return m_updateButton; }
    [[nodiscard]] Label* qqLabel() const { return m_qqLabel; }
    [[nodiscard]] Label* updateGrayLabel() const { return m_updateGrayLabel; }

private:
    void layoutContent();

    Action m_updateAreaBlock;
    QPointer<Label> m_qqLabel;
    QPointer<Button> m_qqButton;
    QPointer<Label> m_qqGrayLabel;
    QPointer<Label> m_updateLabel;
    QPointer<Button> m_updateButton;
    QPointer<Label> m_updateGrayLabel;
    QPointer<ScrollView> m_scrollView;
    QPointer<Label> m_titleLabel;
    bool m_navigationBarHideen = false;
};
