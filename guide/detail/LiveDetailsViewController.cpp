/*
 * Runs the live detail page that the tab container fills for each programme through the
 * LiveDetailPage setters. loadView builds the view in code, and reloadLivePgmAllViews fills it
 * from m_livePgm: a record with a video URL gets a child player, otherwise a poster whose image
 * ratio arrives later and triggers a relayout. The container's notifications switch between the
 * info and Weibo views and start or pause play. Menu taps reserve the showing, favour the channel,
 * switch the TV, toggle bullet comments or share. layoutPage stacks everything top-down from
 * kPlayerTop and is rerun after each change.
 */
#include "guide/detail/LiveDetailsViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "account/ShareHelper.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LivePosterData.h"
#include "guide/detail/LivePosterView.h"
#include "guide/detail/PlayLivesViewController.h"
#include "guide/detail/ProgramWeiboList.h"
#include "guide/detail/RemotePanelGestures.h"
#include "guide/models/OperatorChannelTable.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/Analytics.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/View.h"

#include <QUrl>
#include <QVariantMap>

namespace {

constexpr auto kConfirm = "确定";
constexpr auto kReserved = "节目预约成功，将在开播前5分钟提醒您!";
constexpr auto kReserveFailed = "节目预约失败";
constexpr auto kCancelled = "取消节目预约成功！";
constexpr auto kCancelFailed = "节目预约取消失败";
constexpr auto kFavoured = "收藏频道成功！";
constexpr auto kUnfavoured = "取消收藏频道成功！";
// Values of a stored channel row's status: favouriteChannel writes 1 to favour and 0 to unfavour,
// and reloadLiveMenuView reads 1 as favoured.
constexpr qint64 kStatusPlain = 0;
constexpr qint64 kStatusFavourite = 1;

constexpr qreal kTitleSide = 50;      // room for the back button on each side of the title
constexpr qreal kBackLeft = 5;
constexpr qreal kBackSize = 40;
constexpr qreal kTitleFontSize = 17;
constexpr auto kTitleFont = "Heiti SC";

const QColor kPosterBackground(40, 40, 40);

QPixmap image(const char* name)
{
    return ImageView::imageNamed(QString::fromLatin1(name));
}

// The player's height on a page this wide.
constexpr qreal playerHeight(qreal width)
{
    return width * LiveDetailsViewController::kPlayerRatio;
}

bool isPortrait(InterfaceOrientation orientation)
{
    // An unknown orientation counts as portrait, so the full-screen button goes to landscape from
    // an unknown state.
    return orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::PortraitUpsideDown
           || orientation == InterfaceOrientation::Unknown;
}

} // namespace

LiveDetailsViewController::LiveDetailsViewController(QObject* parent)
    : BaseViewController(parent)
{
    QPointer<LiveDetailsViewController> self(this);
    // The launcher reads the current record through the getter, which gives an empty record once
    // the page is gone. The first callback pauses play; the second resumes it and runs
    // didFinishedSendWeibo.
    m_review = new LiveReviewLauncher(
        this, [self] { return self ? self->m_livePgm : std::make_shared<LiveProgram>(); },
        {[self] {
             if (self)
                 self->pausePlay();
         },
         [self] {
             if (!self)
                 return;
             self->startPlay();
             self->didFinishedSendWeibo();
         }});
}

LiveDetailsViewController::~LiveDetailsViewController()
{
    // Stops the player, then removes each observer that observeContainer registered, so no
    // notification reaches a destroyed page.
    if (m_playLivesView)
        m_playLivesView->stopPlayVideos();
    for (NotificationCenter::ObserverId id : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(id);
}

// --- What the container hands over ---

void LiveDetailsViewController::clearLivePgm()
{
    // An empty record rather than null, because the rest of the page dereferences m_livePgm
    // without checking it.
    m_livePgm = std::make_shared<LiveProgram>();
}

void LiveDetailsViewController::setLivePgm(std::shared_ptr<LiveProgram> program)
{
    // A null program also becomes an empty record, keeping m_livePgm non-null.
    m_livePgm = program ? std::move(program) : std::make_shared<LiveProgram>();
}

void LiveDetailsViewController::setIsHaveLiveVideo(bool hasLiveVideo)
{
    m_isHaveLiveVideo = hasLiveVideo;
}

void LiveDetailsViewController::setupChannelDatas(const ChannelModel& channel)
{
    // Only what the page reads; the rest of the container's model stays behind.
    ChannelModel own;
    own.cid = channel.cid;
    own.name = channel.name;
    own.icon = channel.icon;
    own.pid = channel.pid;
    own.epgId = channel.epgId;
    own.controlId = channel.controlId;
    own.curPGMTime = channel.curPGMTime;
    own.curPGMLength = channel.curPGMLength;
    own.sectionId = channel.sectionId;
    own.playTime = channel.playTime;
    m_channel = own;
}

void LiveDetailsViewController::setProvider(const std::optional<ProviderModel>& provider)
{
    m_provider = provider;
}

qint64 LiveDetailsViewController::providerId() const
{
    // Without a provider, the channel rows are looked up under provider id 0.
    return m_provider ? m_provider->prov_id : 0;
}

// --- Building ---

void LiveDetailsViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    view()->setBackgroundColor(Qt::white);
    // The build order sets the first stacking order: later views lie above earlier ones.
    // layoutPage later brings the panel tab, the switch status and the composer to the front.
    buildTitleBar();
    buildTopArea();
    buildMenu();
    buildItemView();
    buildPanelHint();
}

void LiveDetailsViewController::buildTitleBar()
{
    const qreal width = view()->bounds().width();
    // The title is centred between 50-point margins that leave room for the back button.
    m_lblChannelTitle = new Label(QRectF(kTitleSide, ScreenMetrics::kStatusBarHeight, width - 2 * kTitleSide, ScreenMetrics::kNavigationBarHeight));
    m_lblChannelTitle->setName(QStringLiteral("lblChannelTitle"));
    m_lblChannelTitle->setTextAlignment(Qt::AlignCenter);
    m_lblChannelTitle->setFont(fontWithName(QString::fromLatin1(kTitleFont), kTitleFontSize));
    view()->addSubview(m_lblChannelTitle);

    // The back button is centred vertically in the navigation bar: y = status bar height + (bar
    // height − 40) / 2.
    m_btnBack = new Button(QRectF(kBackLeft, ScreenMetrics::kStatusBarHeight + (ScreenMetrics::kNavigationBarHeight - kBackSize) / 2, kBackSize, kBackSize));
    m_btnBack->setName(QStringLiteral("btnBack"));
    m_btnBack->setImage(image("icon_back"));
    QPointer<LiveDetailsViewController> self(this);
    m_btnBack->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (self)
            self->backClick();
    });
    view()->addSubview(m_btnBack);
}

void LiveDetailsViewController::buildTopArea()
{
    // Zero height until reloadPosterViewFrameWithRatio receives the image's ratio.
    m_posterView = new LivePosterView(QRectF(0, kPlayerTop, view()->bounds().width(), 0));
    m_posterView->setBackgroundColor(kPosterBackground);
    view()->addSubview(m_posterView);
}

void LiveDetailsViewController::buildMenu()
{
    QPointer<LiveDetailsViewController> self(this);
    m_menuView = new LiveDetailMenuView(view()->bounds().width(), [self](LiveDetailMenuView::Item item) {
        if (self)
            self->menuTapped(item);
    });
    view()->addSubview(m_menuView);
}

void LiveDetailsViewController::menuTapped(LiveDetailMenuView::Item item)
{
    using Item = LiveDetailMenuView::Item;
    switch (item) {
    case Item::Order:
        return orderLiveProgram();
    case Item::Favorite:
        return favoriteChannel();
    case Item::Remote:
        return rcAction();
    case Item::AddWeibo:
        return writeWeibo();
    case Item::Barrage:
        return showWeiboBarrageView();
    case Item::Share:
        return share();
    }
}

void LiveDetailsViewController::buildPanelHint()
{
    m_panelHint = new RemotePanelTab;
    QPointer<LiveDetailsViewController> self(this);
    m_panelHint->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        // The tab does nothing without a drawer; with one, it opens or closes the right panel.
        if (SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr)
            drawer->toggleRight(true);
    });
    view()->addSubview(m_panelHint);
}

void LiveDetailsViewController::buildItemView()
{
    m_lblShowing = new ShowingTimeLabel(view()->bounds().width());
    view()->addSubview(m_lblShowing);

    m_itemView = new DetailItemView(QRectF(0, 0, view()->bounds().width(), 0));
    m_itemView->setName(QStringLiteral("itemView"));
    view()->addSubview(m_itemView);
}

void LiveDetailsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    needLineView();
    m_itemView->setDelegate(this);
    RemotePanelGestures::addTo(this);
    // The observers are registered before the first reload, so a selection the container posts
    // after this point reaches the page.
    observeContainer();
    reloadLivePgmAllViews();
    // Hands the current record to the shared helper used when sharing.
    ShareHelper::instance().setLivePgm(*m_livePgm);
}

void LiveDetailsViewController::observeContainer()
{
    QPointer<LiveDetailsViewController> self(this);
    // Each action is a member-function pointer, called only while the page still exists. The
    // returned ids are kept for the destructor.
    const auto observe = [this, self](const char* name, Action action) {
        m_observers << NotificationCenter::defaultCenter().addObserver(
            this, QString::fromLatin1(name), [self, action](const Notification&) {
                if (self)
                    (self.data()->*action)();
            });
    };
    observe("LDCSelectedInfoNotification", &LiveDetailsViewController::showLiveInfosView);
    observe("LDCSelectedWeiboNotification", &LiveDetailsViewController::showLiveWeibosListView);
    observe("LDCStartPlayerNotification", &LiveDetailsViewController::startPlay);
    observe("LDCPausePlayerNotification", &LiveDetailsViewController::pausePlay);
}

// --- Appearing ---

void LiveDetailsViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::Slide);
    Application::shared().setStatusBarStyle(StatusBarStyle::Default, false);
    // Called on every appear, because a screen opened over the page may have changed the
    // reservations.
    showStoredReservations();
}

void LiveDetailsViewController::showStoredReservations()
{
    // Back from a screen opened over the page (its schedule, a detail from there), which may
    // have reserved or cancelled this showing or a broadcast of the rows.
    if (!m_livePgm || !m_menuView)
        return;
    Button* order = btnOrder();
    // The reserve button's state is refreshed only when that button is offered.
    if (!order->isHidden()) {
        order->setSelected(DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(m_livePgm->pid), qint64(m_channel.cid),
                                                                          m_livePgm->broadcast_time));
    }
    if (m_itemView && m_itemView->pgmInfosView())
        m_itemView->pgmInfosView()->showStoredReservations();
}

void LiveDetailsViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Drawer panning is off while the page is shown, and is turned back on in viewWillDisappear.
    setDrawerPanning(false);
}

void LiveDetailsViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    Analytics::instance().endEvent(QString::fromLatin1(kDetailEvent), localizedString(kDetailLabel));
    setDrawerPanning(true);
}

unsigned LiveDetailsViewController::supportedInterfaceOrientations() const
{
    // Rotation is allowed only for a programme with a live stream; otherwise the page stays in
    // portrait.
    if (m_isHaveLiveVideo)
        return InterfaceOrientationMask::All;
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void LiveDetailsViewController::setDrawerPanning(bool on)
{
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->setPanMode(on ? SideDrawerController::PanMode::FullView : SideDrawerController::PanMode::None);
}

// --- Layout ---

void LiveDetailsViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    layoutPage();
}

void LiveDetailsViewController::layoutPage()
{
    if (!isViewLoaded())
        return;
    const QRectF bounds = view()->bounds();
    const qreal width = bounds.width();
    m_lblChannelTitle->setFrame(QRectF(kTitleSide, ScreenMetrics::kStatusBarHeight, std::max<qreal>(0, width - 2 * kTitleSide), ScreenMetrics::kNavigationBarHeight));
    // Example: with a player and a poster ratio of 2 on a page 320 wide, below = max(kPlayerTop +
    // 320 × kPlayerRatio, kPlayerTop + 160); the menu starts there.
    qreal below = kPlayerTop;
    if (m_playLivesView && m_playLivesView->isViewLoaded()) {
        View* player = m_playLivesView->view();
        // Full screen: the player covers the page; small: under the title at the stream's ratio.
        player->setFrame(m_fullScreen ? bounds : QRectF(0, kPlayerTop, width, playerHeight(width)));
        if (m_fullScreen)
            view()->bringSubviewToFront(player);
        below = kPlayerTop + playerHeight(width);
    }
    if (!m_posterView->isHidden()) {
        // A ratio of 0 or less (the image is not loaded yet) gives the poster zero height.
        const qreal height = m_posterRatio > 0 ? width / m_posterRatio : 0;
        m_posterView->setFrame(QRectF(0, kPlayerTop, width, height));
        below = std::max(below, kPlayerTop + height);
    }
    m_menuView->setFrame(QRectF(0, below, width, LiveDetailMenuView::kHeight));
    m_menuView->spreadShownButtons();
    qreal itemTop = below + LiveDetailMenuView::kHeight;
    if (m_lblShowing && !m_lblShowing->isHidden()) {
        const qreal side = ShowingTimeLabel::kSide;
        m_lblShowing->setFrame(QRectF(side, itemTop, std::max<qreal>(0, width - 2 * side), ShowingTimeLabel::kHeight));
        // The showing label takes room only when visible; otherwise the item view starts right
        // under the menu.
        itemTop += ShowingTimeLabel::kHeight;
    }
    // The container already keeps this page clear of its bottom bar.
    m_itemView->setFrame(QRectF(0, itemTop, width, std::max<qreal>(0, bounds.height() - itemTop)));
    // Against the right edge, in the middle of the information; only where a panel can open.
    SideDrawerController* drawer = sideDrawerController();
    // The panel tab is hidden in full screen, without a drawer or a right panel, and in a
    // schedule's detail (isNeedEPG).
    m_panelHint->setHidden(m_fullScreen || !drawer || !drawer->rightViewController() || ShareHelper::instance().isNeedEPG());
    m_panelHint->setFrame(QRectF(width - RemotePanelTab::kWidth, itemTop + (m_itemView->frame().height() - RemotePanelTab::kHeight) / 2,
                                 RemotePanelTab::kWidth, RemotePanelTab::kHeight));
    view()->bringSubviewToFront(m_panelHint);
    // The switch status and an open composer are brought back on top after every layout.
    if (m_rcStatus)
        view()->bringSubviewToFront(m_rcStatus);
    if (ViewController* composer = m_review->composer(); composer && composer->isViewLoaded()) {
        composer->view()->setFrame(bounds);
        view()->bringSubviewToFront(composer->view());
    }
}

// --- Refreshing ---

void LiveDetailsViewController::reloadLivePgmAllViews()
{
    // A record with a video URL plays instead of showing the poster; a record without one shows
    // the poster and fetches its image.
    if (!m_livePgm->videos_url.isEmpty()) {
        m_playURL = m_livePgm->videos_url;
        addPlayerView();
        m_posterView->setHidden(true);
    } else {
        m_posterView->setHidden(false);
        reloadLivePosterView();
    }
    reloadNavBarView();
    reloadLiveMenuView();
    // The Weibo compose button starts hidden; showLiveWeibosListView shows it.
    btnAddWeibo()->setHidden(true);
    m_itemView->reloadProgramInfosWithInfos(*m_livePgm);
    reloadShareButton();
    layoutPage();
}

QString LiveDetailsViewController::titleFor(const ChannelModel& channel, const LiveProgram& program)
{
    // The first non-empty text wins. Example: an empty channel name, an empty record channel name
    // and a programme name "News" → "News".
    for (const QString* text : {&channel.name, &program.channel_name, &program.pgm_name, &program.column_name}) {
        if (!text->isEmpty())
            return *text;
    }
    return QString();
}

void LiveDetailsViewController::reloadNavBarView()
{
    m_lblChannelTitle->setText(titleFor(m_channel, *m_livePgm));
}

void LiveDetailsViewController::reloadLivePosterView()
{
    QPointer<LiveDetailsViewController> self(this);
    m_posterView->showPosterWithInfos(LivePosterData::fromProgram(*m_livePgm), [self](qreal ratio) {
        if (self)
            self->reloadPosterViewFrameWithRatio(ratio);
    });
    m_posterView->imgvPoster()->setUserInteractionEnabled(false);
    // In a schedule's detail, panning is turned off again once the poster loads.
    if (ShareHelper::instance().isNeedEPG())
        setDrawerPanning(false);
}

void LiveDetailsViewController::reloadPosterViewFrameWithRatio(qreal ratio)
{
    m_posterRatio = ratio;
    layoutPage();
}

void LiveDetailsViewController::reloadLiveMenuView()
{
    Button* order = btnOrder();
    Button* favourite = btnFavorite();
    // The feedback programme offers neither reserving nor favouring.
    if (m_livePgm->pgm_name == localizedString(kFeedbackName)) {
        favourite->setHidden(true);
        order->setHidden(true);
        layoutPage();
        return;
    }
    // Without a stored row there is nothing the favourite could change.
    const ChannelPtr row = m_channel.cid == 0 ? nullptr : DBHelper::instance().channelWithCid(m_channel.cid, providerId());
    // The favourite is offered only when the current provider has a stored row for the channel.
    favourite->setHidden(!row);
    favourite->setSelected(row && row->status() == kStatusFavourite);
    // A switch that could not say which number to send is not offered; one to a channel the
    // operator does not carry is, and says so.
    remoteButton()->setHidden(currentSwitch().kind == OperatorChannelTable::Switch::Kind::Unknown);

    const QString& start = m_livePgm->broadcast_time;
    m_lblShowing->showShowing(start, m_livePgm->curr_duration, Scheduler::instance().currentDateTime());
    // Reserving is offered only when the record has a start time and ReservationRules allows it at
    // the scheduler's current time; the selected state then comes from the stored reservations.
    const bool reservable = !start.isEmpty() && ReservationRules::canReserve(start, Scheduler::instance().currentDateTime());
    order->setHidden(!reservable);
    order->setSelected(reservable
                       && DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(m_livePgm->pid), qint64(m_channel.cid), start));
    layoutPage();
}

// --- Player ---

void LiveDetailsViewController::addPlayerView()
{
    // A later programme reuses the same player with its new URL and starts it.
    if (m_playLivesView) {
        m_playLivesView->setURL(QUrl(m_playURL, QUrl::TolerantMode));
        m_playLivesView->startPlayVideo();
        return;
    }
    auto* player = new PlayLivesViewController();
    QPointer<LiveDetailsViewController> self(this);
    player->clickPlayerFullScreen([self](Button* sender) {
        if (self)
            self->changeOration(sender);
    });
    // Child containment order: add the controller, add its view, then notify it of the move.
    addChildViewController(player);
    view()->addSubview(player->view());
    player->didMoveToParentViewController(this);
    m_playLivesView = player;
    player->setURL(QUrl(m_playURL, QUrl::TolerantMode));
    layoutPage();
}

void LiveDetailsViewController::startPlay()
{
    if (m_playLivesView)
        m_playLivesView->startPlayVideo();
}

void LiveDetailsViewController::pausePlay()
{
    if (m_playLivesView)
        m_playLivesView->pausePlayVideos();
}

void LiveDetailsViewController::changeOration(Button* sender)
{
    Application& app = Application::shared();
    // The current status-bar orientation decides the direction: from portrait, go to landscape;
    // from anything else, go back to portrait.
    const bool toLandscape = isPortrait(app.statusBarOrientation());
    app.setStatusBarOrientation(toLandscape ? InterfaceOrientation::LandscapeRight : InterfaceOrientation::Portrait);
    if (sender)
        sender->setImage(image(toLandscape ? PlayLivesViewController::kExitFullScreenImage
                                           : PlayLivesViewController::kFullScreenImage));
    applyOrientation(toLandscape);
    if (m_playLivesView)
        m_playLivesView->startHideToolViewTimer();
}

void LiveDetailsViewController::applyOrientation(bool landscape)
{
    // m_fullScreen drives layoutPage, the panel tab's visibility and the back action below.
    m_fullScreen = landscape;
    if (m_playLivesView) {
        m_playLivesView->playerScreenState(landscape);
        // Escape (or the mouse's back button) leaves the full screen as its own button does,
        // rather than the page behind it.
        QPointer<LiveDetailsViewController> self(this);
        // The back action is installed only in landscape; an empty function is set in portrait.
        BackNavigation::setBackAction(m_playLivesView->view(), landscape ? std::function<void()>([self] {
            if (self && self->m_fullScreen && self->m_playLivesView)
                self->changeOration(self->m_playLivesView->btnPlayerScreenControl());
        })
                                                                         : std::function<void()>());
    }
    Application::shared().setStatusBarHidden(landscape, StatusBarAnimation::Fade);
    // The drawer cannot be swiped while the player fills the screen.
    setDrawerPanning(!landscape);
    // The container's bar would cover the player's own controls.
    if (auto* container = qobject_cast<DetailTabBarViewController*>(tabBarController()))
        container->setButtomToolViewHidden(landscape);
    layoutPage();
}

// --- Container's pages ---

void LiveDetailsViewController::showLiveInfosView()
{
    reloadNavBarView();
    // The poster is shown again only for a programme without a live stream; a playing stream keeps
    // the player.
    if (!m_isHaveLiveVideo) {
        m_posterView->setHidden(false);
        reloadLivePosterView();
    }
    // A programme picked from the schedule gets its own reserve and favourite state.
    reloadLiveMenuView();
    m_itemView->reloadProgramInfosWithInfos(*m_livePgm);
    btnAddWeibo()->setHidden(true);
    // The Weibo-only buttons hide on the info view and show on the Weibo view.
    btnBarrage()->setHidden(true);
    reloadShareButton();
    layoutPage();
}

void LiveDetailsViewController::showLiveWeibosListView()
{
    m_itemView->appearPgmWeibosViewWithPgmInfos(*m_livePgm);
    btnAddWeibo()->setHidden(false);
    btnBarrage()->setHidden(false);
    // The compose button is put last in the row, after the other shown buttons.
    m_menuView->moveToEnd(LiveDetailMenuView::Item::AddWeibo);
    reloadShareButton();
    layoutPage();
}

void LiveDetailsViewController::reloadShareButton()
{
    // Each page shares its own part of the record; one without text or link offers no share.
    const bool weibos = m_itemView->displayItemView() == int(DetailItemView::Page::Weibos);
    btnShare()->setHidden(weibos ? !DetailsSetting::hasWeiboShare(m_livePgm->dicShares)
                                 : !DetailsSetting::hasPgmShare(m_livePgm->dicShares));
}

// --- Menu actions ---

void LiveDetailsViewController::showAlert(const QString& message)
{
    AlertViewCompatibility::instance().showSimpleAlertInViewController(this, QString(), message, localizedString(kConfirm), QString(), {});
}

void LiveDetailsViewController::orderLiveProgram()
{
    Analytics::instance().event(QString::fromLatin1(kReserveEvent));
    DetailsSetting setting;
    Button* order = btnOrder();
    // A selected button means the showing is reserved, so a tap cancels the reservation; on
    // failure, the button stays selected.
    if (order->isSelected()) {
        if (!setting.cancelOrderLivePrograms(*m_livePgm)) {
            showAlert(localizedString(kCancelFailed));
            return;
        }
        order->setSelected(false);
        showAlert(localizedString(kCancelled));
        return;
    }
    // The button was offered when the page was shown; the showing may have started since.
    if (const QString refusal = ReservationRules::refusalText(m_livePgm->broadcast_time, Scheduler::instance().currentDateTime());
        !refusal.isEmpty()) {
        reloadLiveMenuView();
        showAlert(localizedString(refusal));
        return;
    }
    // The reservation stores the page's channel, not the one the record came with; the control id
    // is stored as text.
    m_livePgm->channel_name = m_channel.name;
    m_livePgm->channel_icon = m_channel.icon;
    m_livePgm->cid = m_channel.cid;
    m_livePgm->channel_controlId = QString::number(m_channel.controlId);
    if (!setting.orderLivePgmWithLivePgmInfos(*m_livePgm)) {
        showAlert(localizedString(kReserveFailed));
        return;
    }
    order->setSelected(true);
    showAlert(localizedString(kReserved));
}

void LiveDetailsViewController::favoriteChannel()
{
    // The row is looked up again on each tap. Without a stored row the tap does nothing;
    // reloadLiveMenuView hides the button in that case.
    const ChannelPtr row = m_channel.cid == 0 ? nullptr : DBHelper::instance().channelWithCid(m_channel.cid, providerId());
    if (!row)
        return;
    // The new value replaces the whole status: a hidden channel becomes a plain one again.
    const bool favour = !btnFavorite()->isSelected();
    row->setStatus(favour ? kStatusFavourite : kStatusPlain);
    btnFavorite()->setSelected(favour);
    showAlert(localizedString(favour ? kFavoured : kUnfavoured));
    // The status change is kept only once the context is saved.
    DBHelper::instance().saveContext();
}

QString LiveDetailsViewController::switchingText(const QString& channelName, quint64 controlId)
{
    // The format takes the channel name first, then the switch number.
    return localizedString(kSwitchingFormat).arg(channelName).arg(controlId);
}

OperatorChannelTable::Switch LiveDetailsViewController::currentSwitch() const
{
    // Asked at each use: the channel editor and the operator's choice may have changed the
    // number since the opener handed its own over (a reservation keeps the one of its day).
    OperatorChannelTable::Switch now = OperatorChannelTable::switchFor(m_channel.cid, m_channel.name, m_channel.controlId, m_provider);
    // The menu's switch keys no channel 0.
    if (now.kind == OperatorChannelTable::Switch::Kind::Send && now.number == 0)
        now.kind = OperatorChannelTable::Switch::Kind::Unknown;
    return now;
}

void LiveDetailsViewController::rcAction()
{
    const OperatorChannelTable::Switch now = currentSwitch();
    switch (now.kind) {
    // A channel the operator does not carry shows that fact; Unknown does nothing; Send switches
    // the TV and shows the channel being switched to.
    case OperatorChannelTable::Switch::Kind::NotCarried:
        showRCStatusView(now.notCarriedText);
        return;
    case OperatorChannelTable::Switch::Kind::Unknown:
        return;
    case OperatorChannelTable::Switch::Kind::Send:
        CorvexSDK::changeChannel(unsigned(now.number));
        showRCStatusView(switchingText(m_channel.name, now.number));
        return;
    }
}

void LiveDetailsViewController::showRCStatusView(const QString& text)
{
    // The earlier status label is removed first, so only one is shown at a time.
    if (m_rcStatus)
        m_rcStatus->removeFromSuperview();
    auto* label = new SwitchStatusLabel(QRectF(0, kPlayerTop, view()->bounds().width(), SwitchStatusLabel::kHeight), text);
    view()->addSubview(label);
    m_rcStatus = label;
    label->fadeAway();
}

void LiveDetailsViewController::showWeiboBarrageView()
{
    const bool on = !btnBarrage()->isSelected();
    btnBarrage()->setSelected(on);
    // Listeners read the new on/off state under kBarrageKey.
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kBarrageNotification), QVariant(),
                                                             QVariantMap{{QString::fromLatin1(kBarrageKey), on}});
}

void LiveDetailsViewController::share()
{
    DetailsSetting setting;
    // The page shown in the item view decides what is shared: the Weibo link or the programme
    // information.
    if (m_itemView->displayItemView() == int(DetailItemView::Page::Weibos))
        setting.sharedWeiboUrlInViewController(this, m_livePgm->dicShares);
    else
        setting.sharedPgmInfosInViewController(this, m_livePgm->dicShares);
}

void LiveDetailsViewController::backClick()
{
    // Play stops and the Weibo data is dropped before the detail leaves the stack.
    if (m_playLivesView)
        m_playLivesView->stopPlayVideos();
    m_itemView->removePgmWeiboInfos();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// --- Review ---

void LiveDetailsViewController::didFinishedSendWeibo()
{
    // Restores the status bar, keeps drawer panning off while the page stays, closes the composer
    // and reloads the Weibo tab so the new review appears.
    Analytics::instance().endEvent(QString::fromLatin1(kWeiboEvent));
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::Slide);
    Application::shared().setStatusBarStyle(StatusBarStyle::Default, false);
    setDrawerPanning(false);
    setNeedsStatusBarAppearanceUpdate();
    m_review->closeComposer();
    m_itemView->refreshWeiboTabDatas();
}
