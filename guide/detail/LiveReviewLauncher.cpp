/*
 * Opens the review composer for the live page and sends logged-out users through a login alert and
 * a login screen first. write records the intent in m_writeAfterLogin and either opens the
 * composer at once or leaves the flag set. The alert's login button presents the login screen with
 * this object as its delegate. loginSuccess dismisses that screen and replays write once, while a
 * cancel only dismisses. openComposer builds its request from whatever programme the ProgramSource
 * returns at that moment, replaces any open composer, lays it over the page's view and calls the
 * opened hook.
 */
#include "guide/detail/LiveReviewLauncher.h"

#include "kit/AlertViewCompatibility.h"
#include "data/SessionManager.h"
#include "account/LoginViewController.h"
#include "account/UserLoginManager.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/models/LiveProgram.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

constexpr auto kReviewPrompt = "提示";
constexpr auto kReviewLoginQuestion = "您还没用登陆，是否登陆？";
constexpr auto kReviewCancel = "取消";
constexpr auto kReviewLogin = "登陆";

} // namespace

LiveReviewLauncher::LiveReviewLauncher(ViewController* page, ProgramSource program, Hooks hooks)
    : QObject(page)
    , m_page(page)
    , m_program(std::move(program))
    , m_hooks(std::move(hooks))
{
}

void LiveReviewLauncher::write()
{
    // Set before the login check so that a later loginSuccess can resume the write; cleared again
    // when the user is already logged in.
    m_writeAfterLogin = true;
    if (!isUserLogin())
        return;
    m_writeAfterLogin = false;
    openComposer();
}

void LiveReviewLauncher::openComposer()
{
    // Any composer already open is removed first, so at most one is held.
    closeComposer();
    const std::shared_ptr<LiveProgram> program = m_program();
    DetailPageRegistry::ReviewRequest request;
    // Falls back to the column name when the programme has no name of its own.
    request.pgmName = program->pgm_name.isEmpty() ? program->column_name : program->pgm_name;
    request.pgmType = 0;
    request.pid = program->pid;
    request.lid = program->lid;
    request.root = m_page;
    QPointer<LiveReviewLauncher> self(this);
    // The weak pointer makes a completion that arrives after the launcher is gone do nothing.
    request.done = [self] {
        if (self && self->m_hooks.done)
            self->m_hooks.done();
    };
    ViewController* composer = DetailPageRegistry::instance().makeReviewComposer(request);
    // With no composer from the registry nothing opens and the opened hook is not called.
    if (!composer)
        return;
    composer->setParent(m_page);
    m_composer = composer;
    composer->view()->setFrame(m_page->view()->bounds());
    m_page->view()->addSubview(composer->view());
    // The composer's view is added as a subview rather than presented, so its appearance callbacks
    // are driven by hand.
    composer->beginAppearanceTransition(true, false);
    composer->endAppearanceTransition();
    if (m_hooks.opened)
        m_hooks.opened();
}

void LiveReviewLauncher::closeComposer()
{
    if (!m_composer)
        return;
    m_composer->view()->removeFromSuperview();
    // Handed to releaseLater instead of being deleted here; the pointer is cleared so composer()
    // returns null.
    ViewController::releaseLater(m_composer);
    m_composer.clear();
}

bool LiveReviewLauncher::isUserLogin()
{
    if (SessionManager::sharedSession().isLogin())
        return true;
    QPointer<LiveReviewLauncher> self(this);
    AlertViewCompatibility::instance().showSimpleAlertInViewController(
        m_page, localizedString(kReviewPrompt), localizedString(kReviewLoginQuestion), localizedString(kReviewCancel),
        localizedString(kReviewLogin), [self](AlertView*, QObject*, int index) {
            // Index 1 is the second button, the one titled with the login text.
            if (self && index == 1)
                self->presentLogin();
        });
    return false;
}

void LiveReviewLauncher::presentLogin()
{
    ViewController* login = UserLoginManager::makeLoginScreen();
    // The launcher becomes the delegate only when the screen is a LoginController.
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(this);
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    m_login = navigation;
    QPointer<LiveReviewLauncher> self(this);
    QPointer<ViewController> screen(login);
    m_page->presentViewController(navigation, true, [self, screen] {
        // The login screen's back button closes it through the page.
        auto* loginScreen = qobject_cast<LoginViewController*>(screen.data());
        if (!self || !loginScreen || !loginScreen->backButton())
            return;
        // Runs after presentation so the screen's own back targets are replaced and back goes
        // through backToPage.
        loginScreen->backButton()->removeAllTargets(ControlEvent::TouchUpInside);
        loginScreen->backButton()->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
            if (self)
                self->backToPage();
        });
    });
}

void LiveReviewLauncher::backToPage()
{
    // Dismisses only while the page is still presenting this login navigation, so another
    // presented controller is left alone.
    if (m_login && m_page->presentedViewController() == m_login)
        m_page->dismissViewController(true);
    m_login.clear();
}

void LiveReviewLauncher::loginSuccess()
{
    backToPage();
    // The flag is read and cleared before write, which sets it again for itself.
    const bool write = m_writeAfterLogin;
    m_writeAfterLogin = false;
    if (write)
        this->write();
}
