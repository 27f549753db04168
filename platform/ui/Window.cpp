#include "platform/ui/Window.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/BackNavigation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/MarginLine.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/StaticTextLine.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/ViewController.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The strip at the top of the window: the local time on the app's clock in the middle, drawn
// dark or light; it takes no touches. It shows nothing it cannot know (no carrier, no battery).
class StatusBarView final : public View {
public:
    StatusBarView()
    {
        setUserInteractionEnabled(false);
    }

    ~StatusBarView() override
    {
        if (m_minuteTask)
            Scheduler::instance().cancel(m_minuteTask);
    }

    [[nodiscard]] static QString timeText()
    {
        return Scheduler::instance().currentDateTime().toLocalTime().toString(QStringLiteral("H:mm"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool light = Application::shared().statusBarStyle() == StatusBarStyle::LightContent;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(light ? QColor(Qt::white) : QColor(Qt::black));
        const QRectF area(QPointF(0, 0), frame().size());
        // Shaped once for every window and opening; drawn as the painter's text call would.
        StaticTextLine::of(timeText(), boldSystemFont(12)).draw(painter, area, Qt::AlignHCenter);
        scheduleNextMinute();
    }

private:
    // On the real clock the time turns over by itself; on a virtual one (tests) it shows the
    // clock as it stands at each paint, and no task of its own waits on that clock.
    void scheduleNextMinute()
    {
        Scheduler& scheduler = Scheduler::instance();
        if (scheduler.isVirtual() || (m_minuteTask && scheduler.isScheduled(m_minuteTask)))
            return;
        const qint64 intoMinute = scheduler.currentMSecsSinceEpoch() % 60000;
        m_minuteTask = scheduler.after(double(60000 - intoMinute) / 1000.0 + 0.05, [this] {
            m_minuteTask = 0;
            update();
        });
    }

    Scheduler::TaskId m_minuteTask = 0;
};

bool onMadeUpScreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The room a window manager's frame (a title bar, borders) may take around a window it has not
// framed yet: a window opened that much smaller than the screen's room fits with its frame.
// Once the frame is known the window is fitted to it (Window::keepFrameOnScreen).
constexpr QSize kFrameRoom(16, 40);
// How far in from each edge of the content the margin beside it looks at what is drawn, and how
// long a stretch of one colour along the edge must be to go on across the margin (a bar, a
// ground; not a stroke of text).
constexpr qreal kEdgeBandPoints = 8;
constexpr qreal kSteadyRunPoints = 12;

QSize roomInside(const QSize& available, const QSize& frame)
{
    return QSize(std::max(1, available.width() - frame.width()), std::max(1, available.height() - frame.height()));
}

} // namespace

Window::Window()
    : View(QRectF(QPointF(0, 0), AppInfo::instance().screenSize()))
{
    setWindowTitle(AppInfo::instance().displayName());
    // A desktop window: the user may resize and maximise it; it opens no larger than the room
    // its screen has (a scaled desktop has less than the phone's points).
    // The offscreen platform's screen is made up (800 x 600) and nobody looks at it: there the
    // window keeps the phone's size, as the pictures it is asked for are of the phone's screen.
    const QSizeF points = frame().size();
    setMinimumSize((points / 4).toSize());
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(screen && !onMadeUpScreen() ? openingSize(points, roomInside(screen->availableGeometry().size(), kFrameRoom))
                                       : points.toSize());
    fitContent();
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
    // The views that go with the window no longer change its margins.
    m_closing = true;
    Application::shared().unregisterWindow(this);
    if (m_edgesTask)
        Scheduler::instance().cancel(m_edgesTask);
    // The scale is the window's: views made after it (another window's) start at a point a pixel.
    if (pixelsPerPoint() != 1.0)
        setPixelsPerPoint(1.0);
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
    // The window manager frames and places it once it is shown; the frame is known only then.
    m_awaitingFrame = !onMadeUpScreen();
    show();
    keepFrameOnScreen();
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
        // The content's pixels, at the window's scale.
        QPixmap picture = grab(contentPixels());
        picture.setDevicePixelRatio(picture.devicePixelRatio() * pixelsPerPoint());
        snapshot->setImage(picture);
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
    marginsMayHaveChanged();
}

void Window::removeOverlay(View* overlay)
{
    m_overlays.removeAll(overlay);
    if (overlay && overlay->superview() == this)
        overlay->removeFromSuperview();
    marginsMayHaveChanged();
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
    marginsMayHaveChanged();
}

void Window::marginsMayHaveChanged()
{
    if (m_closing || contentPixels() == rect())
        return;
    if (!m_edgesQueued) {
        m_edgesQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_edgesQueued = false;
            readContentEdges();
        }, Qt::QueuedConnection);
    }
    Scheduler& scheduler = Scheduler::instance();
    if (m_edgesTask)
        scheduler.cancel(m_edgesTask);
    m_edgesTask = scheduler.after(kPresentDuration + 0.05, [this] {
        m_edgesTask = 0;
        readContentEdges();
    });
}

void Window::readContentEdges()
{
    const QRect content = contentPixels();
    if (content == rect() || !isVisible() || content.isEmpty()) {
        m_edges = {};
        return;
    }
    // A band of a few points along each edge, read as it is drawn now.
    const int band = std::clamp(int(std::lround(kEdgeBandPoints * pixelsPerPoint())), 1, std::min(content.width(), content.height()));
    const qreal run = kSteadyRunPoints * pixelsPerPoint();
    const auto line = [this, run](const QRect& area, MarginLine::Side side) { return MarginLine::of(grab(area).toImage(), side, run); };
    const Edges edges{line(QRect(content.left(), content.top(), band, content.height()), MarginLine::Side::Left),
                      line(QRect(content.right() + 1 - band, content.top(), band, content.height()), MarginLine::Side::Right),
                      line(QRect(content.left(), content.top(), content.width(), band), MarginLine::Side::Top),
                      line(QRect(content.left(), content.bottom() + 1 - band, content.width(), band), MarginLine::Side::Bottom)};
    if (edges.left == m_edges.left && edges.right == m_edges.right && edges.top == m_edges.top && edges.bottom == m_edges.bottom)
        return;
    m_edges = edges;
    update(QRegion(rect()) - content);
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

QSize Window::openingSize(const QSizeF& points, const QSize& available)
{
    if (points.isEmpty() || available.isEmpty())
        return points.toSize();
    const qreal scale = std::min({1.0, available.width() / points.width(), available.height() / points.height()});
    return QSize(int(std::floor(points.width() * scale)), int(std::floor(points.height() * scale)));
}

void Window::fitContent()
{
    const QSizeF points = bounds().size();
    if (points.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal scale = std::min(width() / points.width(), height() / points.height());
    // On whole pixels: a view spanning the content then spans the same pixels as the content,
    // with no line of what lies under it left at its far edge.
    const QPointF origin(std::floor((width() - points.width() * scale) / 2), std::floor((height() - points.height() * scale) / 2));
    if (scale == pixelsPerPoint() && origin == m_contentOrigin)
        return;
    m_contentOrigin = origin;
    setPixelsPerPoint(scale);
    update();
}

void Window::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    fitContent();
    marginsMayHaveChanged();
    keepFrameOnScreen();
}

void Window::moveEvent(QMoveEvent* event)
{
    View::moveEvent(event);
    keepFrameOnScreen();
}

void Window::keepFrameOnScreen()
{
    if (!m_awaitingFrame || !isVisible())
        return;
    const QRect outer = frameGeometry();
    // Not framed yet: the window manager has not taken the window in (or there is none).
    if (outer == geometry())
        return;
    m_awaitingFrame = false;
    const QScreen* screen = this->screen();
    if (!screen || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect room = screen->availableGeometry();
    if (room.contains(outer))
        return;
    // A frame larger than the room kept for it, or a window placed partly off the screen: the
    // window shrinks to fit with its frame, and the frame is moved onto the screen.
    const QSize frame = outer.size() - size();
    const QSize fitting = openingSize(bounds().size(), roomInside(room.size(), frame)).boundedTo(size());
    if (fitting != size())
        resize(fitting);
    QRect placed(outer.topLeft(), fitting + frame);
    placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    if (placed.topLeft() != outer.topLeft() && windowHandle())
        windowHandle()->setFramePosition(placed.topLeft());
}

void Window::paintEvent(QPaintEvent* event)
{
    // The window's own background first: the margin is painted over it.
    View::paintEvent(event);
    const QRect content = contentPixels();
    if (content != rect()) {
        // The margin around the content, in pixels: each side goes on as the screen's edge
        // beside it looks (its last line of pixels stretched across), or until that is read, in
        // the colour of the screen's background there; never a black frame.
        QPainter painter(this);
        painter.resetTransform();
        const auto colourAt = [this](QPoint pixel) {
            for (QWidget* w = childAt(pixel); w && w != this; w = w->parentWidget()) {
                if (auto* view = qobject_cast<View*>(w); view && !view->isHidden() && view->backgroundColor().alpha() == 255)
                    return view->backgroundColor();
            }
            return QColor(Qt::white);
        };
        const QPoint middle = content.center();
        const int inset = 2;
        painter.fillRect(QRect(0, 0, content.left(), height()), colourAt(QPoint(content.left() + inset, middle.y())));
        painter.fillRect(QRect(content.right() + 1, 0, width() - content.right() - 1, height()),
                         colourAt(QPoint(content.right() - inset, middle.y())));
        painter.fillRect(QRect(content.left(), 0, content.width(), content.top()),
                         colourAt(pixelsFromPoint(QPointF(bounds().center().x(), kStatusBarHeight + inset)).toPoint()));
        painter.fillRect(QRect(content.left(), content.bottom() + 1, content.width(), height() - content.bottom() - 1),
                         colourAt(QPoint(middle.x(), content.bottom() - inset)));
        const auto stretch = [&](const QImage& edge, const QRect& margin) {
            if (!edge.isNull() && !margin.isEmpty())
                painter.drawImage(margin, edge);
        };
        stretch(m_edges.left, QRect(0, content.top(), content.left(), content.height()));
        stretch(m_edges.right, QRect(content.right() + 1, content.top(), width() - content.right() - 1, content.height()));
        stretch(m_edges.top, QRect(content.left(), 0, content.width(), content.top()));
        stretch(m_edges.bottom, QRect(content.left(), content.bottom() + 1, content.width(), height() - content.bottom() - 1));
    }
}
