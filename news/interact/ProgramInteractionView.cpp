/*
 * Hosts the quiz page in a web view and acts as its delegate and login delegate.
 * showInViewController stores the host controller and address. reloadInteractionWebView builds the
 * page address through InteractionRules from the session user, the site root, the section and the
 * app id. configuerRequestScheme parses the command links the page opens and turns them into a
 * login screen or calls on the controller's ProgramInteractionHost, while ordinary links load.
 * After a login, loginSuccess loads the page the login command named, with the new user's id; a
 * login notification reloads the page. The hud is shown before a load and hidden when the load
 * finishes, fails or is stopped.
 */
#include "news/interact/ProgramInteractionView.h"

#include "helpers/AppConfigure.h"
#include "kit/HudView.h"
#include "data/SessionManager.h"
#include "account/LoginViewController.h"
#include "account/ShareHelper.h"
#include "account/UserLoginManager.h"
#include "account/WebViewViewController.h"
#include "engine/screens/CXHudView.h"
#include "news/interact/InteractionRules.h"
#include "news/interact/ProgramInteractionHost.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <QImage>

namespace {

constexpr auto kWaitText = "请稍候";
constexpr auto kSharedDefaultImage = "shared_default";
constexpr auto kUidItem = "&uid=";

// Null when the controller does not implement ProgramInteractionHost; configuerRequestScheme
// checks before each use.
ProgramInteractionHost* hostOf(ViewController* controller)
{
    return dynamic_cast<ProgramInteractionHost*>(controller);
}

} // namespace

ProgramInteractionView::ProgramInteractionView(const QRectF& frame)
    : View(frame)
{
    setName(QString::fromLatin1(kNibName));
    m_webView = new WebView(bounds());
    m_webView->setName(QStringLiteral("pgmInteractionWebView"));
    m_webView->setDelegate(this);
    // The header goes with every page request to the content site and with none to anyone else.
    m_webView->setRequestHeaderRule([](const QUrl& url) {
        if (!isContentSiteHost(url))
            return WebViewBackend::HeaderList();
        // The header value is read from Configuration at each request, so a changed setting
        // applies to the next load.
        const QByteArray client =
            Configuration::instance().string(QString::fromLatin1(Configuration::kWebClientHeader)).toUtf8();
        return WebViewBackend::HeaderList{{QByteArray(kClientHeader), client}};
    });
    addSubview(m_webView);
    QPointer<ProgramInteractionView> self(this);
    // Any login announced through the notification center reloads the page; the guarded pointer
    // ignores it once the view is gone, and the destructor removes the observer.
    m_loginObserver = NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(LoginViewController::kLoginNotification), [self](const Notification&) {
            if (self)
                self->loginDidSuccess();
        });
}

ProgramInteractionView::~ProgramInteractionView()
{
    NotificationCenter::defaultCenter().removeObserver(m_loginObserver);
    if (m_webView) {
        // The delegate is cleared before stopping, so no delegate callback from the stop reaches a
        // view being destroyed.
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    m_viewController.clear();
}

bool ProgramInteractionView::isContentSiteHost(const QUrl& url)
{
    // The header rule, the command filter and the uid rule all use this one host test.
    return WebViewViewController::isMakerHost(url);
}

void ProgramInteractionView::layoutSubviews()
{
    // The page fills this view, as laid out in its nib.
    if (m_webView)
        m_webView->setFrame(bounds());
}

void ProgramInteractionView::showInViewController(ViewController* controller, const QString& interactionUrl)
{
    // The controller is held by a guarded pointer, so commands arriving after it is destroyed find
    // no host, and no login is presented.
    m_viewController = controller;
    m_interactionUrl = interactionUrl;
    reloadInteractionWebView();
}

QString ProgramInteractionView::userId() const
{
    const SessionManager& session = SessionManager::sharedSession();
    return session.isLogin() ? session.user()->authId : QString();
}

void ProgramInteractionView::reloadInteractionWebView()
{
    // A false flag makes this call only re-arm itself and load nothing; loginSuccess clears the
    // flag, so one later reload request is swallowed while loginSuccess loads the login's target
    // itself.
    if (!m_refreshNeeded) {
        m_refreshNeeded = true;
        return;
    }
    CXHudView::sharedHud().showDarkLoadingView(localizedString(QString::fromUtf8(kWaitText)), nullptr);

    QString uid = userId();
    if (uid.isEmpty()) {
        // Nobody's web login may outlive the session: every cookie and cached answer goes.
        uid = QLatin1String("");
        SessionManager::sharedSession().deleteCookie();
    }
    InteractionRules::AddressInputs inputs;
    inputs.interactionUrl = m_interactionUrl;
    inputs.uid = uid;
    inputs.webRoot = InteractionRules::webRoot(Configuration::instance().webSiteBaseUrl());
    inputs.sectionId = m_sectionId;
    inputs.appId = AppConfigure::appid();
    // An empty address means the default page on the content site; otherwise the host is tested,
    // so an address on another site gets Uid::Withheld and is loaded without the uid.
    const bool listed = m_interactionUrl.isEmpty() || isContentSiteHost(QUrl(m_interactionUrl));
    const QString address =
        InteractionRules::pageAddress(inputs, listed ? InteractionRules::Uid::Allowed : InteractionRules::Uid::Withheld);

    // Only the height follows this view's bounds here; position and width stay as laid out.
    m_webView->setFrame(QRectF(m_webView->frame().topLeft(), QSizeF(m_webView->frame().width(), bounds().height())));
    // While a load is still running the new address is dropped with the hud already shown; the
    // running load's finish or failure hides it.
    if (m_webView->isLoading())
        return;
    loadRequest(QUrl(address, QUrl::TolerantMode));
}

void ProgramInteractionView::loadRequest(const QUrl& url)
{
    m_webView->loadRequest(url);
}

void ProgramInteractionView::stopLoading()
{
    m_webView->stopLoading();
    HudView::sharedHud().hideLoadingViewInView(nullptr);
}

void ProgramInteractionView::goBack()
{
    m_webView->stopLoading();
    // Loads the address from the page's last return-address command, not the web view's history.
    loadRequest(QUrl(m_returnUrl, QUrl::TolerantMode));
}

void ProgramInteractionView::loginDidSuccess()
{
    reloadInteractionWebView();
}

void ProgramInteractionView::presentLogin()
{
    if (!m_viewController)
        return;
    ViewController* login = UserLoginManager::makeLoginScreen();
    if (auto* screen = dynamic_cast<LoginController*>(login))
        screen->setLoginDelegate(this);
    auto* navigation = new NavigationController(login);
    navigation->setNavigationBarHidden(true);
    // Guarded pointer: the login delegate methods dismiss only while this presented controller
    // still exists.
    m_login = navigation;
    m_viewController->presentViewController(navigation, true);
}

void ProgramInteractionView::loginSuccess()
{
    // Cleared so the next reloadInteractionWebView call only re-arms instead of reloading over the
    // target loaded below.
    m_refreshNeeded = false;
    if (m_viewController && m_login)
        m_viewController->dismissViewController(true);
    QString target = m_gotoUrl;
    // The new user's id goes only to the content site, like every other page address.
    if (isContentSiteHost(QUrl(target)))
        target += QLatin1String(kUidItem) + userId();
    // Stored back so m_gotoUrl holds the address actually loaded.
    m_gotoUrl = target;
    CXHudView::sharedHud().showDarkLoadingView(localizedString(QString::fromUtf8(kWaitText)), nullptr);
    loadRequest(QUrl(target, QUrl::TolerantMode));
}

void ProgramInteractionView::loginDidCancel()
{
    if (m_viewController && m_login)
        m_viewController->dismissViewController(true);
    // Cancel reloads the current address; logged out, the uid stays empty and the cookies are
    // deleted again.
    reloadInteractionWebView();
}

bool ProgramInteractionView::configuerRequestScheme(const QUrl& url)
{
    // Returns true to let an ordinary navigation load; every command link returns false, so the
    // web view never loads it.
    if (!WebViewBackend::isCommandURL(url))
        return true;
    const InteractionRules::Command command = InteractionRules::parseCommand(url);
    ProgramInteractionHost* host = hostOf(m_viewController);
    switch (command.kind) {
    case InteractionRules::Command::Kind::Login:
        m_gotoUrl = command.gotoUrl;
        presentLogin();
        break;
    case InteractionRules::Command::Kind::Share:
        // The whole command link is kept; sharedInViewController later reads title, content, url
        // and img from it.
        m_sharedRequestUrl = url.toString(QUrl::FullyEncoded);
        if (host)
            host->showSharedBtn(!command.showsShareButton);
        break;
    case InteractionRules::Command::Kind::SetReturnUrl:
        m_returnUrl = command.url;
        if (host)
            host->showBackButton(m_returnUrl.startsWith(QLatin1String("http")));
        break;
    case InteractionRules::Command::Kind::Open:
        m_detailUrl = command.url;
        if (host)
            host->showDetailInteract(m_detailUrl);
        break;
    case InteractionRules::Command::Kind::Other:
        break;
    }
    return false;
}

void ProgramInteractionView::sharedInViewController(ViewController* controller)
{
    using InteractionRules::variable;
    // Plus is kept, so a "+" in the share text stays a "+" rather than a space.
    const QString title = variable(m_sharedRequestUrl, QStringLiteral("title"));
    const QString content = variable(m_sharedRequestUrl, QStringLiteral("content"));
    const QString url = variable(m_sharedRequestUrl, QStringLiteral("url"));
    const QString image = variable(m_sharedRequestUrl, QStringLiteral("img"));
    QPointer<ViewController> from(controller);
    // The controller is captured by guarded pointer, since the image may arrive after it has gone.
    const auto share = [title, content, url, from](const QImage& picture) {
        ShareHelper::instance().sharedWithTitle(title, content, url, picture, from);
    };
    // A missing or empty img variable uses the bundled default picture without a download; a
    // failed download (null image) falls back to it too.
    if (image.isEmpty()) {
        share(imageNamed(QString::fromLatin1(kSharedDefaultImage)));
        return;
    }
    ImageUrlLoader::shared()->loadImage(QUrl(image), this, [share](const QImage& picture) {
        share(picture.isNull() ? imageNamed(QString::fromLatin1(kSharedDefaultImage)) : picture);
    });
}

bool ProgramInteractionView::webViewShouldStartLoad(WebView*, const WebNavigationAction& action)
{
    if (WebViewBackend::isCommandURL(action.url)) {
        // Only the content site's own page may command the app, and only from its main frame.
        const bool trusted = action.mainFrame && !action.newWindow && isContentSiteHost(action.frameOrigin);
        // A command from a subframe, a new window or another origin is refused without running.
        return trusted ? configuerRequestScheme(action.url) : false;
    }
    // Non-command links go through the same function, which lets them load.
    return configuerRequestScheme(action.url);
}

void ProgramInteractionView::webViewDidFinishLoad(WebView*)
{
    HudView::sharedHud().hideLoadingViewInView(nullptr);
}

void ProgramInteractionView::webViewDidFailLoad(WebView*, const WebError& error)
{
    // Cancellations, such as those stopLoading causes, show no warning and leave the hud alone.
    if (error.code == WebError::kCancelled)
        return;
    HudView::showWaring(error.localizedDescription);
    HudView::sharedHud().hideLoadingViewInView(nullptr);
}
