#pragma once

#include "helpers/ProviderModel.h"
#include "kit/CXBaseViewController.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <optional>

class Label;
class ImageView;
class RCSettingProgressCell;
class RemoteDevice;
class Switch;

// The last tab of a set-top-box remote ("遥控设置"): a table of six rows that switches the
// guide to HD-only channels, opens the reserved programmes, chooses the remote's TV operator,
// opens the channel table editor, downloads the operator's default table again and tunes the
// gap between the IR commands of a batch (with a test that changes to channel 325). A line
// under the table names the active IR connection.
//
// It reads the operator from the remote's "source" (JSON text) on first need and writes it back
// there after a choice; it stores "OnlyHDKey" and "RCIntervalKey" in the user defaults.
class RCProviderSettingController final : public CXBaseViewController,
                                    private TableViewDataSource,
                                    private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kStoryboard = "WIFIStoryboard";
    static constexpr auto kSceneName = "RCProviderSettingController";
    static constexpr auto kOrderProgramsNib = "OrderProgramsViewController";
    static constexpr auto kCarrierNib = "RCCarrierViewController";
    static constexpr auto kOnlyHDKey = "OnlyHDKey";
    static constexpr auto kIntervalKey = "RCIntervalKey";
    static constexpr float kDefaultInterval = 900;
    static constexpr float kMinimumInterval = 50;
    static constexpr float kMaximumInterval = 1000;
    static constexpr unsigned kTestChannel = 325;
    enum class Row { OnlyHD = 0, OrderPrograms, Provider, ChannelEdit, UpdateChannels, Interval, Count };

    explicit RCProviderSettingController(QObject* parent = nullptr);
    ~RCProviderSettingController() override;

    void setRemoteDevice(const std::shared_ptr<RemoteDevice>& device) { m_remoteDevice = device; }
    [[nodiscard]] const std::shared_ptr<RemoteDevice>& remoteDevice() const { return m_remoteDevice; }
    // The remote's operator, read from its "source" while none is held.
    [[nodiscard]] std::optional<ProviderModel> provider();
    // No operator, or no channel table stored for it.
    [[nodiscard]] bool needFetchProvider();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    // Rows 1 to 4.
    void showOrderChannels();
    void showProviderSetting();
    void showChannelEdit();
    void updateCurrentProviderChannels();
    void showChannelMananger();
    void showUpdateChannelAlertView();
    // Downloads the operator's table behind "正在更新", then "更新成功" or "更新失败".
    void updateAreaChannel();
    // The operator chooser's handler: the pick becomes the remote's operator, its table is
    // downloaded and the remote saved.
    void carrierDidChoose(const ProviderModel& provider);

    // Actions.
    void toogleHD();
    void setIntervalValue();
    void resetInterval();
    void testInterval();
    void home();
    [[nodiscard]] static double intervalValue();
    void updateConnectState(bool connected);

    // Views.
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] Switch* hdSwicher() const { return m_hdSwicher; }
    [[nodiscard]] Label* connectionTypeLabel() const { return m_connectionTypeLabel; }
    [[nodiscard]] ImageView* backgroundImageView() const { return m_backgroundImageView; }
    // The gap row's cell while it is in view.
    [[nodiscard]] RCSettingProgressCell* progressCell() const;

private:
    // Runs next with the remote's operator, after the finder has found one when it is missing
    // or has no channel table; the found operator is stored on the remote first.
    void withProvider(void (RCProviderSettingController::*next)());

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // The one place that speaks to the operator chooser: hands it the current operator and the
    // update mode and installs the handler; false when the screen is not the chooser.
    static bool configureCarrier(ViewController* carrier, const std::optional<ProviderModel>& provider,
                                 std::function<void(const ProviderModel&)> handler);
    void storeProvider(const ProviderModel& provider);
    void pushHidingBars(ViewController* controller);

    std::shared_ptr<RemoteDevice> m_remoteDevice;
    std::optional<ProviderModel> m_provider;
    TableView* m_tableView = nullptr;
    Switch* m_hdSwicher = nullptr;
    Label* m_connectionTypeLabel = nullptr;
    ImageView* m_backgroundImageView = nullptr;
};
