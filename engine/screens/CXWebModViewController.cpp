/*
 * Runs a web module page. The content kind chosen at creation decides what loadContent loads:
 * first in viewDidLoad, then again on a later viewDidAppear while the unfinished flag is set. The
 * WebView delegate calls drive the shared loading overlay, the title and that flag. The appear and
 * disappear calls switch the bars to the page's fixed look and back to the states viewDidLoad
 * recorded. loadView has to run before viewDidLoad, which uses the web view it creates.
 */
#include "engine/screens/CXWebModViewController.h"

#include "engine/screens/CXHudView.h"
#include "engine/screens/CXImageUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

#include <QPixmap>

namespace {

constexpr auto kHomeImage = "icon_homepage";
constexpr auto kHttpPrefix = "http";
constexpr auto kDefaultScheme = "http://";
constexpr auto kTitleScript = "document.title";
// The page's own view is as wide as the screen: nothing may scroll sideways.
constexpr auto kNoSidewaysScrollScript =
    "document.documentElement.style.overflowX = 'hidden'; document.body && (document.body.style.overflowX = 'hidden'); true";

} // namespace

// Private: pages come only from the two static makers, and each leaves the other string empty.
CXWebModViewController::CXWebModViewController(Content content, QString urlString, QString htmlString)
    : m_urlString(std::move(urlString))
    , m_htmlString(std::move(htmlString))
    , m_content(content)
{
}

CXWebModViewController* CXWebModViewController::initWithUrlString(const QString& urlString)
{
    return new CXWebModViewController(Content::Link, urlString, QString());
}

CXWebModViewController* CXWebModViewController::initWithHTMLString(const QString& htmlString)
{
    return new CXWebModViewController(Content::Html, QString(), htmlString);
}

void CXWebModViewController::setHtmlString(const QString& htmlString)
{
    // Does not reload; the text shows at the next loadContent.
    m_htmlString = htmlString;
    m_content = Content::Html;
}

void CXWebModViewController::loadView()
{
    CXModViewController::loadView();
    // Sized to the base view now and again in viewDidLayoutSubviews, so it follows later size
    // changes.
    m_webView = new WebView(view()->bounds());
    m_webView->setName(QStringLiteral("webView"));
    m_webView->setDelegate(this);
    view()->addSubview(m_webView);
}

void CXWebModViewController::viewDidLayoutSubviews()
{
    if (m_webView)
        m_webView->setFrame(view()->bounds());
}

void CXWebModViewController::reloadRequest()
{
    if (!m_urlString.startsWith(QLatin1String(kHttpPrefix)))
        m_urlString = QLatin1String(kDefaultScheme) + m_urlString;
    m_webView->loadRequest(QUrl(m_urlString));
}

void CXWebModViewController::loadContent()
{
    if (m_content == Content::Html)
        m_webView->loadHTMLString(m_htmlString, QUrl());
    else
        reloadRequest();
}

void CXWebModViewController::viewDidLoad()
{
    CXModViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::transparent);
    m_webView->setMultipleTouchEnabled(false);
    loadContent();
    // Recorded once, at load; viewWillDisappear restores these each time the page leaves.
    m_statusBarHidden = Application::shared().isStatusBarHidden();
    m_navigationBarHidden = navigationController() && navigationController()->isNavigationBarHidden();

    QImage homeImage = cx_imageNamed(QString::fromLatin1(kHomeImage));
    // Without a stack the tint falls back to black. The picture and the item get the same tint.
    const QColor tint = navigationController() ? navigationController()->navigationBar()->tintColor() : QColor(Qt::black);
    if (!homeImage.isNull())
        homeImage = cx_imageWithTint(homeImage, tint);
    // A missing image leaves the item with a null pixmap.
    auto* homeItem = new BarButtonItem(QPixmap::fromImage(homeImage), [this] { home(); });
    homeItem->setTintColor(tint);
    navigationItem()->setLeftBarButtonItem(homeItem);
}

void CXWebModViewController::viewWillAppear(bool animated)
{
    CXModViewController::viewWillAppear(animated);
    // Shows the status bar only if it was hidden at load; otherwise the base's setting stands.
    if (m_statusBarHidden)
        Application::shared().setStatusBarHidden(false, StatusBarAnimation::None);
    Application::shared().setStatusBarStyle(preferredStatusBarStyle());
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        // The fixed look while shown is black items and title, no shadow, and a white overlay.
        // viewDidDisappear turns the title white again.
        bar->setTintColor(Qt::black);
        bar->setTitleColor(Qt::black);
        bar->setShadowHidden(true);
        bar->setOverlayColor(Qt::white);
    }
}

void CXWebModViewController::viewDidAppear(bool animated)
{
    CXModViewController::viewDidAppear(animated);
    // m_unfinished is set only by a cancelled load and cleared only by a finished one. So a retry
    // that fails with another error still reloads on the next appearance.
    if (m_unfinished)
        loadContent();
}

void CXWebModViewController::viewWillDisappear(bool animated)
{
    CXModViewController::viewWillDisappear(animated);
    // Puts the status bar and the stack's bar back as they were at load; only the navigation bar
    // change is animated.
    Application::shared().setStatusBarHidden(m_statusBarHidden, StatusBarAnimation::None);
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(m_navigationBarHidden, true);
}

void CXWebModViewController::viewDidDisappear(bool animated)
{
    CXModViewController::viewDidDisappear(animated);
    // If stopping reports a cancelled error, webViewDidFailLoad marks the page unfinished for the
    // next appearance.
    if (m_webView)
        m_webView->stopLoading();
    // The overlay is shared, so this also takes down a loading overlay that another screen
    // started.
    CXHudView::sharedHud().hideLoadingViewInView(nullptr);
    if (NavigationController* nav = navigationController())
        nav->navigationBar()->setTitleColor(Qt::white);
}

void CXWebModViewController::webViewDidStartLoad(WebView*)
{
    // No view is passed, so touches still reach the page under the dark loading overlay.
    CXHudView::sharedHud().showDarkLoadingView(QString(), nullptr);
}

void CXWebModViewController::webViewDidFinishLoad(WebView* webView)
{
    m_unfinished = false;
    CXHudView::sharedHud().hideLoadingViewInView(nullptr);
    // The script's result is not needed, so no callback is given.
    webView->evaluateJavaScript(QString::fromLatin1(kNoSidewaysScrollScript), {});
    // The title arrives later. The weak pointer drops it if the page is gone, and an empty title
    // leaves the current one.
    QPointer<CXWebModViewController> self(this);
    webView->evaluateJavaScript(QString::fromLatin1(kTitleScript), [self](const QVariant& result) {
        const QString title = result.toString();
        if (self && !title.isEmpty())
            self->navigationItem()->setTitle(title);
    });
}

void CXWebModViewController::webViewDidFailLoad(WebView*, const WebError& error)
{
    CXHudView::sharedHud().hideLoadingViewInView(nullptr);
    // A cancelled load is not reported to the user, only remembered for a reload.
    if (error.code == WebError::kCancelled) {
        m_unfinished = true;
        return;
    }
    // Error 101 is also kept quiet; every other error appears as an info message with its
    // localized text.
    if (error.code != kErrorCannotShowURL)
        CXHudView::showMessage(error.localizedDescription);
}

void CXWebModViewController::home()
{
    // When the page sits in a tab container inside an outer stack, that stack pops the container
    // and shows its bar again. Then this page's own stack pops as well.
    if (TabBarController* tabs = tabBarController()) {
        if (NavigationController* outer = tabs->navigationController()) {
            outer->popViewController(true);
            outer->setNavigationBarHidden(false, true);
        }
    }
    if (NavigationController* nav = navigationController())
        nav->popViewController(true);
}

void CXWebModViewController::cancel()
{
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
        return;
    }
    if (presentingViewController())
        presentingViewController()->dismissViewController(true);
}
