#pragma once

#include "kit/BaseViewController.h"
#include "kit/ScreenMetrics.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/LiveDetailMenuView.h"
#include "guide/detail/LiveDetailPage.h"
#include "guide/detail/LivePosterView.h"
#include "guide/detail/LiveReviewLauncher.h"
#include "guide/detail/PlayLivesViewController.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/detail/RemotePanelTab.h"
#include "guide/detail/ShowingTimeLabel.h"
#include "guide/detail/SwitchStatusLabel.h"
#include "guide/models/OperatorChannelTable.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The first page of the programme detail: the channel's title with the back button, its live
// stream (or the programme's poster when the record has no stream), the menu row
// (LiveDetailMenuView: reserve, favourite channel, switch the TV to the channel where its number
// is known, write a review, bullet comments, share), the showing's day and time
// (ShowingTimeLabel), the page view with the programme's information or its Weibo posts, and the
// tab of the remote panel behind it (RemotePanelTab). A showing that has started (or starts
// within five minutes) is not reserved: the page says why. While the player fills the screen
// the detail's bottom bar hides.
//
// Reads the stored channel row (favourite) and reservation rows, writes the channel's status and
// reservations (through DetailsSetting), sends the number the current operator's stored table holds
// for the channel at the moment of the tap to the current remote, whatever number the opener
// handed over (or says the operator does not carry the channel; OperatorChannelTable), and posts "showWeiboBarrageView" {"isBarrage": bool} to the Weibo list. Takes the
// container's "LDC*" notifications. The review composer opens through LiveReviewLauncher, only for
// a logged-in user (after a login when needed).
class LiveDetailsViewController final : public BaseViewController, public LiveDetailPage {
    Q_OBJECT

public:
    static constexpr auto kNibName = "LiveDetailsViewController";
    static constexpr auto kBarrageNotification = "showWeiboBarrageView";
    static constexpr auto kBarrageKey = "isBarrage";
    static constexpr auto kFeedbackName = "意见反馈";
    static constexpr auto kSwitchingFormat = "正在换台：%1 %2";
    static constexpr auto kReserveEvent = "Program_detail_appointment";
    static constexpr auto kWeiboEvent = "Program_detail_weibo";
    static constexpr auto kDetailEvent = "Program_detail";
    static constexpr auto kDetailLabel = "直播";
    static constexpr qreal kPlayerTop = ScreenMetrics::kTopViewHeight;
    static constexpr qreal kPlayerRatio = 0.5625; // height per width

    explicit LiveDetailsViewController(QObject* parent = nullptr);
    ~LiveDetailsViewController() override;

    // LiveDetailPage
    void clearLivePgm() override;
    void setLivePgm(std::shared_ptr<LiveProgram> program) override;
    void setIsHaveLiveVideo(bool hasLiveVideo) override;
    void setupChannelDatas(const ChannelModel& channel) override;
    void setProvider(const std::optional<ProviderModel>& provider) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // The container's notifications.
    void showLiveInfosView();
    void showLiveWeibosListView();
    void startPlay();
    void pausePlay();

    void reloadLivePgmAllViews();
    void reloadNavBarView();
    void reloadLivePosterView();
    void reloadPosterViewFrameWithRatio(qreal ratio);
    void reloadLiveMenuView();
    // The reserve button and the broadcast rows as the store says.
    void showStoredReservations();
    void addPlayerView();
    void changeOration(Button* sender);
    void showRCStatusView(const QString& text);
    void share();
    void didFinishedSendWeibo();

    // Actions of the menu.
    void orderLiveProgram();
    void favoriteChannel();
    void rcAction();
    void writeWeibo() { m_review->write(); }
    void showWeiboBarrageView();
    void backClick();

    // What the login screen tells the page (through the review's launcher).
    void loginSuccess() { m_review->loginSuccess(); }

    // The title: the first non-empty of the channel's name, the record's channel name, the
    // programme's name and its column's name.
    [[nodiscard]] static QString titleFor(const ChannelModel& channel, const LiveProgram& program);
    // "正在换台：name number".
    [[nodiscard]] static QString switchingText(const QString& channelName, quint64 controlId);

    [[nodiscard]] std::shared_ptr<LiveProgram> livePgm() const { return m_livePgm; }
    [[nodiscard]] const ChannelModel& channel() const { return m_channel; }
    [[nodiscard]] bool isHaveLiveVideo() const { return m_isHaveLiveVideo; }
    [[nodiscard]] QString playURL() const { return m_playURL; }
    [[nodiscard]] PlayLivesViewController* playLivesView() const { return m_playLivesView; }
    [[nodiscard]] ViewController* sendWeiboController() const { return m_review->composer(); }
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen; }
    [[nodiscard]] qreal posterRatio() const { return m_posterRatio; }
    [[nodiscard]] Label* lblChannelTitle() const { return m_lblChannelTitle; }
    [[nodiscard]] ShowingTimeLabel* lblShowing() const { return m_lblShowing; }
    [[nodiscard]] LivePosterView* posterView() const { return m_posterView; }
    [[nodiscard]] DetailItemView* itemView() const { return m_itemView; }
    [[nodiscard]] LiveDetailMenuView* menuView() const { return m_menuView; }
    [[nodiscard]] Button* btnOrder() const { return menuButton(LiveDetailMenuView::Item::Order); }
    [[nodiscard]] Button* btnFavorite() const { return menuButton(LiveDetailMenuView::Item::Favorite); }
    [[nodiscard]] Button* btnAddWeibo() const { return menuButton(LiveDetailMenuView::Item::AddWeibo); }
    [[nodiscard]] Button* btnBarrage() const { return menuButton(LiveDetailMenuView::Item::Barrage); }
    [[nodiscard]] Button* btnShare() const { return menuButton(LiveDetailMenuView::Item::Share); }
    [[nodiscard]] Button* btnBack() const { return m_btnBack; }
    [[nodiscard]] Button* remoteButton() const { return menuButton(LiveDetailMenuView::Item::Remote); }
    [[nodiscard]] SwitchStatusLabel* rcStatusLabel() const { return m_rcStatus; }

private:
    using Action = void (LiveDetailsViewController::*)();

    [[nodiscard]] Button* menuButton(LiveDetailMenuView::Item item) const { return m_menuView ? m_menuView->button(item) : nullptr; }
    void menuTapped(LiveDetailMenuView::Item item);
    void reloadShareButton();

    void buildTitleBar();
    void buildTopArea();
    void buildMenu();
    void buildItemView();
    void buildPanelHint();
    void observeContainer();
    void layoutPage();
    void applyOrientation(bool landscape);
    void setDrawerPanning(bool on);
    void showAlert(const QString& message);
    [[nodiscard]] qint64 providerId() const;
    // What the switch does now: the current operator's number of the channel, or why none.
    [[nodiscard]] OperatorChannelTable::Switch currentSwitch() const;

    std::shared_ptr<LiveProgram> m_livePgm = std::make_shared<LiveProgram>();
    bool m_isHaveLiveVideo = false;
    std::optional<ProviderModel> m_provider;
    ChannelModel m_channel;
    QString m_playURL;
    qreal m_posterRatio = 0;
    bool m_fullScreen = false;

    LiveReviewLauncher* m_review; // the page's child
    QPointer<PlayLivesViewController> m_playLivesView;
    QPointer<Label> m_lblChannelTitle;
    QPointer<Button> m_btnBack;
    QPointer<LivePosterView> m_posterView;
    QPointer<DetailItemView> m_itemView;
    QPointer<LiveDetailMenuView> m_menuView;
    QPointer<ShowingTimeLabel> m_lblShowing;
    QPointer<RemotePanelTab> m_panelHint;
    QPointer<SwitchStatusLabel> m_rcStatus;
    QList<NotificationCenter::ObserverId> m_observers;
};
