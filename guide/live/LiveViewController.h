#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>

#include "app/ProviderModel.h"
#include "data/db/Channel.h"
#include "engine/screens/CXModViewController.h"
#include "guide/models/CategoryModel.h"
#include "guide/live/RCWIFITitleView.h"
#include "guide/models/ChannelModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

class Button;
class ChannelItemView;
class Label;
class RemoteDevice;

// The module page "ch_ctrl" of a set-top-box remote: the channels of the remote's TV operator
// in seven categories (liked, recent, local, HD, CCTV, satellite, other), one paged list each,
// with what each channel shows now and next. A row switches the TV to the channel, opens its
// schedule or its programme's detail. Reads the channel rows of the app database; refreshes
// programmes that have ended every 60 s while on screen ("channel_info"); stores the category
// last chosen per remote under "CXLivePreSelectedCateId_<device_id>". Without an operator it
// asks for one and downloads its channel table.
class LiveViewController : public CXModViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    using DevicePtr = std::shared_ptr<RemoteDevice>;

    static constexpr auto kModuleName = "ch_ctrl";
    static constexpr auto kCategoryKeyFormat = "CXLivePreSelectedCateId_%1";
    static constexpr auto kAreaChannelDidUpdate = "AreaChannelDidUpdateNotification";
    static constexpr auto kDeviceDidConnect = "NotificationDeviceDidConnect";
    static constexpr auto kDeviceDidDisconnect = "NotificationConnectDeviceDidDisConnect";
    static constexpr auto kSwitchingFormat = "正在换台：%@ %lu";
    static constexpr auto kLoading = "加载中";
    static constexpr auto kUpdated = "更新完成";
    static constexpr auto kUpdateFailed = "更新失败";
    static constexpr auto kScheduleTimeout = "加载超时，请稍后再试！";
    static constexpr auto kFavoriteIntro = "进入节目详情，点击收藏键，加到“喜欢”中";
    static constexpr double kRefreshInterval = 60.0;
    static constexpr double kStripShown = 1.0;
    static constexpr double kStripFade = 0.5;
    static constexpr qreal kRowHeight = 90;
    static constexpr int kCategoryTagBase = 1000;
    static constexpr int kListTagBase = 10000;
    static constexpr int kRowViewTag = 50000;

    explicit LiveViewController(DevicePtr device, QObject* parent = nullptr);
    ~LiveViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Control actions.
    void selectCagegory(Button* sender);
    void enterEPGViewController(Button* sender);
    void enterDetailsViewController(Button* sender);
    void rcAction(Button* sender);
    void home();

    // Lists.
    void loadChannelList();
    void reloadChannelList();
    void reloadCurTable();
    void autoUpdate();
    void updateScrollView(ScrollView* scrollView);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    // What tests and the tab container read.
    [[nodiscard]] qint64 currentCategoryId() const { return m_currentCategoryId; }
    [[nodiscard]] QList<ChannelPtr> currentList() const { return m_liveDataDict.value(m_currentCategoryId); }
    [[nodiscard]] bool hasCachedList(qint64 categoryId) const { return m_liveDataDict.contains(categoryId); }
    [[nodiscard]] QList<qint64> liveUpdatedChannels() const { return m_liveUpdatedChannels; }
    [[nodiscard]] std::optional<ProviderModel> provider();
    [[nodiscard]] ScrollView* categoryView() const { return m_categoryView; }
    [[nodiscard]] ScrollView* channelContentView() const { return m_channelContentView; }
    [[nodiscard]] TableView* tableForCategory(qint64 categoryId) const;
    [[nodiscard]] Button* categoryButton(qint64 categoryId) const;
    [[nodiscard]] RCWIFITitleView* titleView() const { return m_titleView; }
    [[nodiscard]] View* favoriteIntroView() const { return m_vFavIntro; }
    [[nodiscard]] bool isRefreshTimerRunning() const;
    [[nodiscard]] bool isScheduleBusy() const { return m_buttonLock; }
    // The channel shown in a row of the current list; null when the row is not there (any more).
    [[nodiscard]] ChannelPtr channelAtRow(int row) const;
    [[nodiscard]] static QString categoryKey(const QString& deviceId);

private:
    void buildCategoryBar();
    void buildPagedArea();
    void loadLivingChannelList();
    void reloadCurrentCategoryContentDatas();
    void runOperatorFlow();
    void updateAreaChannelList();
    std::optional<QList<ChannelPtr>> fetchTagList(qint64 categoryId, const ProviderModel& provider);
    void configItemView(ChannelItemView* row, const Channel& channel);
    void updateProgressView(ChannelItemView* row, const Channel& channel);
    void saveRecent(const Channel& channel);
    void showSwitchingStrip(const QString& name, quint64 controlId);
    void showScheduleTimeout();
    void displayFavoriteIntroduceView();
    void removeFavoriteIntroduceView();
    void startAutoUpdateTimer();
    void stopAutoUpdateTimer();
    [[nodiscard]] int pageIndexOf(qint64 categoryId) const;
    [[nodiscard]] qreal screenWidth() const;

    DevicePtr m_device;
    std::optional<ProviderModel> m_provider;
    bool m_providerRead = false;
    qint64 m_currentCategoryId = 0;
    qint64 m_channelCategoryId = 0;
    QList<CategoryModel> m_categoryLiveArr;
    QHash<qint64, QList<ChannelPtr>> m_liveDataDict;
    QList<qint64> m_liveUpdatedChannels;
    std::optional<Scheduler::TaskId> m_autoUpdateTimer;
    bool m_buttonLock = false;
    bool m_choosingOperator = false;
    QPointer<View> m_vFavIntro;
    QPointer<RCWIFITitleView> m_titleView;
    QPointer<ScrollView> m_categoryView;
    QPointer<ScrollView> m_channelContentView;
    QList<QPointer<TableView>> m_lists;
    QList<NotificationCenter::ObserverId> m_connectionObservers;
    NotificationCenter::ObserverId m_areaObserver = 0;
};
