/*
 * Implements View: a rectangle in points whose widget gets pixels through the shared static scale
 * s_pixelsPerPoint and, in a margined window, a pixel origin. setFrame stores the model frame;
 * unless ViewAnimator is recording, applyGeometry stores the presented frame, places the widget
 * through the superview's pixelsOfSubview and runs layout when the size changed. Subviews are
 * QWidget children of subviewHost(), stacked by Qt's raise/stackUnder. Opacity lives in a
 * QGraphicsOpacityEffect, animations are handed to ViewAnimator, and touches arrive as left-button
 * mouse events tracked by m_touchTaken and m_touchCancelled.
 */
#include "platform/ui/View.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/BoxPainter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PixelGrid.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewLayout.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// When false, animate and transition apply their changes at once and hand completion(true) to the
// scheduler.
bool g_animationsEnabled = true;

// The accessible side of a view: what Qt's own widget factory gives a plain widget, which every
// view is to it, found at once. Qt asks for it as each view is shown, whether or not an
// assistive technology listens, and its own search goes up the view's classes and compares
// each name with every widget class it knows: 2-3 % of opening a panel.
QAccessibleInterface* accessibleView(const QString& className, QObject* object)
{
    // Answers only when asked for the object's own most-derived class name; any other object or
    // name gets null and is left to Qt's other factories.
    auto* view = qobject_cast<View*>(object);
    if (!view || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(view);
}

} // namespace


// Each of x, y, width and height is rounded on its own: (0.5, 0.5, 0.5, 0.5) gives (1, 1, 1, 1),
// whose right edge is 2 pixels although the frame ends at 1.0.
QRect View::pixelsOf(const QRectF& frame)
{
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
                 int(std::lround(frame.height())));
}

namespace {

// At one pixel a point views are placed as they always were: origin and size rounded.
QRect scaledPixels(const QRectF& frame, qreal scale, const QPointF& origin)
{
    return scale == 1.0 && origin.isNull() ? View::pixelsOf(frame) : PixelGrid::pixelsOf(frame, scale, origin);
}

} // namespace

QRect View::pixelsOfSubview(const QRectF& frame) const
{
    // Uses this view's own pixel origin, so the subviews of a view whose content sits inside a
    // margin are shifted by that margin too.
    return scaledPixels(frame, s_pixelsPerPoint, pixelOriginOfPoints());
}

QRectF View::paintedBounds() const
{
    // With a margin origin the bounds are answered as they are; otherwise the widget's whole
    // pixels in points: 301 by 150 pixels at 1.5 gives 200.67 by 100 points.
    if (!pixelOriginOfPoints().isNull())
        return bounds();
    return QRectF(QPointF(0, 0), QSizeF(QWidget::size()) / s_pixelsPerPoint);
}

QFont View::fontInPixels(const QFont& font)
{
    return PixelGrid::fontAt(font, s_pixelsPerPoint);
}

void View::initPainter(QPainter* painter) const
{
    QWidget::initPainter(painter);
    const QPointF origin = pixelOriginOfPoints();
    // Translating before scaling keeps the origin in pixels while everything drawn after it is in
    // points.
    if (!origin.isNull())
        painter->translate(origin);
    if (s_pixelsPerPoint != 1.0)
        painter->scale(s_pixelsPerPoint, s_pixelsPerPoint);
}

void View::setPixelsPerPoint(qreal scale)
{
    // Stored first: pixelsOfSubview below reads the new scale.
    s_pixelsPerPoint = scale;
    // Every view, shown or not: one kept aside (a screen off the navigation stack) comes back at
    // the new scale. Windows keep the size the user gave them.
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        auto* view = qobject_cast<View*>(widget);
        if (!view)
            continue;
        if (!view->isWindow()) {
            auto* superview = qobject_cast<View*>(view->parentWidget());
            // Placed from m_presented, what is drawn now, so a frame still being animated keeps
            // its current place; a view under a plain widget gets no pixel origin.
            view->setGeometry(superview ? superview->pixelsOfSubview(view->m_presented)
                                        : scaledPixels(view->m_presented, scale, QPointF()));
        }
        view->pixelScaleChanged();
        view->update();
    }
}

void View::drawAsSubview(QPainter& painter, const QRectF& frame, const std::function<void(QPainter&)>& draw)
{
    const QRect pixels = pixelsOf(frame);
    // A frame that rounds to no pixels draws nothing; save and restore give the caller's painter
    // back with its transform and clip unchanged.
    if (pixels.isEmpty())
        return;
    painter.save();
    painter.translate(pixels.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), pixels.size()), Qt::IntersectClip);
    draw(painter);
    painter.restore();
}

View::View(const QRectF& frame)
    : QWidget(nullptr)
{
    // A function-local static: the factory is installed once, on the first view made.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(&accessibleView);
        return true;
    }();
    // Qt fills no system background behind the view; paintEvent paints only what the view's
    // colours ask for.
    setAttribute(Qt::WA_NoSystemBackground);
    setFrame(frame);
}

View::~View()
{
    // Each recogniser is told to let go of this view; the view does not delete them.
    for (auto* recognizer : std::as_const(m_recognizers))
        recognizer->detachFromView();
}

void View::setFrame(const QRectF& frame)
{
    const QRectF old = m_frame;
    m_frame = frame;
    // m_frame already holds the end value; while recording, a changed frame goes to the animator
    // with m_presented as its start and the widget is left where it is. An unchanged frame is
    // applied at once.
    if (ViewAnimator::instance().recording() && old != frame) {
        ViewAnimator::instance().recordFrame(this, m_presented, frame);
        return;
    }
    applyGeometry(frame);
}

void View::applyGeometry(const QRectF& frame)
{
    const QSizeF oldSize = m_presented.size();
    // Read before m_presented is overwritten, so runLayout below gets the old size for
    // autoresizing.
    const bool resized = frame.size() != oldSize;
    m_presented = frame;
    if (auto* superview = qobject_cast<View*>(parentWidget())) {
        setGeometry(superview->pixelsOfSubview(frame));
    } else if (const QRect pixels = scaledPixels(frame, s_pixelsPerPoint, QPointF());
               parentWidget() || !pixels.topLeft().isNull() || testAttribute(Qt::WA_Moved)) {
        setGeometry(pixels);
    } else {
        // A top-level view at the origin (the window) is given its size only: a position set by
        // the app is one the window manager must keep, and it would put the frame's title bar
        // above the screen. Where the window goes is the window manager's to choose.
        resize(pixels.size());
    }
    updateOpaque();
    if (resized)
        runLayout(oldSize);
}

void View::setCenter(const QPointF& center)
{
    // Starts from m_frame, the end value, so a view being animated is centred relative to where it
    // will rest.
    QRectF f = m_frame;
    f.moveCenter(center);
    setFrame(f);
}

void View::setSize(const QSizeF& size)
{
    setFrame(QRectF(m_frame.topLeft(), size));
}

void View::setOrigin(const QPointF& origin)
{
    setFrame(QRectF(origin, m_frame.size()));
}

void View::attach(View* view, int index)
{
    // Null and the view itself are ignored; a view whose host is another view forwards the call
    // there.
    if (!view || view == this)
        return;
    View* host = subviewHost();
    if (host != this) {
        host->attach(view, index);
        return;
    }
    // False when re-added to the same superview: it is only restacked, with no move callbacks and
    // no layout rules resolved.
    const bool moved = view->superview() != this;
    Window* oldWindow = view->hostWindow();
    if (moved)
        view->willMoveToSuperview(this);
    // setParent leaves a widget hidden, so it is shown again unless it was explicitly hidden
    // before.
    const bool hidden = view->QWidget::isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    view->setParent(this);
    view->setGeometry(pixelsOfSubview(view->m_presented));
    if (!hidden)
        view->show();
    // Below the subview now at `index` (the added one counted, at the top), or on top; found
    // by walking the children, as this runs for every view added.
    View* above = nullptr;
    int count = 0;
    forEachSubview([&](View* subview) {
        if (count++ == index)
            above = subview;
    });
    // Example: subviews A, B, C and D added at 1: D is last, count is 4, above is B, and D goes
    // under B (A, D, B, C). An index of -1 or count - 1 and beyond raises it to the top.
    if (index >= 0 && index < count - 1) {
        if (above != view)
            view->stackUnder(above);
    } else {
        view->raise();
    }
    // Its constraints may refer to the new superview, so this view's rules are resolved again.
    if (moved && view->m_layoutData)
        Layout::resolve(this);
    if (moved)
        view->didMoveToSuperview();
    // What the window shows changed: the margins beside its content follow it.
    if (Window* window = view->hostWindow())
        window->marginsMayHaveChanged();
    if (oldWindow != view->hostWindow()) {
        view->didMoveToWindow();
        // findChildren searches the whole tree, so every descendant view hears of the new window
        // too.
        for (QWidget* child : view->findChildren<QWidget*>()) {
            if (auto* v = qobject_cast<View*>(child))
                v->didMoveToWindow();
        }
    }
}

void View::addSubview(View* view)
{
    attach(view, -1);
}

void View::insertSubview(View* view, int index)
{
    // A negative index is taken as 0, the bottom; only attach's own -1 means the top.
    attach(view, std::max(0, index));
}

void View::insertSubviewBelow(View* view, View* sibling)
{
    // The sibling's position among the host's subviews; a sibling that is not there leaves -1 and
    // the view goes on top.
    int index = -1;
    int at = 0;
    subviewHost()->forEachSubview([&](View* subview) {
        if (subview == sibling && index < 0)
            index = at;
        ++at;
    });
    attach(view, index);
}

void View::insertSubviewAbove(View* view, View* sibling)
{
    addSubview(view);
    // Added on top, then the two swaps leave the view directly above its sibling; a sibling
    // elsewhere leaves it on top.
    if (sibling && sibling->superview() == view->superview())
        view->stackUnder(sibling), sibling->stackUnder(view);
}

void View::removeFromSuperview()
{
    if (!parentWidget())
        return;
    // Read before the widget is unparented, as hostWindow walks the parents.
    Window* oldWindow = hostWindow();
    willMoveToSuperview(nullptr);
    hide();
    setParent(nullptr);
    // A removed view keeps its own shown/hidden state for when it is added again.
    setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    setAttribute(Qt::WA_WState_Hidden, false);
    didMoveToSuperview();
    // Window margins and didMoveToWindow follow only when the view was in a window.
    if (oldWindow) {
        oldWindow->marginsMayHaveChanged();
        didMoveToWindow();
        for (QWidget* child : findChildren<QWidget*>()) {
            if (auto* v = qobject_cast<View*>(child))
                v->didMoveToWindow();
        }
    }
}

void View::bringSubviewToFront(View* view)
{
    // Only a direct child of the subview host is moved; any other view is left alone.
    if (view && view->parentWidget() == subviewHost())
        view->raise();
}

void View::sendSubviewToBack(View* view)
{
    if (view && view->parentWidget() == subviewHost())
        view->lower();
}

View* View::superview() const
{
    return qobject_cast<View*>(parentWidget());
}

QList<View*> View::subviews() const
{
    QList<View*> list;
    forEachSubview([&list](View* view) { list.append(view); });
    return list;
}

View* View::viewWithTag(int tag)
{
    // Depth first, this view before its subviews, bottom first; the default tag is 0, so
    // viewWithTag(0) answers any untagged view, this one first.
    if (m_tag == tag)
        return this;
    for (View* view : subviews()) {
        if (View* found = view->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

bool View::isDescendantOfView(const View* view) const
{
    // True for the view itself; walks widget parents, so plain widgets between views do not stop
    // it.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (w == view)
            return true;
    }
    return false;
}

Window* View::hostWindow() const
{
    for (QWidget* w = const_cast<View*>(this); w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<Window*>(w))
            return window;
    }
    return nullptr;
}

QPointF View::convertPointToView(const QPointF& point, const View* view) const
{
    // Goes through screen pixels, so each view's own origin and the scale apply; a null view gets
    // the global pixel point, not points.
    const QPointF global = mapToGlobal(pixelsFromPoint(point));
    return view ? view->pointFromPixels(view->mapFromGlobal(global)) : global;
}

void View::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    updateOpaque();
    update();
}

bool View::paintsOpaque() const
{
    // The exact class only: a subclass is never opaque here unless it overrides this.
    return typeid(*this) == typeid(View) && backgroundCoversBounds();
}

void View::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, paintsOpaque());
}

void View::setAlpha(qreal alpha)
{
    // Clamped to 0..1; while recording, the animation starts from the effect's opacity on screen,
    // or the old alpha when there is no effect.
    alpha = std::clamp(alpha, 0.0, 1.0);
    const qreal old = m_alpha;
    m_alpha = alpha;
    if (ViewAnimator::instance().recording() && old != alpha) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        ViewAnimator::instance().recordAlpha(this, effect ? effect->opacity() : old, alpha);
        return;
    }
    applyOpacity(alpha);
}

qreal View::presentedAlpha() const
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void View::applyOpacity(qreal alpha)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // At full opacity the effect is removed rather than set to 1, so the view paints with no
    // effect at all.
    if (alpha >= 1.0) {
        if (effect)
            setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

void View::setHidden(bool hidden)
{
    // Read before setVisible, so the window's margins are told only of a real change.
    const bool changes = hidden != QWidget::isHidden();
    QWidget::setVisible(!hidden);
    if (changes) {
        if (Window* window = hostWindow())
            window->marginsMayHaveChanged();
    }
}

void View::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    updateOpaque();
    update();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void View::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteraction = enabled;
    // Qt passes mouse events through this widget to what lies behind it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void View::setNeedsLayout()
{
    // One queued layout per turn: later calls while one is posted do nothing.
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QPointer<View> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // The QPointer skips a view deleted meanwhile; the flag is false when layoutIfNeeded
            // already ran it, and this call then does nothing.
            if (self && self->m_layoutPosted) {
                self->m_layoutPosted = false;
                self->runLayout(self->m_presented.size());
            }
        },
        Qt::QueuedConnection);
}

void View::layoutIfNeeded()
{
    if (!m_layoutPosted)
        return;
    m_layoutPosted = false;
    runLayout(m_presented.size());
}

void View::runLayout(const QSizeF& oldSize)
{
    updateConstraintsIfNeeded();
    // The rules are resolved when the view has layout data or its size changed; layoutSubviews
    // always runs.
    if (m_layoutData || oldSize != m_presented.size())
        Layout::resolve(this, oldSize);
    layoutSubviews();
}

ViewLayout& View::layoutData()
{
    // Made on first use; layoutDataIfAny reads without making one.
    if (!m_layoutData)
        m_layoutData = std::make_unique<ViewLayout>();
    return *m_layoutData;
}

LayoutConstraint* View::constraintNamed(const QString& identifier) const
{
    return m_layoutData ? m_layoutData->named(identifier) : nullptr;
}

void View::setNeedsUpdateConstraints()
{
    m_needsUpdateConstraints = true;
    setNeedsLayout();
}

void View::updateConstraintsIfNeeded()
{
    if (!m_needsUpdateConstraints)
        return;
    m_needsUpdateConstraints = false;
    updateConstraints();
}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    return m_frame.size();
}

void View::sizeToFit()
{
    // Offers the current width, or 1e6 when it has none, and 1e6 for height; the base sizeThatFits
    // answers the current size, so nothing changes unless a subclass overrides it.
    setSize(sizeThatFits(QSizeF(m_frame.width() > 0 ? m_frame.width() : 1e6, 1e6)));
}

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    // A recogniser already here is ignored; one on another view is removed from it first, so it
    // belongs to at most one view.
    if (!recognizer || m_recognizers.contains(recognizer))
        return;
    if (View* old = recognizer->view())
        old->removeGestureRecognizer(recognizer);
    m_recognizers.append(recognizer);
    recognizer->attachToView(this);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    if (m_recognizers.removeOne(recognizer))
        recognizer->detachFromView();
}

QList<GestureRecognizer*> View::gestureRecognizers() const
{
    return m_recognizers;
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    animate(duration, 0.0, animations, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& animations,
                   std::function<void(bool)> completion)
{
    // Zero duration with a positive delay still goes to the animator; the immediate path hands
    // completion to Scheduler::runOnMain rather than calling it inline.
    if (!g_animationsEnabled || (duration <= 0 && delay <= 0)) {
        if (animations)
            animations();
        if (completion)
            Scheduler::instance().runOnMain([completion] { completion(true); });
        return;
    }
    ViewAnimator::instance().run(duration, delay, animations, std::move(completion));
}

void View::transition(View* view, double duration, const std::function<void()>& changes,
                      std::function<void(bool)> completion)
{
    // A transition has no delay; only its duration chooses the immediate path.
    if (!g_animationsEnabled || duration <= 0) {
        if (changes)
            changes();
        if (completion)
            Scheduler::instance().runOnMain([completion] { completion(true); });
        return;
    }
    // The new look shows at once; the transition only keeps the view marked as animating.
    ViewAnimator::instance().run(duration, 0.0, changes, std::move(completion), view);
}

void View::setAnimationsEnabled(bool enabled)
{
    g_animationsEnabled = enabled;
}

bool View::isAnimating() const
{
    return ViewAnimator::instance().isAnimating(this);
}

bool View::isMoving() const
{
    return ViewAnimator::instance().isMoving(this);
}

void View::touchesBegan(const QPointF&)
{
    // Clearing the flag set by mousePressEvent makes it ignore the press, so Qt passes it to the
    // parent widget; a subclass that does not call this keeps the touch.
    m_touchTaken = false;
}

void View::touchesMoved(const QPointF&) {}

void View::touchesEnded(const QPointF&) {}

void View::touchesCancelled() {}

void View::cancelTouches()
{
    // Runs at most once per touch, and only for a touch the view took.
    if (!m_touchTaken || m_touchCancelled)
        return;
    m_touchCancelled = true;
    touchesCancelled();
}

void View::paintBackground(QPainter& painter)
{
    BoxPainter::paint(painter, paintedBounds(), m_backgroundColor, m_borderColor, m_borderWidth, m_cornerRadius);
}

void View::paintEvent(QPaintEvent*)
{
    // A clear view without a border (most of a screen's containers) draws nothing: no painter.
    if (m_backgroundColor.alpha() == 0 && m_borderWidth <= 0)
        return;
    QPainter painter(this);
    paintBackground(painter);
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void View::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void View::mousePressEvent(QMouseEvent* event)
{
    // Only the left button is a touch; other presses go on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Set before touchesBegan, which may clear it to refuse the touch.
    m_touchTaken = true;
    m_touchCancelled = false;
    touchesBegan(pointFromPixels(event->position()));
    if (!m_touchTaken)
        event->ignore();
}

void View::mouseMoveEvent(QMouseEvent* event)
{
    // Moves after a refused or cancelled touch are passed on, not delivered.
    if (!m_touchTaken || m_touchCancelled) {
        event->ignore();
        return;
    }
    touchesMoved(pointFromPixels(event->position()));
}

void View::mouseReleaseEvent(QMouseEvent* event)
{
    // Any other button, or a touch not being followed, only clears the flag.
    if (event->button() != Qt::LeftButton || !m_touchTaken || m_touchCancelled) {
        m_touchTaken = false;
        event->ignore();
        return;
    }
    // Cleared before touchesEnded, so isTrackingTouch is already false inside it.
    m_touchTaken = false;
    touchesEnded(pointFromPixels(event->position()));
}
