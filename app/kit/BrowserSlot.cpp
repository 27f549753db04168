/*
 * Holds the browser maker in the slot that BrowserSlot::Slot::current() returns and builds browser
 * pages through it. Without a maker it falls back to a plain page: a WebView with a localized back
 * button in the navigation bar. push wraps make and hands the page a back handler that holds only
 * guarded pointers to the stack and the page, so a handler that runs after either is gone does
 * nothing.
 */
#include "app/kit/BrowserSlot.h"

#include <memory>

#include <QPointer>
#include <QUrl>

#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

namespace {

// The web view is this much shorter than the screen to leave room for the bar; on a 375×812 screen
// it is 375×748.
constexpr qreal kBarHeight = 64;
constexpr auto kBackTitle = "返回";

BrowserSlot::Maker& registeredMaker()
{
    return BrowserSlot::Slot::current();
}

// make uses this only when no maker is registered. The back button runs backHandler, and the page
// starts loading the address as soon as it is built.
ViewController* plainWebPage(const QString& url, std::function<void()> backHandler)
{
    auto* page = new ViewController();
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* web = new WebView(QRectF(0, 0, screen.width(), screen.height() - kBarHeight));
    web->setName(QStringLiteral("webView"));
    page->view()->addSubview(web);
    page->navigationItem()->setLeftBarButtonItem(
        new BarButtonItem(localizedString(QString::fromUtf8(kBackTitle)), std::move(backHandler)));
    web->loadRequest(QUrl(url));
    return page;
}

} // namespace

void BrowserSlot::setMaker(Maker maker)
{
    registeredMaker() = std::move(maker);
}

bool BrowserSlot::hasMaker()
{
    return bool(registeredMaker());
}

ViewController* BrowserSlot::make(const QString& url, std::function<void()> backHandler)
{
    if (registeredMaker())
        return registeredMaker()(url, std::move(backHandler));
    return plainWebPage(url, std::move(backHandler));
}

ViewController* BrowserSlot::push(NavigationController* navigation, const QString& url)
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
    // A maker may return null; then nothing is pushed and push returns null.
    if (page)
        navigation->pushViewController(page, true);
    return page;
}

BrowserSlot::ScopedMaker::ScopedMaker(Maker maker) : m_previous(registeredMaker())
{
    registeredMaker() = std::move(maker);
}

BrowserSlot::ScopedMaker::~ScopedMaker()
{
    registeredMaker() = std::move(m_previous);
}
