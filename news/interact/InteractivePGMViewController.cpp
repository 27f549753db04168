/*
 * Builds a module page for the tab container with a hand-made bar (home, back, title, shake,
 * share) above a ProgramInteractionView, hiding the navigation bar while it shows. loadView
 * creates the root and the bar, so the buttons exist before viewDidLoad sets the title, adds the
 * page view and lays it out. viewDidAppear then loads the default quiz page at every appearance,
 * and viewDidDisappear stops it. The page drives the bar through the ProgramInteractionHost
 * overrides: share visibility, the back button's selected state and pushes of new quiz screens.
 * That selected state decides whether back steps inside the page or leaves the screen.
 */
#include "news/interact/InteractivePGMViewController.h"

#include "kit/ImageUtils.h"
#include "kit/ScreenMetrics.h"
#include "engine/screens/CXPlaceholderViewController.h"
#include "news/interact/InteractionShowViewController.h"
#include "news/interact/ProgramInteractionView.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TabBarController.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr auto kTitle = "互动竞猜";
constexpr auto kShakeTitle = "摇一摇";
constexpr auto kBackArrowImage = "btn_back_arrow";
constexpr auto kShareImage = "btn_shared";
constexpr auto kShakeImage = "icon_interactive";
// Points on the bar, whatever the screen's scale.
constexpr qreal kShakeIconSide = 26;
constexpr qreal kShareIconSide = 24;
constexpr qreal kTitleFontSize = 18;

QPixmap picture(const char* name)
{
    return ImageView::imageNamed(QString::fromLatin1(name));
}

// The arrow is drawn white for dark bars; this bar is white, so it is shown in black.
QPixmap darkArrow()
{
    // SourceIn keeps the arrow's alpha and replaces its colour: each pixel becomes black at its
    // own opacity, and transparent pixels stay transparent.
    QPixmap arrow = picture(kBackArrowImage);
    QPainter painter(&arrow);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(arrow.rect(), Qt::black);
    return arrow;
}

} // namespace

InteractivePGMViewController::InteractivePGMViewController(QObject* parent)
    : CXModViewController(parent)
{
    setObjectName(QString::fromLatin1(kNibName));
}

void InteractivePGMViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    // The root spans the screen size from AppInfo, so bar positions computed from its width match
    // the screen.
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kNibName));
    root->setBackgroundColor(Qt::white);
    setView(root);
    buildBar(root);
    // Escape and the mouse's back button go back as the page's bar does: a step inside the
    // page while it shows its back arrow, else out of the page as the home button leaves it.
    QPointer<InteractivePGMViewController> self(this);
    BackNavigation::setBackAction(root, [self] {
        // The action may outlive the screen; the guarded pointer turns it into a no-op then.
        if (!self)
            return;
        // m_backBtn's selected state is the same flag showBackButton sets, so the keys and the
        // bar's button choose alike.
        if (self->m_backBtn && self->m_backBtn->isSelected())
            self->backAction();
        else
            self->back();
    });
}

void InteractivePGMViewController::buildBar(View* root)
{
    const qreal width = root->frame().width();
    // Bar slots are square, kNavigationBarHeight wide, below the status bar: home at slot 0, back
    // at slot 1, the title across width minus four slots, shake second from the right and share
    // last. If the width were 320 and a slot 44, the title would be 144 wide from x 88, shake at
    // 232 and share at 276.
    m_homeBtn = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_homeBtn->setName(QStringLiteral("homeBtn"));
    // When homePicture gives a null pixmap, the button falls back to a text title.
    if (const QPixmap home = homePicture(); !home.isNull())
        m_homeBtn->setImage(home);
    else
        m_homeBtn->setTitle(QStringLiteral("Home"));
    m_homeBtn->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    root->addSubview(m_homeBtn);

    m_backBtn = new Button(QRectF(ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_backBtn->setName(QStringLiteral("backBtn"));
    // Shown only while the page has set a return address (selected).
    m_backBtn->setImage(darkArrow(), ControlState::Selected);
    // A tap in either state goes to backAction, which chooses by the selected state.
    m_backBtn->addTarget(ControlEvent::TouchUpInside, [this](Control*) { backAction(); });
    root->addSubview(m_backBtn);

    m_titleLabel = new Label(QRectF(2 * ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kStatusBarHeight, width - 4 * ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(boldSystemFont(kTitleFontSize));
    m_titleLabel->setTextAlignment(Qt::AlignHCenter);
    root->addSubview(m_titleLabel);

    m_shakeBtn = new Button(QRectF(width - 2 * ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_shakeBtn->setName(QStringLiteral("shakeBtn"));
    m_shakeBtn->setImage(pictureFittedTo(picture(kShakeImage), kShakeIconSide));
    m_shakeBtn->addTarget(ControlEvent::TouchUpInside, [this](Control*) { showShake(); });
    root->addSubview(m_shakeBtn);

    m_sharedBtn = new Button(QRectF(width - ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kStatusBarHeight, ScreenMetrics::kNavigationBarHeight, ScreenMetrics::kNavigationBarHeight));
    m_sharedBtn->setName(QStringLiteral("sharedBtn"));
    m_sharedBtn->setImage(pictureFittedTo(picture(kShareImage), kShareIconSide));
    m_sharedBtn->addTarget(ControlEvent::TouchUpInside, [this](Control*) { sharedAction(); });
    // Hidden until the page announces something to share.
    m_sharedBtn->setHidden(true);
    root->addSubview(m_sharedBtn);
}

void InteractivePGMViewController::viewDidLoad()
{
    CXModViewController::viewDidLoad();
    needLineView();
    // The analytics event fires once per load of the view, not per appearance.
    Analytics::instance().event(QString::fromLatin1(kAnalyticsEvent));
    setTitle(localizedString(QString::fromUtf8(kTitle)));
    // The bar's own label shows the localized title that was just set.
    m_titleLabel->setText(title());
    // A nib-built page view is preferred; a null cast result falls back to a view built in code.
    m_interactionView = qobject_cast<ProgramInteractionView*>(
        SceneRegistry::instance().viewFromNib(QString::fromLatin1(ProgramInteractionView::kNibName)));
    if (!m_interactionView)
        m_interactionView = new ProgramInteractionView();
    if (tabBarController())
        m_backBtn->setImage(darkArrow(), unsigned(ControlState::Highlighted) | unsigned(ControlState::Selected));
    view()->addSubview(m_interactionView);
    // Lays out at once so the page view has its frame before the first appearance.
    viewDidLayoutSubviews();
}

void InteractivePGMViewController::viewDidLayoutSubviews()
{
    if (!m_interactionView)
        return;
    // Under the bar, to the sides and the bottom; above the tab bar when in a tab container.
    const QRectF area = view()->bounds();
    // With a bounds height of 568 in a tab container the page is 568 − kPageTop − 48 high; outside
    // one only kPageTop is taken off, and the height is clamped at zero.
    const qreal bottomInset = tabBarController() ? kTabBarInset : 0;
    m_interactionView->setFrame(QRectF(0, kPageTop, area.width(), std::max<qreal>(0, area.height() - kPageTop - bottomInset)));
}

void InteractivePGMViewController::viewWillAppear(bool animated)
{
    CXModViewController::viewWillAppear(animated);
    // The page's own bar is the only one: the navigation bar would stand above it with the title
    // a second time.
    m_barHider.hide(this, false);
}

void InteractivePGMViewController::viewWillDisappear(bool animated)
{
    CXModViewController::viewWillDisappear(animated);
    // Undoes what hide() changed, without animation, as it was hidden.
    m_barHider.restore(this, false);
}

void InteractivePGMViewController::viewDidAppear(bool animated)
{
    CXModViewController::viewDidAppear(animated);
    // Lays out again so the page view's frame matches the current bounds before the load starts.
    viewDidLayoutSubviews();
    // The default quiz page (no section: l_id 0), afresh at every appearance.
    m_interactionView->showInViewController(this, QString());
}

void InteractivePGMViewController::viewDidDisappear(bool animated)
{
    CXModViewController::viewDidDisappear(animated);
    // Only the load stops; the page view stays, and the next viewDidAppear reloads it.
    if (m_interactionView)
        m_interactionView->stopLoading();
}

void InteractivePGMViewController::showSharedBtn(bool hidden)
{
    m_sharedBtn->setHidden(hidden);
}

void InteractivePGMViewController::showBackButton(bool shown)
{
    // The selected state doubles as the page's flag for a set return address: backAction and the
    // Escape handler both read it.
    m_backBtn->setSelected(shown);
}

void InteractivePGMViewController::showDetailInteract(const QString& url)
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new InteractionShowViewController(url), true);
}

void InteractivePGMViewController::backAction()
{
    // Selected means the page announced an http return address; the page view loads that address
    // instead of the screen leaving.
    if (m_backBtn->isSelected()) {
        m_interactionView->goBack();
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void InteractivePGMViewController::back()
{
    // A tab container inside a stack is popped as a whole, leaving the remote; without one, this
    // screen's own stack pops it, and with neither the tap does nothing.
    TabBarController* tabs = tabBarController();
    if (NavigationController* outer = tabs ? tabs->navigationController() : nullptr) {
        outer->popViewController(true);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void InteractivePGMViewController::sharedAction()
{
    // Shares the title, text, link and image from the page's last share command.
    m_interactionView->sharedInViewController(this);
}

void InteractivePGMViewController::showShake()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The shake screen comes from its nib; when none is registered, a placeholder titled with the
    // localized shake title is pushed instead.
    ViewController* shake = SceneRegistry::instance().controllerFromNib(QString::fromLatin1(kShakeNib));
    if (!shake)
        shake = new CXPlaceholderViewController(localizedString(QString::fromUtf8(kShakeTitle)));
    navigation->pushViewController(shake, true);
}
