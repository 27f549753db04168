#pragma once

#include "kit/PageNoticeView.h"
#include "guide/live/OperatorChannelsViewController.h"
#include "guide/models/ChannelModel.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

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
// asks for one and downloads its channel table. A category without channels says "暂无频道"
// ("喜欢" shows how to like one instead).
class LiveViewController final : public OperatorChannelsViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kModuleName = "ch_ctrl";
    static constexpr auto kCategoryKeyFormat = "CXLivePreSelectedCateId_%1";
    static constexpr auto kScheduleTimeout = "加载超时，请稍后再试！";
    // Shown while the programme a schedule opens on is asked for.
    static constexpr auto kScheduleLoading = "正在加载";
    static constexpr auto kFavoriteIntro = "进入节目详情，点击收藏键，加到“喜欢”中";
    static constexpr auto kNoChannels = "暂无频道";
    static constexpr qreal kRowHeight = 90;
    static constexpr int kListTagBase = 10000;
    static constexpr int kRowViewTag = 50000;

    explicit LiveViewController(DevicePtr device, QObject* parent = nullptr);
    ~LiveViewController() override;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Control actions.
    void selectCagegory(Button* sender) override;
    void enterEPGViewController(Button* sender);
    void enterDetailsViewController(Button* sender);
    void home();

    // Lists.
    void loadChannelList() override;
    void reloadCurTable();
    void updateScrollView(ScrollView* scrollView);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    // What tests and the tab container read.
    [[nodiscard]] ScrollView* channelContentView() const { return m_channelContentView; }
    [[nodiscard]] TableView* tableForCategory(qint64 categoryId) const;
    [[nodiscard]] bool isScheduleBusy() const { return m_buttonLock; }
    // Over the page of an empty category; null or hidden otherwise.
    [[nodiscard]] PageNoticeView* emptyNotice() const { return m_emptyNotice; }
    [[nodiscard]] static QString categoryKey(const QString& deviceId);

protected:
    void areaChannelsDidDownload() override;
    void channelsInfoDidArrive() override;

private:
    void buildCategoryBar();
    void buildPagedArea();
    [[nodiscard]] qreal pagedAreaHeight();
    void loadLivingChannelList();
    void reloadCurrentCategoryContentDatas();
    std::optional<QList<ChannelPtr>> fetchTagList(qint64 categoryId, const ProviderModel& provider);
    void configItemView(ChannelItemView* row, const Channel& channel);
    void updateProgressView(ChannelItemView* row, const Channel& channel);
    void saveRecent(const Channel& channel);
    void showScheduleTimeout();
    void displayFavoriteIntroduceView();
    void removeFavoriteIntroduceView();
    void updateEmptyNotice();

    qint64 m_channelCategoryId = 0;
    bool m_buttonLock = false;
    QPointer<ScrollView> m_channelContentView;
    QList<QPointer<TableView>> m_lists;
    QPointer<PageNoticeView> m_emptyNotice;
};
