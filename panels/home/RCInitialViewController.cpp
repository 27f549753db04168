/*
 * Shows the empty-state remote screen: loadView builds the widgets at their nib sizes, viewDidLoad
 * subscribes to the accessory notifications and runs setupViews, and viewDidLayoutSubviews places
 * every widget by the width factor k. setupViews fixes the font sizes, the dot's radius and which
 * action the enter button runs. Each exit action first restores the status bar that viewWillAppear
 * hid. The two notifications only recolour the dot.
 */
#include "panels/home/RCInitialViewController.h"

#include "kit/ButtonUtil.h"
#include "kit/ScreenMetrics.h"
#include "panels/home/RCConnectionGuide.h"
#include "panels/home/ZappomaticusHelper.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/core/UserDefaults.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Notification names this screen observes; the destructor removes the same two it adds in
// viewDidLoad.
constexpr auto kDidConnect = "NotificationDeviceDidConnect";
constexpr auto kDidDisconnect = "NotificationConnectDeviceDidDisConnect";
constexpr auto kBackImage = "icon_back_white";
constexpr auto kCreateImage = "icon_rc_create";
constexpr auto kTitle = "欢迎使用岚拓遥控";
constexpr auto kContent = "您还没有遥控器。\n插上“岚拓控键”，创建一个遥控器，\n手机就能遥控家里的电视、空调和机顶盒。";
constexpr auto kCreateTitle = "创建遥控器";
// The dot is green when connected and half-white otherwise; it starts half-white until a
// notification arrives.
const QColor kDotOn(76, 217, 100);
const QColor kDotOff(255, 255, 255, 128); // white at 50 %
const QColor kEnterBorder(255, 255, 255, 84);
const QColor kContentColor(255, 255, 255, 204);

// The layout as drawn for a 320 x 568 screen; the screen scales it by W / 320.
constexpr qreal kTitleFont = 16;
constexpr qreal kButtonFont = 16;
constexpr qreal kContentFont = 13;
// The back button keeps the bar's size and the status bar's offset on every screen; only the sizes
// below are multiplied by k.
constexpr qreal kBackSide = ScreenMetrics::kNavigationBarHeight;
constexpr qreal kBackTop = ScreenMetrics::kStatusBarHeight;
constexpr qreal kTitleTop = 110;
constexpr qreal kTitleHeight = 24;
constexpr qreal kDotSide = 10;
constexpr qreal kDotGap = 8;
constexpr qreal kContentTop = 146;
constexpr qreal kContentHeight = 60;
constexpr qreal kCreateSide = 130;
constexpr qreal kCreateTop = 240;
constexpr qreal kEnterWidth = 200;
constexpr qreal kEnterHeight = 40;
constexpr qreal kEnterBottom = 40;

// Scales a label's font to the screen; answers the exact size (the font takes the nearest whole
// size, as fonts here are sized in pixels).
qreal scaleFont(Label* label, qreal w)
{
    QFont font = label->font();
    // Each call scales from the label's current pixel size, so a second setupViews would scale an
    // already scaled font again.
    const qreal size = RCInitialViewController::scaledToScreen(font.pixelSize(), w);
    // Rounds to a whole pixel size and never below 1: a size scaled to 19.5 is drawn at 20, while
    // 19.5 is returned and kept in m_fontSizes.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    label->setFont(font);
    return size;
}

qreal screenWidth()
{
    return AppInfo::instance().screenSize().width();
}

} // namespace

RCInitialViewController::RCInitialViewController(QObject* parent)
    : ViewController(parent)
{
    // The back button stays hidden unless a caller sets hideBackButton to false before the view
    // loads, when setupViews reads it.
    m_hideBackButton = true;
}

RCInitialViewController::~RCInitialViewController()
{
    // The observers' handlers capture this, so both are removed before the object goes.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, QString::fromLatin1(kDidConnect));
    center.removeObserver(this, QString::fromLatin1(kDidDisconnect));
}

unsigned RCInitialViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

// ---- Building: what the nib "RCInitialViewController" holds, at its own sizes

void RCInitialViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    buildNib();
}

void RCInitialViewController::buildNib()
{
    // Widgets get no frames here; viewDidLayoutSubviews sets them all.
    m_backgroundView = ScreenMetrics::addBackdrop(view());

    m_backButton = new Button();
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setImage(QPixmap::fromImage(imageNamed(QString::fromLatin1(kBackImage))));
    m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    view()->addSubview(m_backButton);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(localizedString(kTitle));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setFont(boldSystemFont(kTitleFont));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_titleLabel);

    m_statusIconView = new View(QRectF(0, 0, kDotSide, kDotSide));
    m_statusIconView->setName(QStringLiteral("statusIconView"));
    m_statusIconView->setBackgroundColor(kDotOff);
    view()->addSubview(m_statusIconView);

    m_contentLabel = new Label();
    m_contentLabel->setName(QStringLiteral("contentLabel"));
    m_contentLabel->setText(localizedString(kContent));
    m_contentLabel->setTextColor(kContentColor);
    m_contentLabel->setFont(systemFont(kContentFont));
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setTextAlignment(Qt::AlignCenter);
    view()->addSubview(m_contentLabel);

    m_createRCButton = new Button();
    m_createRCButton->setName(QStringLiteral("createRCButton"));
    m_createRCButton->setImage(QPixmap::fromImage(imageNamed(QString::fromLatin1(kCreateImage))));
    m_createRCButton->setTitle(localizedString(kCreateTitle));
    m_createRCButton->setTitleColor(Qt::white);
    m_createRCButton->titleLabel()->setFont(systemFont(kButtonFont));
    m_createRCButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { createRC(); });
    view()->addSubview(m_createRCButton);

    // The enter button gets its title and action only in setupViews, from the user defaults.
    m_enterButton = new Button();
    m_enterButton->setName(QStringLiteral("enterButton"));
    m_enterButton->setTitleColor(Qt::white);
    m_enterButton->titleLabel()->setFont(systemFont(kButtonFont));
    m_enterButton->setBorderColor(kEnterBorder);
    m_enterButton->setBorderWidth(1);
    // A pill at the nib height; viewDidLayoutSubviews redoes the radius for the scaled height.
    m_enterButton->setCornerRadius(kEnterHeight / 2);
    view()->addSubview(m_enterButton);
}

void RCInitialViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Subscribing before setupViews means a connection reported from now on recolours the dot,
    // which exists since loadView.
    center.addObserver(this, QString::fromLatin1(kDidConnect), [this](const Notification&) { deviceDidConnect(); });
    center.addObserver(this, QString::fromLatin1(kDidDisconnect), [this](const Notification&) { deviceDidDisConnect(); });
    setupViews();
}

void RCInitialViewController::setupViews()
{
    const qreal w = screenWidth();
    m_enterButton->setHidden(m_hideEnterButton);
    m_backButton->setHidden(m_hideBackButton);
    // The frame is still 10 x 10 here, so the radius is half of the scaled side 10 x k that layout
    // gives the dot, which makes it round.
    m_statusIconView->setCornerRadius(m_statusIconView->frame().height() * ScreenMetrics::scale(w, ScreenMetrics::kNarrowDesignWidth) * 0.5);
    m_fontSizes.title = scaleFont(m_titleLabel, w);
    m_fontSizes.create = scaleFont(m_createRCButton->titleLabel(), w);
    m_fontSizes.enter = scaleFont(m_enterButton->titleLabel(), w);
    m_createRCButton->setClipsToBounds(true);
    const QString enter = UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kEnterKey));
    // Clearing first keeps the button at exactly one action if setupViews runs again.
    m_enterButton->removeAllTargets(ControlEvent::TouchUpInside);
    // The value kRootValue gives the back-home title and enterRootView; any other value gives the
    // guide title and enterTVNavView.
    if (enter == QLatin1String(kRootValue)) {
        m_enterButton->setTitle(localizedString(kBackHomeTitle));
        m_enterButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { enterRootView(); });
    } else {
        m_enterButton->setTitle(localizedString(kGuideTitle));
        m_enterButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { enterTVNavView(); });
    }
}

void RCInitialViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(true);
}

void RCInitialViewController::viewDidLayoutSubviews()
{
    // Laid out once while the view is being made, before the areas exist.
    if (!m_enterButton)
        return;
    const QRectF area = view()->bounds();
    // k is the layout's width factor; with k = 1.5 the 130-point create button becomes 195 points
    // square at 360 from the top.
    const qreal k = ScreenMetrics::scale(area.width(), ScreenMetrics::kNarrowDesignWidth);
    m_backButton->setFrame(QRectF(0, kBackTop, kBackSide, kBackSide));
    // The title spans the width between the two back-button-sized margins.
    const qreal titleWidth = area.width() - 2 * kBackSide;
    m_titleLabel->setFrame(QRectF(kBackSide, kTitleTop * k, titleWidth, kTitleHeight * k));
    const qreal textWidth = m_titleLabel->textSize(titleWidth).width();
    const qreal dot = kDotSide * k;
    // The dot sits kDotGap after the right end of the centred text and centred on the title row:
    // at W = 320, k = 1 and text 120 wide, x = (320 + 120) / 2 + 8 = 228, y = 110 + (24 - 10) / 2
    // = 117.
    m_statusIconView->setFrame(QRectF((area.width() + textWidth) / 2 + kDotGap, kTitleTop * k + (kTitleHeight * k - dot) / 2, dot, dot));
    // The text is inset 16 points on each side, unscaled.
    m_contentLabel->setFrame(QRectF(kDotGap * 2, kContentTop * k, area.width() - kDotGap * 4, kContentHeight * k));
    const qreal side = kCreateSide * k;
    m_createRCButton->setFrame(QRectF((area.width() - side) / 2, kCreateTop * k, side, side));
    // The enter button is centred and its bottom edge stands (40 + 40) x k above the view's bottom
    // edge, 80 points at k = 1.
    m_enterButton->setFrame(QRectF((area.width() - kEnterWidth * k) / 2, area.height() - (kEnterBottom + kEnterHeight) * k,
                                   kEnterWidth * k, kEnterHeight * k));
    m_enterButton->setCornerRadius(kEnterHeight * k / 2);
    // Spacing the create button's picture and title comes after its frame is set for this pass.
    updateButtonTitleAndImage(m_createRCButton);
    ViewController::viewDidLayoutSubviews();
}

void RCInitialViewController::updateButtonTitleAndImage(Button* button)
{
    if (button)
        updateButtonTitleAndImageSpace(button, kImageTitleGap);
}

// ---- Actions

void RCInitialViewController::leaveFullScreen()
{
    Application& application = Application::shared();
    // Undoes viewWillAppear's hidden status bar, fading it back with the default style.
    application.setStatusBarHidden(false, StatusBarAnimation::Fade);
    application.setStatusBarStyle(StatusBarStyle::Default);
}

void RCInitialViewController::back()
{
    leaveFullScreen();
    // Outside a navigation stack only the status bar changes.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void RCInitialViewController::createRC()
{
    // The create button is laid out but wired to nothing yet.
}

void RCInitialViewController::enterRootView()
{
    leaveFullScreen();
}

void RCInitialViewController::enterTVNavView()
{
    leaveFullScreen();
}

void RCInitialViewController::showRCConnectionSetting()
{
    // The guide may call back after this screen is gone; the weak pointer turns that call into
    // nothing.
    QPointer<RCInitialViewController> self(this);
    RCConnectionGuide::push(navigationController(), [self] {
        if (self)
            self->enterRemoteControl();
    });
}

void RCInitialViewController::enterRemoteControl()
{
    NavigationController* navigation = navigationController();
    ViewController* first = ZappomaticusHelper::sharedHelper().remoteHomeController();
    // With a remote stored there is no first screen: the stack stays as it is.
    if (!navigation || !first)
        return;
    // Replaces the whole stack with the remote home controller, so back cannot return to this
    // screen.
    navigation->setViewControllers({first}, true);
}

void RCInitialViewController::deviceDidConnect()
{
    // Before loadView, or once the dot is destroyed, the notification changes nothing.
    if (m_statusIconView)
        m_statusIconView->setBackgroundColor(kDotOn);
}

void RCInitialViewController::deviceDidDisConnect()
{
    if (m_statusIconView)
        m_statusIconView->setBackgroundColor(kDotOff);
}
