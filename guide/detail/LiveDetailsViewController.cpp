#include "guide/detail/LiveDetailsViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/ScreenMetrics.h"
#include "data/DBHelper.h"
#include "data/SessionManager.h"
#include "account/LoginPlaceholderViewController.h"
#include "account/LoginViewController.h"
#include "account/ShareHelper.h"
#include "account/UserLoginManager.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LivePosterData.h"
#include "guide/detail/LivePosterView.h"
#include "guide/detail/PlayLivesViewController.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/detail/ProgramWeiboList.h"
#include "guide/reservations/DetailsSetting.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/Analytics.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QUrl>
#include <QVariantMap>

namespace {

constexpr auto kConfirm = "确定";
constexpr auto kCancel = "取消";
constexpr auto kLogin = "登陆";
constexpr auto kPrompt = "提示";
constexpr auto kReserved = "节目预约成功，将在开播前5分钟提醒您!";
constexpr auto kReserveFailed = "节目预约失败";
constexpr auto kCancelled = "取消节目预约成功！";
constexpr auto kCancelFailed = "节目预约取消失败";
constexpr auto kFavoured = "收藏频道成功！";
constexpr auto kUnfavoured = "取消收藏频道成功！";
constexpr qint64 kStatusPlain = 0;
constexpr qint64 kStatusFavourite = 1;

constexpr qreal kTitleSide = 50;      // room for the back button on each side of the title
constexpr qreal kBackLeft = 5;
constexpr qreal kBackSize = 40;
constexpr qreal kTitleFontSize = 17;
constexpr qreal kMenuHeight = 44;
constexpr qreal kShowingHeight = 28;
constexpr qreal kShowingSide = 10;
constexpr qreal kShowingFontSize = 13;
constexpr auto kShowingFormat = "播出时间：%1";
constexpr auto kStartedMark = "（已开播）";
constexpr auto kEndedMark = "（已播出）";
constexpr qreal kMenuButtonSize = 40;
constexpr qreal kMenuSide = 6;
constexpr auto kTitleFont = "Heiti SC";

const QColor kPosterBackground(40, 40, 40);
const QColor kMenuBackground(247, 247, 247);
const QColor kShowingText(90, 90, 90);
const QColor kStatusBackground(128, 128, 128);
// The tab at the page's right edge that shows a remote panel lies behind the page (a swipe to
// the left or a tap opens it): a narrow rounded tab against the edge, a chevron pointing the way.
constexpr qreal kHintWidth = 22;
constexpr qreal kHintHeight = 64;
constexpr qreal kHintFontSize = 20;
constexpr auto kHintGlyph = "‹";
const QColor kHintBackground(46, 52, 61, 200);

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
    return orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::PortraitUpsideDown
           || orientation == InterfaceOrientation::Unknown;
}

} // namespace

LiveDetailsViewController::LiveDetailsViewController(QObject* parent)
    : BaseViewController(parent)
{
}

LiveDetailsViewController::~LiveDetailsViewController()
{
    if (m_playLivesView)
        m_playLivesView->stopPlayVideos();
    for (NotificationCenter::ObserverId id : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(id);
}

// --- What the container hands over ---

void LiveDetailsViewController::clearLivePgm()
{
    m_livePgm = std::make_shared<LiveProgram>();
}

void LiveDetailsViewController::setLivePgm(std::shared_ptr<LiveProgram> program)
{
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
    return m_provider ? m_provider->prov_id : 0;
}

// --- Building ---

void LiveDetailsViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    view()->setBackgroundColor(Qt::white);
    buildTitleBar();
    buildTopArea();
    buildMenu();
    buildItemView();
    buildPanelHint();
}

void LiveDetailsViewController::buildTitleBar()
{
    const qreal width = view()->bounds().width();
    m_lblChannelTitle = new Label(QRectF(kTitleSide, ScreenMetrics::kStatusBarHeight, width - 2 * kTitleSide, ScreenMetrics::kNavigationBarHeight));
    m_lblChannelTitle->setName(QStringLiteral("lblChannelTitle"));
    m_lblChannelTitle->setTextAlignment(Qt::AlignCenter);
    m_lblChannelTitle->setFont(fontWithName(QString::fromLatin1(kTitleFont), kTitleFontSize));
    view()->addSubview(m_lblChannelTitle);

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
    m_posterView = new LivePosterView(QRectF(0, kPlayerTop, view()->bounds().width(), 0));
    m_posterView->setBackgroundColor(kPosterBackground);
    view()->addSubview(m_posterView);
}

Button* LiveDetailsViewController::menuButton(const QString& name, const QString& normal, const QString& selected,
                                              Action action)
{
    auto* button = new Button(QRectF(0, 0, kMenuButtonSize, kMenuButtonSize));
    button->setName(name);
    button->setImage(ImageView::imageNamed(normal));
    if (!selected.isEmpty())
        button->setImage(ImageView::imageNamed(selected), ControlState::Selected);
    QPointer<LiveDetailsViewController> self(this);
    button->addTarget(ControlEvent::TouchUpInside, [self, action](Control*) {
        if (self)
            (self.data()->*action)();
    });
    m_menuView->addSubview(button);
    return button;
}

void LiveDetailsViewController::buildMenu()
{
    m_menuView = new View(QRectF(0, 0, view()->bounds().width(), kMenuHeight));
    m_menuView->setName(QStringLiteral("menuView"));
    m_menuView->setBackgroundColor(kMenuBackground);
    view()->addSubview(m_menuView);
    m_btnOrder = menuButton(QStringLiteral("btnOrder"), QStringLiteral("btnOrderOff"), QStringLiteral("btnOrderOn"),
                            &LiveDetailsViewController::orderLiveProgram);
    m_btnFavorite = menuButton(QStringLiteral("btnFavorite"), QStringLiteral("icon_favorite"),
                               QStringLiteral("icon_favorite_hl"), &LiveDetailsViewController::favoriteChannel);
    m_remoteButton = menuButton(QStringLiteral("remoteButton"), QStringLiteral("btn_live_remote"), QString(),
                                &LiveDetailsViewController::rcAction);
    m_btnAddWeibo = menuButton(QStringLiteral("btnAddWeibo"), QStringLiteral("btn_live_weibo"), QString(),
                               &LiveDetailsViewController::writeWeibo);
    m_btnBarrage = menuButton(QStringLiteral("btnBarrage"), QStringLiteral("btn_live_barrage"),
                              QStringLiteral("btn_live_barrage_sel"), &LiveDetailsViewController::showWeiboBarrageView);
    m_btnShare = menuButton(QStringLiteral("btnShare"), QStringLiteral("btn_shared"), QString(),
                            &LiveDetailsViewController::shareClick);
}

void LiveDetailsViewController::buildPanelHint()
{
    m_panelHint = new Button(QRectF(0, 0, kHintWidth, kHintHeight));
    m_panelHint->setName(QStringLiteral("remotePanelHint"));
    m_panelHint->titleLabel()->setFont(boldSystemFont(kHintFontSize));
    m_panelHint->setTitle(QString::fromUtf8(kHintGlyph));
    m_panelHint->setTitleColor(Qt::white);
    m_panelHint->setBackgroundColor(kHintBackground);
    m_panelHint->setCornerRadius(kHintWidth / 2);
    QPointer<LiveDetailsViewController> self(this);
    m_panelHint->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
        if (SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr)
            drawer->toggleRight(true);
    });
    view()->addSubview(m_panelHint);
}

void LiveDetailsViewController::buildItemView()
{
    // Which showing the page is about: a past day's programme must not pass for today's.
    m_lblShowing = new Label(QRectF(kShowingSide, 0, view()->bounds().width() - 2 * kShowingSide, kShowingHeight));
    m_lblShowing->setName(QStringLiteral("lblShowing"));
    m_lblShowing->setFont(systemFont(kShowingFontSize));
    m_lblShowing->setTextColor(kShowingText);
    m_lblShowing->setHidden(true);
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
    addGestures();
    observeContainer();
    reloadLivePgmAllViews();
    ShareHelper::instance().setLivePgm(*m_livePgm);
}

void LiveDetailsViewController::addGestures()
{
    QPointer<LiveDetailsViewController> self(this);
    auto* right = new SwipeGestureRecognizer([self](GestureRecognizer*) {
        SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr;
        if (drawer && drawer->isRightOpen())
            drawer->close(true);
    });
    right->setDirection(SwipeGestureRecognizer::Direction::Right);
    view()->addGestureRecognizer(right);
    auto* left = new SwipeGestureRecognizer([self](GestureRecognizer*) {
        if (SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr)
            drawer->toggleRight(true);
    });
    left->setDirection(SwipeGestureRecognizer::Direction::Left);
    view()->addGestureRecognizer(left);
    auto* tap = new TapGestureRecognizer([self](GestureRecognizer*) {
        SideDrawerController* drawer = self ? self->sideDrawerController() : nullptr;
        if (drawer && drawer->isRightOpen())
            drawer->close(true);
    });
    view()->addGestureRecognizer(tap);
}

void LiveDetailsViewController::observeContainer()
{
    QPointer<LiveDetailsViewController> self(this);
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
}

void LiveDetailsViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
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
        const qreal height = m_posterRatio > 0 ? width / m_posterRatio : 0;
        m_posterView->setFrame(QRectF(0, kPlayerTop, width, height));
        below = std::max(below, kPlayerTop + height);
    }
    m_menuView->setFrame(QRectF(0, below, width, kMenuHeight));
    QList<View*> shown;
    for (View* button : m_menuView->subviews()) {
        if (!button->isHidden())
            shown << button;
    }
    Layout::spreadRow(m_menuView, shown, kMenuSide, kMenuSide);
    for (View* button : std::as_const(shown))
        button->setFrame(QRectF(button->frame().x(), (kMenuHeight - kMenuButtonSize) / 2, kMenuButtonSize, kMenuButtonSize));
    qreal itemTop = below + kMenuHeight;
    if (m_lblShowing && !m_lblShowing->isHidden()) {
        m_lblShowing->setFrame(QRectF(kShowingSide, itemTop, std::max<qreal>(0, width - 2 * kShowingSide), kShowingHeight));
        itemTop += kShowingHeight;
    }
    // The container already keeps this page clear of its bottom bar.
    m_itemView->setFrame(QRectF(0, itemTop, width, std::max<qreal>(0, bounds.height() - itemTop)));
    // Against the right edge, in the middle of the information; only where a panel can open.
    SideDrawerController* drawer = sideDrawerController();
    m_panelHint->setHidden(m_fullScreen || !drawer || !drawer->rightViewController() || ShareHelper::instance().isNeedEPG());
    m_panelHint->setFrame(QRectF(width - kHintWidth, itemTop + (m_itemView->frame().height() - kHintHeight) / 2,
                                 kHintWidth, kHintHeight));
    view()->bringSubviewToFront(m_panelHint);
    if (m_rcStatus)
        view()->bringSubviewToFront(m_rcStatus);
    if (m_sendWeibo && m_sendWeibo->isViewLoaded()) {
        m_sendWeibo->view()->setFrame(bounds);
        view()->bringSubviewToFront(m_sendWeibo->view());
    }
}

// --- Refreshing ---

void LiveDetailsViewController::reloadLivePgmAllViews()
{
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
    m_btnAddWeibo->setHidden(true);
    m_itemView->reloadProgramInfosWithInfos(*m_livePgm);
    reloadShareButton();
    layoutPage();
}

QString LiveDetailsViewController::showingText(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now)
{
    const QDateTime start = ReservationRules::broadcastStart(broadcastTime);
    if (!start.isValid())
        return QString();
    QString text = localizedString(kShowingFormat).arg(ProgramInfosView::startText(start).simplified());
    if (now < start)
        return text;
    const bool ended = durationSeconds > 0 ? start.addSecs(qint64(durationSeconds)) <= now
                                           : start.date() < now.toTimeZone(start.timeZone()).date();
    return text + localizedString(ended ? kEndedMark : kStartedMark);
}

QString LiveDetailsViewController::titleFor(const ChannelModel& channel, const LiveProgram& program)
{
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
    if (m_livePgm->pgm_name == localizedString(kFeedbackName)) {
        m_btnFavorite->setHidden(true);
        m_btnOrder->setHidden(true);
        layoutPage();
        return;
    }
    // Without a stored row there is nothing the favourite could change.
    const ChannelPtr row = m_channel.cid == 0 ? nullptr : DBHelper::instance().channelWithCid(m_channel.cid, providerId());
    m_btnFavorite->setHidden(!row);
    m_btnFavorite->setSelected(row && row->status() == kStatusFavourite);
    // A switch that could not say which number to send is not offered.
    m_remoteButton->setHidden(switchNumber() == 0);

    const QString& start = m_livePgm->broadcast_time;
    const QString showing = showingText(start, m_livePgm->curr_duration, Scheduler::instance().currentDateTime());
    m_lblShowing->setText(showing);
    m_lblShowing->setHidden(showing.isEmpty());
    const bool reservable = !start.isEmpty() && ReservationRules::canReserve(start, Scheduler::instance().currentDateTime());
    m_btnOrder->setHidden(!reservable);
    m_btnOrder->setSelected(reservable
                            && DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(m_livePgm->pid), qint64(m_channel.cid), start));
    layoutPage();
}

// --- Player ---

void LiveDetailsViewController::addPlayerView()
{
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
    m_fullScreen = landscape;
    if (m_playLivesView)
        m_playLivesView->playerScreenState(landscape);
    Application::shared().setStatusBarHidden(landscape, StatusBarAnimation::Fade);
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
    if (!m_isHaveLiveVideo) {
        m_posterView->setHidden(false);
        reloadLivePosterView();
    }
    // A programme picked from the schedule gets its own reserve and favourite state.
    reloadLiveMenuView();
    m_itemView->reloadProgramInfosWithInfos(*m_livePgm);
    m_btnAddWeibo->setHidden(true);
    m_btnBarrage->setHidden(true);
    reloadShareButton();
    layoutPage();
}

void LiveDetailsViewController::showLiveWeibosListView()
{
    m_itemView->appearPgmWeibosViewWithPgmInfos(*m_livePgm);
    m_btnAddWeibo->setHidden(false);
    m_btnBarrage->setHidden(false);
    m_menuView->bringSubviewToFront(m_btnAddWeibo);
    reloadShareButton();
    layoutPage();
}

void LiveDetailsViewController::reloadShareButton()
{
    // Each page shares its own part of the record; one without text or link offers no share.
    const bool weibos = m_itemView->displayItemView() == int(DetailItemView::Page::Weibos);
    m_btnShare->setHidden(weibos ? !DetailsSetting::hasWeiboShare(m_livePgm->dicShares)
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
    if (m_btnOrder->isSelected()) {
        if (!setting.cancelOrderLivePrograms(*m_livePgm)) {
            showAlert(localizedString(kCancelFailed));
            return;
        }
        m_btnOrder->setSelected(false);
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
        m_livePgm->channel_name = m_channel.name;
    m_livePgm->channel_icon = m_channel.icon;
    m_livePgm->cid = m_channel.cid;
    m_livePgm->channel_controlId = QString::number(m_channel.controlId);
    if (!setting.orderLivePgmWithLivePgmInfos(*m_livePgm)) {
        showAlert(localizedString(kReserveFailed));
        return;
    }
    m_btnOrder->setSelected(true);
    showAlert(localizedString(kReserved));
}

void LiveDetailsViewController::favoriteChannel()
{
    const ChannelPtr row = m_channel.cid == 0 ? nullptr : DBHelper::instance().channelWithCid(m_channel.cid, providerId());
    if (!row)
        return;
    // The new value replaces the whole status: a hidden channel becomes a plain one again.
    const bool favour = !m_btnFavorite->isSelected();
    row->setStatus(favour ? kStatusFavourite : kStatusPlain);
    m_btnFavorite->setSelected(favour);
    showAlert(localizedString(favour ? kFavoured : kUnfavoured));
    DBHelper::instance().saveContext();
}

QString LiveDetailsViewController::switchingText(const QString& channelName, quint64 controlId)
{
    return localizedString(kSwitchingFormat).arg(channelName).arg(controlId);
}

quint64 LiveDetailsViewController::switchNumber() const
{
    if (m_channel.controlId != 0 || m_channel.cid == 0)
        return m_channel.controlId;
    // Opened from a hot section or a schedule row without the number: the operator's own table
    // has it when the channel is in it.
    const ChannelPtr row = DBHelper::instance().channelWithCid(m_channel.cid, providerId());
    return row && row->controlId() > 0 ? quint64(row->controlId()) : 0;
}

void LiveDetailsViewController::rcAction()
{
    const quint64 number = switchNumber();
    if (number == 0)
        return;
    CorvexSDK::changeChannel(unsigned(number));
    showRCStatusView(switchingText(m_channel.name, number));
}

void LiveDetailsViewController::showRCStatusView(const QString& text)
{
    if (m_rcStatus)
        m_rcStatus->removeFromSuperview();
    auto* label = new Label(QRectF(0, kPlayerTop, view()->bounds().width(), kStatusHeight));
    label->setName(QStringLiteral("rcStatusLabel"));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(kStatusBackground);
    label->setText(text);
    view()->addSubview(label);
    m_rcStatus = label;
    QPointer<Label> shown(label);
    View::animate(
        kStatusFadeSeconds, kStatusShowSeconds,
        [shown] {
            if (shown)
                shown->setAlpha(0);
        },
        [shown](bool) {
            if (!shown)
                return;
            shown->setHidden(true);
            shown->setAlpha(1);
            shown->removeFromSuperview();
            shown->deleteLater();
        });
}

void LiveDetailsViewController::showWeiboBarrageView()
{
    const bool on = !m_btnBarrage->isSelected();
    m_btnBarrage->setSelected(on);
    NotificationCenter::defaultCenter().postNotificationName(QString::fromLatin1(kBarrageNotification), QVariant(),
                                                             QVariantMap{{QString::fromLatin1(kBarrageKey), on}});
}

void LiveDetailsViewController::share()
{
    DetailsSetting setting;
    if (m_itemView->displayItemView() == int(DetailItemView::Page::Weibos))
        setting.sharedWeiboUrlInViewController(this, m_livePgm->dicShares);
    else
        setting.sharedPgmInfosInViewController(this, m_livePgm->dicShares);
}

void LiveDetailsViewController::backClick()
{
    if (m_playLivesView)
        m_playLivesView->stopPlayVideos();
    m_itemView->removePgmWeiboInfos();
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// --- Review and login ---

void LiveDetailsViewController::writeWeibo()
{
    m_nextAction = &LiveDetailsViewController::writeWeibo;
    if (!isUserLoginWithTag(0))
        return;
    m_nextAction = nullptr;
    openComposer();
}

void LiveDetailsViewController::openComposer()
{
    if (m_sendWeibo) {
        m_sendWeibo->view()->removeFromSuperview();
        ViewController::releaseLater(m_sendWeibo);
        m_sendWeibo.clear();
    }
    DetailPageRegistry::ReviewRequest request;
    request.pgmName = m_livePgm->pgm_name.isEmpty() ? m_livePgm->column_name : m_livePgm->pgm_name;
    request.pgmType = 0;
    request.pid = m_livePgm->pid;
    request.lid = m_livePgm->lid;
    request.root = this;
    QPointer<LiveDetailsViewController> self(this);
    request.done = [self] {
        if (!self)
            return;
        self->startPlay();
        self->didFinishedSendWeibo();
    };
    ViewController* composer = DetailPageRegistry::instance().makeReviewComposer(request);
    if (!composer)
        return;
    composer->setParent(this);
    m_sendWeibo = composer;
    composer->view()->setFrame(view()->bounds());
    view()->addSubview(composer->view());
    composer->beginAppearanceTransition(true, false);
    composer->endAppearanceTransition();
    pausePlay();
}

void LiveDetailsViewController::didFinishedSendWeibo()
{
    Analytics::instance().endEvent(QString::fromLatin1(kWeiboEvent));
    Application::shared().setStatusBarHidden(false, StatusBarAnimation::Slide);
    Application::shared().setStatusBarStyle(StatusBarStyle::Default, false);
    setDrawerPanning(false);
    setNeedsStatusBarAppearanceUpdate();
    if (m_sendWeibo) {
        m_sendWeibo->view()->removeFromSuperview();
        ViewController::releaseLater(m_sendWeibo);
        m_sendWeibo.clear();
    }
    m_itemView->refreshWeiboTabDatas();
}

bool LiveDetailsViewController::isUserLoginWithTag(int)
{
    if (SessionManager::sharedSession().isLogin())
        return true;
    QPointer<LiveDetailsViewController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, localizedString(kPrompt), localizedString(kLoginQuestion), localizedString(kCancel), localizedString(kLogin), [self](AlertView*, QObject*, int index) {
            if (self && index == 1)
                self->presentLogin();
        });
    return false;
}

void LiveDetailsViewController::presentLogin()
{
    ViewController* login = NibRegistry::instance().loadFirst<ViewController>(QString::fromLatin1(UserLoginManager::kLoginNib));
    if (!login)
        login = new LoginPlaceholderViewController;
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(this);
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    m_login = navigation;
    QPointer<LiveDetailsViewController> self(this);
    QPointer<ViewController> screen(login);
    presentViewController(navigation, true, [self, screen] {
        // The login screen's back button closes it through this page.
        auto* loginScreen = qobject_cast<LoginViewController*>(screen.data());
        if (!self || !loginScreen || !loginScreen->backButton())
            return;
        loginScreen->backButton()->removeAllTargets(ControlEvent::TouchUpInside);
        loginScreen->backButton()->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
            if (self)
                self->backDetailVc();
        });
    });
}

void LiveDetailsViewController::backDetailVc()
{
    if (m_login && presentedViewController() == m_login)
        dismissViewController(true);
    m_login.clear();
}

void LiveDetailsViewController::loginSuccess()
{
    backDetailVc();
    const Action action = m_nextAction;
    m_nextAction = nullptr;
    if (action)
        (this->*action)();
}
