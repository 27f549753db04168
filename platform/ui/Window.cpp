#include "platform/ui/Window.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/StaticTextLine.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewController.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// The phone's status bar: time in the middle, drawn dark or light; it takes no touches.
class StatusBarView final : public View {
public:
    StatusBarView()
    {
        setUserInteractionEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool light = Application::shared().statusBarStyle() == StatusBarStyle::LightContent;
        const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(ink);
        const QRectF area(QPointF(0, 0), frame().size());
        // Shaped once for every window and opening; drawn as the painter's text call would.
        StaticTextLine::of(QStringLiteral("9:41"), boldSystemFont(12)).draw(painter, area, Qt::AlignHCenter);
        StaticTextLine::of(QStringLiteral("●●●●● 中国移动"), systemFont(12))
            .draw(painter, area.adjusted(6, 0, 0, 0), Qt::AlignLeft);
        // The battery.
        const QRectF battery(area.right() - 30, area.center().y() - 5, 22, 10);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(battery, 2, 2);
        painter.fillRect(battery.adjusted(2, 2, -6, -2), ink);
        painter.fillRect(QRectF(battery.right() + 1, battery.top() + 3, 2, 4), ink);
    }
};

} // namespace

Window::Window()
    : View(QRectF(QPointF(0, 0), AppInfo::instance().screenSize()))
{
    setWindowTitle(AppInfo::instance().displayName());
    setFixedSize(frame().size().toSize());
    setBackgroundColor(Qt::black);
    m_statusBar = new StatusBarView();
    m_statusBar->setName(QStringLiteral("statusBar"));
    addSubview(m_statusBar);
    Application::shared().registerWindow(this);
    // Gestures are recognised in every window from the first one on.
    static_cast<void>(TouchDispatcher::instance());
    // Escape and the mouse's back button go back one step in every window.
    BackNavigation::install();
    // Tab, Space, Enter and the arrows reach the controls of the screen on view.
    KeyboardFocus::install();
    connect(&Application::shared(), &Application::statusBarChanged, this, [this] {
        m_statusBar->setHidden(Application::shared().isStatusBarHidden());
        m_statusBar->update();
    });
    m_statusBar->setHidden(Application::shared().isStatusBarHidden());
    layoutSubviews();
}

Window::~Window()
{
    Application::shared().unregisterWindow(this);
    // Presented screens first, then the root: they own their views.
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it) {
        if (*it && (*it)->parent() == nullptr)
            delete it->data();
    }
    if (m_root && m_root->parent() == this)
        delete m_root.data();
}

void Window::makeKeyAndVisible()
{
    Application::shared().setKeyWindow(this);
    show();
    // The key window takes the keyboard, as a newly opened desktop window does.
    activateWindow();
    if (m_root && m_root->appearState() == ViewController::AppearState::Disappeared) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::setRootViewController(ViewController* controller, bool animated)
{
    if (controller == m_root)
        return;
    ViewController* old = m_root;
    const bool visible = isVisible();
    ImageView* snapshot = nullptr;
    if (animated && visible && old) {
        snapshot = new ImageView(bounds());
        snapshot->setImage(grab());
        snapshot->setUserInteractionEnabled(false);
    }
    if (visible && old)
        old->beginAppearanceTransition(false, false);
    m_root = controller;
    if (controller) {
        if (!controller->parent())
            controller->setParent(this);
        View* rootView = controller->view();
        insertSubview(rootView, 0);
        rootView->setFrame(bounds());
        if (visible)
            controller->beginAppearanceTransition(true, false);
    }
    if (old) {
        if (old->isViewLoaded() && old->view()->superview() == this)
            old->view()->removeFromSuperview();
        if (visible)
            old->endAppearanceTransition();
        if (old->parent() == this)
            old->setParent(nullptr);
        ViewController::releaseLater(old);
    }
    if (controller && visible)
        controller->endAppearanceTransition();
    if (snapshot) {
        addSubview(snapshot);
        // The window may go before the fade ends, and the snapshot with it.
        const QPointer<ImageView> fading(snapshot);
        View::animate(kCrossFadeDuration, [snapshot] { snapshot->setAlpha(0); }, [fading](bool) {
            if (fading)
                fading->deleteLater();
        });
    }
    raiseOverlays();
    updateStatusBarAppearance();
}

QList<ViewController*> Window::presentedViewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_presented) {
        if (c)
            list.append(c);
    }
    return list;
}

ViewController* Window::topViewController() const
{
    for (auto it = m_presented.crbegin(); it != m_presented.crend(); ++it) {
        if (*it)
            return *it;
    }
    return m_root;
}

void Window::present(ViewController* presenting, ViewController* presented, bool animated,
                     std::function<void()> completion)
{
    if (!presented || presented->presentingViewController() || presenting->presentedViewController())
        return;
    m_presented.removeAll(nullptr);
    presented->setPresenting(presenting);
    presenting->setPresented(presented);
    if (!presented->parent())
        presented->setParent(presenting);
    const bool covers = presented->modalPresentationStyle() == ModalPresentationStyle::FullScreen;
    ViewController* below = topViewController();
    View* view = presented->view();
    addSubview(view);
    view->setFrame(bounds());
    m_presented.append(presented);
    raiseOverlays();
    if (covers && below)
        below->beginAppearanceTransition(false, animated);
    presented->beginAppearanceTransition(true, animated);
    QPointer<ViewController> belowWeak(below);
    QPointer<ViewController> presentedWeak(presented);
    QPointer<Window> self(this);
    auto finish = [self, belowWeak, presentedWeak, covers, completion](bool) {
        if (covers && belowWeak) {
            belowWeak->endAppearanceTransition();
            if (belowWeak->isViewLoaded())
                belowWeak->view()->setHidden(true);
        }
        if (presentedWeak)
            presentedWeak->endAppearanceTransition();
        if (self)
            self->updateStatusBarAppearance();
        if (completion)
            completion();
    };
    if (!animated) {
        finish(true);
        return;
    }
    view->setFrame(bounds().translated(0, bounds().height()));
    View::animate(kPresentDuration, [&] { view->setFrame(bounds()); }, finish);
}

void Window::dismiss(ViewController* presenting, bool animated, std::function<void()> completion)
{
    ViewController* presented = presenting->presentedViewController();
    if (!presented)
        return;
    m_presented.removeAll(nullptr);
    const int index = m_presented.indexOf(presented);
    // Whatever the dismissed screen presents goes with it.
    QList<ViewController*> above;
    for (int i = m_presented.size() - 1; i > index && index >= 0; --i)
        above.append(m_presented.at(i));
    ViewController* below = index > 0 ? m_presented.at(index - 1).data() : m_root.data();
    const bool covers = presented->modalPresentationStyle() == ModalPresentationStyle::FullScreen;
    if (below && below->isViewLoaded())
        below->view()->setHidden(false);
    if (covers && below)
        below->beginAppearanceTransition(true, animated);
    presented->beginAppearanceTransition(false, animated);
    QPointer<ViewController> belowWeak(below);
    QPointer<ViewController> presentedWeak(presented);
    QPointer<ViewController> presentingWeak(presenting);
    QPointer<Window> self(this);
    auto cleanUp = [self, presentedWeak](ViewController* c) {
        if (!c)
            return;
        if (c->isViewLoaded())
            c->view()->removeFromSuperview();
        if (ViewController* p = c->presentingViewController())
            p->setPresented(nullptr);
        c->setPresenting(nullptr);
        if (c->parent() && qobject_cast<ViewController*>(c->parent()) && !c->parentViewController())
            c->setParent(nullptr);
        if (self)
            self->m_presented.removeAll(c);
        ViewController::releaseLater(c);
    };
    auto finish = [self, belowWeak, presentedWeak, covers, completion, cleanUp, above](bool) {
        for (ViewController* c : above)
            cleanUp(c);
        if (presentedWeak) {
            presentedWeak->endAppearanceTransition();
            cleanUp(presentedWeak);
        }
        if (covers && belowWeak)
            belowWeak->endAppearanceTransition();
        if (self)
            self->updateStatusBarAppearance();
        if (completion)
            completion();
    };
    if (!animated || !presented->isViewLoaded()) {
        finish(true);
        return;
    }
    View* view = presented->view();
    View::animate(kPresentDuration, [&] { view->setFrame(bounds().translated(0, bounds().height())); }, finish);
}

void Window::addOverlay(View* overlay)
{
    if (!overlay)
        return;
    m_overlays.removeAll(overlay);
    m_overlays.append(overlay);
    addSubview(overlay);
    raiseOverlays();
}

void Window::removeOverlay(View* overlay)
{
    m_overlays.removeAll(overlay);
    if (overlay && overlay->superview() == this)
        overlay->removeFromSuperview();
}

QList<View*> Window::overlays() const
{
    QList<View*> list;
    for (const auto& v : m_overlays) {
        if (v && v->superview() == this)
            list.append(v);
    }
    return list;
}

void Window::raiseOverlays()
{
    m_overlays.removeAll(nullptr);
    for (const auto& overlay : std::as_const(m_overlays)) {
        if (overlay && overlay->superview() == this)
            overlay->raise();
    }
    m_statusBar->raise();
}

void Window::updateStatusBarAppearance()
{
    ViewController* top = topViewController();
    if (!top)
        return;
    // Screens apply their own answers when they appear; here the window only redraws.
    m_statusBar->update();
}

void Window::layoutSubviews()
{
    if (m_statusBar)
        m_statusBar->setFrame(QRectF(0, 0, bounds().width(), kStatusBarHeight));
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setFrame(bounds());
    for (const auto& c : std::as_const(m_presented)) {
        if (c && c->isViewLoaded())
            c->view()->setFrame(bounds());
    }
}

void Window::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
}
