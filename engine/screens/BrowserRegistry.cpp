/*
 * Hands out the in-app browser page. make() reads the maker of whichever registry seam() yields at
 * the time of the call, and builds a plain web page when that registry has none. push() wraps
 * make() with a back handler that pops the page from a navigation stack. The seam creates a
 * registry without a maker on first use, so every call builds the plain page until registerMaker
 * runs.
 */
#include "engine/screens/BrowserRegistry.h"

#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace {

constexpr qreal kPlainPageBarHeight = 64;
constexpr auto kPlainPageBackTitle = "返回";

// The web view fills the screen minus a 64-point band for the bar. The back item runs the caller's
// handler, and the request starts before the page is shown.
ViewController* plainWebPage(const QString& url, std::function<void()> backHandler)
{
    auto* page = new ViewController();
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* web = new WebView(QRectF(0, 0, screen.width(), screen.height() - kPlainPageBarHeight));
    web->setName(QStringLiteral("webView"));
    page->view()->addSubview(web);
    page->navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(localizedString(QString::fromUtf8(kPlainPageBackTitle)), std::move(backHandler)));
    web->loadRequest(QUrl(url));
    return page;
}

} // namespace

BrowserRegistry::BrowserRegistry(Maker maker)
    : m_maker(std::move(maker))
{
}

BrowserRegistry& BrowserRegistry::instance()
{
    // Dereferences whatever registry the seam holds at this moment, so a scoped registry in a test
    // is the one used while it exists.
    return *seam().get();
}

corvex::Seam<BrowserRegistry>& BrowserRegistry::seam()
{
    // A function-local static, built on first use with a registry that has no maker.
    static corvex::Seam<BrowserRegistry> seam([] { return std::make_shared<BrowserRegistry>(); });
    return seam;
}

void BrowserRegistry::registerMaker(Maker maker)
{
    m_maker = std::move(maker);
}

ViewController* BrowserRegistry::make(const QString& url, std::function<void()> backHandler)
{
    // A copy: the maker may open a screen that scopes or fills another registry.
    const Maker maker = instance().m_maker;
    if (maker)
        return maker(url, std::move(backHandler));
    return plainWebPage(url, std::move(backHandler));
}

ViewController* BrowserRegistry::push(NavigationController* navigation, const QString& url)
{
    if (!navigation)
        return nullptr;
    QPointer<NavigationController> stack(navigation);
    // The browser may have popped itself before its handler runs: pop only while it is on top.
    auto shown = std::make_shared<QPointer<ViewController>>();
    ViewController* page = make(url, [stack, shown] {
        if (stack && *shown && stack->topViewController() == *shown)
            stack->popViewController(true);
    });
    *shown = page;
    // A maker may return null; then nothing is pushed and null is returned.
    if (page)
        navigation->pushViewController(page, true);
    return page;
}
