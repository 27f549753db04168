#pragma once

#include "helpers/ProviderModel.h"
#include "kit/CXBaseViewController.h"
#include "kit/PageNoticeView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "setup/models/OperatorRecord.h"
#include "setup/operator/CoreLocationManager.h"
#include "setup/operator/LocationSelectViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class RequestAnswer;
class WizardStepConventions;

// The operator chooser of a set-top-box remote. Segment 0 locates the phone's city and lists its
// TV operators ("provider_list"), the remote's current operator preselected; the location icon
// locates again (without preselection). Segment 1 embeds the all-cities chooser. "确定" makes a
// ProviderModel of the choice shown, hands it to the update handler and pops the screen; a choice
// that is not a complete operator stays here with a warning. Back hands nothing over. Operators
// that could not be asked for say "加载失败" with "重新加载", which asks again for the same city.
class RCCarrierViewController final : public CXBaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    using UpdateHandler = std::function<void(const ProviderModel& provider)>;

    static constexpr auto kNibName = "RCCarrierViewController";
    static constexpr auto kHelpPage = "10500";
    static constexpr auto kHeaderTitle = "运营商";
    static constexpr auto kConfirm = "确定";
    static constexpr auto kLocatedSegment = "当前城市";
    static constexpr auto kAllCitiesSegment = "全部城市";
    static constexpr auto kLocating = "正在定位..";
    static constexpr auto kLocateFailed = "定位失败，点击图标重新定位";
    static constexpr auto kDefaultOperators = "定位失败，使用默认%1运营商或重新定位";
    static constexpr auto kChosenFormat = "%1 - %2";
    static constexpr auto kIncompleteOperator = "该运营商信息不完整，请选择其他运营商";
    static constexpr auto kLoadFailed = "加载失败";
    static constexpr auto kRetry = "重新加载";
    static constexpr qreal kRowHeight = 58;
    static constexpr qreal kHeaderWidth = 300;
    static constexpr qreal kHeaderHeight = 30;

    explicit RCCarrierViewController(QObject* parent = nullptr);
    ~RCCarrierViewController() override;

    // The caller's inputs, set before the screen is shown.
    void setProvider(std::optional<ProviderModel> provider) { m_provider = std::move(provider); }
    void setUpdateMode(bool updateMode);
    void setUpdateHandler(UpdateHandler handler) { m_updateHandler = std::move(handler); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    [[nodiscard]] bool prefersStatusBarHidden() const override { return false; }

    // The nib's actions.
    void next();
    void locate();
    void segmentedDidChange();
    void helpAction();
    void back();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // The header's font size at a screen width (16 at 414).
    [[nodiscard]] static qreal headerFontSize(qreal screenWidth);

    [[nodiscard]] Label* cityLabel() const { return m_cityLabel; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] Button* nextButton() const { return m_nextButton; }
    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] SegmentedControl* segment() const { return m_segment; }
    [[nodiscard]] Button* helpButton() const { return m_helpButton; }
    [[nodiscard]] Button* locateButton() const { return m_locateButton; }
    [[nodiscard]] Label* headerLabel() const { return m_headerLabel; }
    [[nodiscard]] ActivityIndicatorView* spinner() const { return m_ai; }
    [[nodiscard]] LocationSelectViewController* locationViewController() const { return m_locationViewController; }
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }
    [[nodiscard]] const QList<OperatorRecord>& dataArr() const { return m_dataArr; }
    // Says the operators could not be loaded, with a way to ask again; null or hidden otherwise.
    [[nodiscard]] PageNoticeView* failureNotice() const { return m_failureNotice; }

private:
    void buildContent();
    void buildHeader();
    void buildNextButton();
    void installBarItems();
    void layoutViews();
    void locateCity();
    void requestProviderWithCity(const QString& city);
    void providersAnswered(quint64 request, const RequestAnswer& answer);
    [[nodiscard]] std::optional<OperatorRecord> shownChoice() const;
    void showFailureNotice(bool shown);

    std::optional<ProviderModel> m_provider;
    bool m_updateMode = false;
    UpdateHandler m_updateHandler;

    QPointer<CoreLocationManager> m_coreLocationManager;
    QList<OperatorRecord> m_dataArr;
    int m_selectedIndex = -1;
    bool m_userLocate = false;
    std::optional<OperatorRecord> m_selectedProviderInAllCity;
    QPointer<LocationSelectViewController> m_locationViewController;
    quint64 m_providerRequest = 0; // only the latest operator request's answer counts
    QString m_askedCity;           // the city of that request, asked again by "重新加载"

    WizardStepConventions* m_conventions = nullptr;
    QPointer<ImageView> m_backgroundView;
    QPointer<View> m_contentView;
    QPointer<Label> m_cityLabel;
    QPointer<Button> m_locateButton;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_nextButton;
    QPointer<SegmentedControl> m_segment;
    QPointer<Button> m_helpButton;
    QPointer<View> m_headerView;
    QPointer<Label> m_headerLabel;
    QPointer<ActivityIndicatorView> m_ai;
    QPointer<PageNoticeView> m_failureNotice;
};
