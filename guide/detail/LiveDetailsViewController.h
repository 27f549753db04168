#pragma once

#include "kit/BaseViewController.h"
#include "kit/ScreenMetrics.h"
#include "account/LoginControllerDelegate.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/LiveDetailPage.h"
#include "guide/detail/LivePosterView.h"
#include "guide/detail/PlayLivesViewController.h"
#include "guide/detail/ProgramInfosView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The first page of the programme detail: the channel's title, its live stream (or the
// programme's poster when the record has no stream), the menu (reserve, favourite channel,
// switch the TV to the channel where its number is known, write a review, bullet comments,
// share, back), the showing's day and time, and the page view with the programme's information
// or its Weibo posts. A showing that has started (or starts within five minutes) is not
// reserved: the page says why. While the player fills the screen the detail's bottom bar hides.
//
// Reads the stored channel row (favourite) and reservation rows, writes the channel's status and
// reservations (through DetailsSetting), sends the channel's control number to the current
// remote, and posts "showWeiboBarrageView" {"isBarrage": bool} to the Weibo list. Takes the
// container's "LDC*" notifications. The review composer comes from DetailPageRegistry and opens only
// for a logged-in user (after a login when needed).
class LiveDetailsViewController final : public BaseViewController, public LiveDetailPage, public LoginControllerDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "LiveDetailsViewController";
    static constexpr auto kBarrageNotification = "showWeiboBarrageView";
    static constexpr auto kBarrageKey = "isBarrage";
    static constexpr auto kFeedbackName = "意见反馈";
    static constexpr auto kSwitchingFormat = "正在换台：%1 %2";
    static constexpr auto kLoginQuestion = "您还没用登陆，是否登陆？";
    static constexpr auto kReserveEvent = "Program_detail_appointment";
    static constexpr auto kWeiboEvent = "Program_detail_weibo";
    static constexpr auto kDetailEvent = "Program_detail";
    static constexpr auto kDetailLabel = "直播";
    static constexpr qreal kPlayerTop = ScreenMetrics::kTopViewHeight;
    static constexpr qreal kPlayerRatio = 0.5625; // height per width
    static constexpr qreal kStatusHeight = 30;
    static constexpr double kStatusShowSeconds = 1.0;
    static constexpr double kStatusFadeSeconds = 0.5;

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
    void addPlayerView();
    void changeOration(Button* sender);
    void showRCStatusView(const QString& text);
    // Whether the user is logged in; asks to log in when not.
    bool isUserLoginWithTag(int tag);
    void share();
    void didFinishedSendWeibo();

    // Actions of the menu.
    void orderLiveProgram();
    void favoriteChannel();
    void rcAction();
    void writeWeibo();
    void showWeiboBarrageView();
    void shareClick() { share(); }
    void backClick();

    // LoginControllerDelegate
    void loginSuccess() override;
    void loginDidCancel() override { backDetailVc(); }
    void backDetailVc();

    // The title: the first non-empty of the channel's name, the record's channel name, the
    // programme's name and its column's name.
    [[nodiscard]] static QString titleFor(const ChannelModel& channel, const LiveProgram& program);
    // "正在换台：name number".
    [[nodiscard]] static QString switchingText(const QString& channelName, quint64 controlId);
    // "播出时间：MM.dd HH:mm  周X" in Beijing time, with "（已开播）" while it is on and "（已播出）"
    // once it has ended (by its length; without one, when it started on an earlier day); empty
    // when the start is not known.
    [[nodiscard]] static QString showingText(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now);

    [[nodiscard]] std::shared_ptr<LiveProgram> livePgm() const { return m_livePgm; }
    [[nodiscard]] const ChannelModel& channel() const { return m_channel; }
    [[nodiscard]] bool isHaveLiveVideo() const { return m_isHaveLiveVideo; }
    [[nodiscard]] QString playURL() const { return m_playURL; }
    [[nodiscard]] PlayLivesViewController* playLivesView() const { return m_playLivesView; }
    [[nodiscard]] ViewController* sendWeiboController() const { return m_sendWeibo; }
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen; }
    [[nodiscard]] qreal posterRatio() const { return m_posterRatio; }
    [[nodiscard]] Label* lblChannelTitle() const { return m_lblChannelTitle; }
    [[nodiscard]] Label* lblShowing() const { return m_lblShowing; }
    [[nodiscard]] LivePosterView* posterView() const { return m_posterView; }
    [[nodiscard]] DetailItemView* itemView() const { return m_itemView; }
    [[nodiscard]] View* menuView() const { return m_menuView; }
    [[nodiscard]] Button* btnOrder() const { return m_btnOrder; }
    [[nodiscard]] Button* btnFavorite() const { return m_btnFavorite; }
    [[nodiscard]] Button* btnAddWeibo() const { return m_btnAddWeibo; }
    [[nodiscard]] Button* btnBarrage() const { return m_btnBarrage; }
    [[nodiscard]] Button* btnShare() const { return m_btnShare; }
    [[nodiscard]] Button* btnBack() const { return m_btnBack; }
    [[nodiscard]] Button* remoteButton() const { return m_remoteButton; }
    [[nodiscard]] Label* rcStatusLabel() const { return m_rcStatus; }

private:
    void reloadShareButton();
    using Action = void (LiveDetailsViewController::*)();

    void buildTitleBar();
    void buildTopArea();
    void buildMenu();
    void buildItemView();
    void buildPanelHint();
    void addGestures();
    void observeContainer();
    void layoutPage();
    void applyOrientation(bool landscape);
    void setDrawerPanning(bool on);
    void presentLogin();
    void openComposer();
    void showAlert(const QString& message);
    [[nodiscard]] qint64 providerId() const;
    // The number the switch sends: the channel's own, else the one of the operator's stored
    // table; 0 when neither knows it.
    [[nodiscard]] quint64 switchNumber() const;
    Button* menuButton(const QString& name, const QString& image, const QString& selectedImage, Action action);

    std::shared_ptr<LiveProgram> m_livePgm = std::make_shared<LiveProgram>();
    bool m_isHaveLiveVideo = false;
    std::optional<ProviderModel> m_provider;
    ChannelModel m_channel;
    QString m_playURL;
    qreal m_posterRatio = 0;
    bool m_fullScreen = false;
    Action m_nextAction = nullptr;

    QPointer<PlayLivesViewController> m_playLivesView;
    QPointer<ViewController> m_sendWeibo;
    QPointer<ViewController> m_login;
    QPointer<Label> m_lblChannelTitle;
    QPointer<Button> m_btnBack;
    QPointer<LivePosterView> m_posterView;
    QPointer<DetailItemView> m_itemView;
    QPointer<View> m_menuView;
    QPointer<Button> m_btnOrder;
    QPointer<Label> m_lblShowing;
    QPointer<Button> m_btnFavorite;
    QPointer<Button> m_remoteButton;
    QPointer<Button> m_panelHint;
    QPointer<Button> m_btnAddWeibo;
    QPointer<Button> m_btnBarrage;
    QPointer<Button> m_btnShare;
    QPointer<Label> m_rcStatus;
    QList<NotificationCenter::ObserverId> m_observers;
};
