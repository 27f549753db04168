/*
 * Drives one full quiz screen: on load it builds its top bar, a hidden share button and a
 * ProgramInteractionView, and at each appearance it checks the session before handing the page
 * address to that view. Logged out, it raises a two-button alert whose login answer presents a
 * login screen inside its own navigation controller, with this screen as login delegate.
 * Dismissing that login screen lets viewDidAppear run again. The page reaches back through the
 * ProgramInteractionHost overrides to toggle the share button and push further quiz screens.
 * viewWillDisappear drops the page view, so setupInteractionView must run again before the next
 * load.
 */
#include "news/interact/InteractionShowViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/ImageUtils.h"
#include "kit/ScreenMetrics.h"
#include "data/SessionManager.h"
#include "account/LoginViewController.h"
#include "account/UserLoginManager.h"
#include "news/interact/ProgramInteractionView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

namespace {

constexpr auto kTitle = "互动竞猜";
constexpr auto kQuestionTitle = "提示";
constexpr auto kCancel = "取消";
constexpr auto kLogin = "登陆";
constexpr auto kShareImage = "btn_shared";
constexpr qreal kShareSide = 44;
// Points on the bar, whatever the screen's scale.
constexpr qreal kShareIconSide = 24;
// The alert's buttons are cancel then login, so index 1 is the login answer; every other index
// goes back.
constexpr int kLoginButtonIndex = 1;

} // namespace

InteractionShowViewController::InteractionShowViewController(const QString& interactUrl, QObject* parent)
    : BaseViewController(parent)
    , m_interactUrl(interactUrl)
{
    setObjectName(QString::fromLatin1(kNibName));
}

void InteractionShowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    needTopView();
    needLineView();
    // The base back button's existing targets are dropped so a tap runs back(), which honours
    // m_backBlock, instead of the base class's own action.
    if (Button* backButton = baseBackButton()) {
        backButton->removeAllTargets(ControlEvent::TouchUpInside);
        backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    }
    setupInteractionView();
    // The title it was given (the shake screen's "摇一摇"), else the quiz's own.
    const QString given = title();
    // setTitle replaces the title with the localized quiz title, so the given title is read first;
    // the label then shows the given title when there was one.
    setTitle(localizedString(kTitle));
    if (Label* label = baseTitleLabel())
        label->setText(given.isEmpty() ? title() : given);

    const qreal width = view()->frame().width();
    // Square button at the right end of the bar, level with the base title at kTitleTop, with its
    // icon scaled to kShareIconSide inside the kShareSide frame; it stays hidden until the page
    // calls showSharedBtn(false).
    m_btnShared = new Button(QRectF(width - kShareSide, BaseViewController::kTitleTop, kShareSide, kShareSide));
    m_btnShared->setName(QStringLiteral("btnShared"));
    m_btnShared->setImage(pictureFittedTo(ImageView::imageNamed(QString::fromLatin1(kShareImage)), kShareIconSide));
    m_btnShared->addTarget(ControlEvent::TouchUpInside, [this](Control*) { sharedAction(); });
    m_btnShared->setHidden(true);
    view()->addSubview(m_btnShared);
}

void InteractionShowViewController::setupInteractionView()
{
    // A view from the registered nib is preferred; when the registry gives none or another type,
    // qobject_cast yields null and a plain view is built in code.
    m_interactionView = qobject_cast<ProgramInteractionView*>(
        SceneRegistry::instance().viewFromNib(QString::fromLatin1(ProgramInteractionView::kNibName)));
    if (!m_interactionView)
        m_interactionView = new ProgramInteractionView();
    // The section id is passed before any load, since the default page address sends it as l_id; a
    // later setSectionId reaches only a view built after it.
    m_interactionView->setSectionId(m_sectionId);
    view()->addSubview(m_interactionView);
    // Called directly so the new view gets its frame at once instead of waiting for the next
    // layout pass.
    viewDidLayoutSubviews();
}

void InteractionShowViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    if (!m_interactionView)
        return;
    const QRectF area = view()->bounds();
    // Fills the screen below the top bar: height is the bounds height minus kTopViewHeight,
    // clamped at zero when the bounds are shorter than the bar.
    m_interactionView->setFrame(QRectF(0, ScreenMetrics::kTopViewHeight, area.width(), std::max<qreal>(0, area.height() - ScreenMetrics::kTopViewHeight)));
}

void InteractionShowViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    Application::shared().setStatusBarHidden(false);
    // Logged out, the alert is shown and nothing loads now; the page loads at a later appearance
    // that finds a session.
    if (!isUserLoginWithTag(0))
        return;
    // The view is rebuilt here because viewWillDisappear dropped it at the last departure.
    if (!m_interactionView)
        setupInteractionView();
    // An empty m_interactUrl makes the view load the default quiz page for m_sectionId.
    m_interactionView->showInViewController(this, m_interactUrl);
}

void InteractionShowViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Hides the navigation bar so the screen's own top bar is the only one; viewWillDisappear
    // restores it with the same animation flag.
    m_barHider.hide(this, animated);
}

void InteractionShowViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_barHider.restore(this, animated);
    // Built again at the next appearance, which then loads the page afresh.
    if (m_interactionView) {
        // Loading stops and the hud is hidden before the view leaves; deleteLater defers the
        // delete past any callback still running.
        m_interactionView->stopLoading();
        m_interactionView->removeFromSuperview();
        m_interactionView->deleteLater();
        m_interactionView.clear();
    }
}

bool InteractionShowViewController::isUserLoginWithTag(int)
{
    if (SessionManager::sharedSession().isLogin())
        return true;
    // The alert's callback may fire after this screen is gone; the guarded pointer turns it into a
    // no-op then.
    QPointer<InteractionShowViewController> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        this, localizedString(kQuestionTitle), localizedString(kLoginQuestion), localizedString(kCancel), localizedString(kLogin),
        [self](AlertView*, QObject*, int buttonIndex) {
            if (!self)
                return;
            if (buttonIndex == kLoginButtonIndex)
                self->presentLogin();
            else
                self->back();
        });
    // The result comes only from the session; the alert's outcome arrives later through the
    // callback.
    return false;
}

void InteractionShowViewController::presentLogin()
{
    ViewController* login = UserLoginManager::makeLoginScreen();
    // dynamic_cast because the login screen's type comes from the manager; when it is no
    // LoginController, no delegate callbacks reach this screen.
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(this);
    // The login screen's own back would leave the app's road; here it only closes the screen.
    if (auto* own = qobject_cast<LoginViewController*>(login)) {
        // Touching view() forces the login screen to load its view, so its back button exists
        // before it is rewired.
        static_cast<void>(own->view());
        if (Button* backButton = own->backButton()) {
            backButton->removeAllTargets(ControlEvent::TouchUpInside);
            QPointer<InteractionShowViewController> self(this);
            backButton->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
                if (self)
                    self->backDetailVc();
            });
        }
    }
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    // Kept as a guarded pointer: backDetailVc dismisses only while the presented navigation
    // controller still exists.
    m_login = navigation;
    presentViewController(navigation, true);
}

void InteractionShowViewController::backDetailVc()
{
    // With m_login gone (never presented or already destroyed) this does nothing.
    if (m_login)
        dismissViewController(true);
}

void InteractionShowViewController::loginSuccess()
{
    // The screen comes back on screen and loads the page with the new user.
    backDetailVc();
}

void InteractionShowViewController::loginDidCancel()
{
    // A cancel only closes the login screen; at the next appearance the session check runs again,
    // so a user still logged out is asked again.
    backDetailVc();
}

void InteractionShowViewController::showSharedBtn(bool hidden)
{
    // hidden follows ProgramInteractionHost: true hides, false shows; ignored once the button is
    // gone.
    if (m_btnShared)
        m_btnShared->setHidden(hidden);
}

void InteractionShowViewController::showDetailInteract(const QString& url)
{
    // Each detail address gets its own quiz screen on the same stack; without a navigation
    // controller the request is dropped.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new InteractionShowViewController(url), true);
}

void InteractionShowViewController::sharedAction()
{
    if (m_interactionView)
        m_interactionView->sharedInViewController(this);
}

void InteractionShowViewController::back()
{
    // A copy of m_backBlock is run, so reassigning m_backBlock from inside the block leaves the
    // running callable intact.
    if (m_backBlock) {
        const std::function<void()> block = m_backBlock;
        block();
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
