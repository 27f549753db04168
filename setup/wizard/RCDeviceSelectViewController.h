#pragma once

#include "kit/CXBaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "setup/wizard/WizardStep.h"

#include <QList>
#include <QPointer>

#include <memory>

class CXRemoteDeviceTypeModel;
class RCDeviceTypeButton;
class View;

// The step of adding a remote that chooses the kind of appliance ("选择遥控设备类型"): the
// stored device types at once as a grid of buttons, three per row (icon above name), refreshed
// from the code library; a tap pushes the brand step for that type. With an empty store it
// shows "正在加载" until the answer comes, and a failure then offers "取消"/"重试". Leaving the
// screen cancels nothing: a late answer still updates the store.
class RCDeviceSelectViewController final : public WizardStep<CXBaseViewController> {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RCDeviceSelectViewController";
    static constexpr auto kTitle = "选择遥控设备类型";
    static constexpr auto kHelpPage = "10400";
    static constexpr auto kSetTopBoxLine = "（换台、看电视）";
    static constexpr auto kNormalBackground = "icon_normalButton";

    explicit RCDeviceSelectViewController(QObject* parent = nullptr);
    ~RCDeviceSelectViewController() override;

    // Grid metrics for a screen W points wide: the side of a square, the title font size and the
    // gap between icon and title.
    [[nodiscard]] static qreal cellSide(qreal screenWidth);
    [[nodiscard]] static qreal titleFontSize(qreal screenWidth);
    [[nodiscard]] static int rowsFor(int count);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void deviceDidSelected(Button* button);
    void next();
    void back();
    void alertViewClickedButtonAtIndex(AlertView* alert, int index) override;

    void requestDeviceTypes();
    // Rebuilds the grid from the list; an empty list leaves the buttons as they are.
    void configButtonsWithTypes(const QList<std::shared_ptr<CXRemoteDeviceTypeModel>>& types);

    [[nodiscard]] const QList<std::shared_ptr<CXRemoteDeviceTypeModel>>& types() const { return m_types; }
    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] qreal contentViewHeight() const { return m_contentViewHeight; }
    [[nodiscard]] Button* exitButton() const { return m_exitButton; }
    [[nodiscard]] Button* lastSelectedBtn() const { return m_lastSelectedBtn; }
    [[nodiscard]] QList<RCDeviceTypeButton*> typeButtons() const;

private:
    void buildContent();
    void buildExitButton();
    void layoutViews();
    void placeIconAboveTitle(Button* button) const;

    QList<std::shared_ptr<CXRemoteDeviceTypeModel>> m_types;
    QPointer<ScrollView> m_scrollView;
    QPointer<View> m_contentView;
    QPointer<Button> m_exitButton;
    QPointer<Button> m_lastSelectedBtn;
    qreal m_contentViewHeight = 0;
    bool m_exitFontScaled = false;
};
