#include "platform/ui/ScrollView.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/Control.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatcher.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

ScrollView::SimultaneousRule& simultaneousRule()
{
    return ScrollView::SimultaneousRuleRegistry::current();
}

constexpr double kPagingVelocity = 300;
// One notch of a mouse wheel, in Qt's eighths of a degree (a touchpad's pixels count as
// points). A stepped view takes one step a notch, counting this many points a notch of a
// touchpad; a free view moves the desktop's wheel lines of its line height.
constexpr qreal kNotchAngle = 120;
constexpr qreal kPointsPerNotch = 40;
// A line of a view that has no rows of its own (an article, a form).
constexpr qreal kDefaultWheelLine = 40;
// The glide: a release slower than this stays where it is; a glide slower than the stop speed
// ends; no glide runs faster than the limit, however often it is flicked on.
constexpr double kMinimumGlideVelocity = 100;
constexpr double kStopVelocity = 30;
// A stronger flick also slows more gently, as a phone's fling does, so that a hard one crosses
// a long list: above the reference speed the time constant grows with the speed's power, up to
// a limit.
constexpr double kGlideReferenceVelocity = 2000;
constexpr double kGlideStretchPower = 0.6;
constexpr double kMaximumGlideStretch = 3;
constexpr double kMaximumGlideVelocity = 25000;
// One frame of a glide, as the view animations draw theirs.
constexpr double kGlideFrameInterval = 1.0 / 60.0;
// Past an end a glide is braked this much harder, from at most this speed, before it springs
// back: it shows the end was hit without throwing the content far out of view.
constexpr double kBounceTimeConstant = 0.05;
constexpr double kMaximumBounceVelocity = 1600;
// How far off a step boundary an offset may be and still count as on it.
constexpr qreal kStepSlack = 0.01;

} // namespace

namespace {

// The control inside `owner` that follows the current touch (a button under the finger, or the
// button a label under the finger belongs to), or null.
Control* trackingControl(View* touched, const View* owner)
{
    for (QWidget* w = touched; w && w != owner; w = w->parentWidget()) {
        if (auto* control = qobject_cast<Control*>(w); control && control->isTrackingTouch())
            return control;
    }
    return nullptr;
}

} // namespace

// The drag of a scroll view. Content sees a touch at once (a button lights up, a tap fires on
// release): nothing holds a touch back from it. The pan begins once the finger passed the
// slop along an axis the view can scroll, and takes the touch from the view under the finger (a
// button gets a cancel: no highlight, no action) unless that view follows the drag itself. A
// touch that passed the slop is a drag, whichever way it went: a button inside a scroll view
// never fires at the end of one, so a drag the other way (one a pager around this view takes,
// or nobody) cancels it too. Nested views so hand a drag to the innermost one that scrolls its
// way.
class ScrollPanGestureRecognizer final : public PanGestureRecognizer {
public:
    ScrollPanGestureRecognizer(ScrollView* owner, Action action)
        : PanGestureRecognizer(std::move(action))
        , m_owner(owner)
    {
    }

protected:
    void began(const QPointF& point, qint64 timeMs) override
    {
        // A finger on a gliding list stops it, as on a phone.
        m_owner->stopGliding(ScrollView::StopReason::Press);
        PanGestureRecognizer::began(point, timeMs);
    }

    bool canBeginWithMovement(const QPointF& delta) const override
    {
        if (!m_owner->isScrollEnabled())
            return false;
        View* touched = TouchDispatcher::instance().touchedView();
        const bool onContent = touched && touched != m_owner && touched->isDescendantOfView(m_owner);
        const bool mayTake = !onContent || m_owner->touchesShouldCancelInContentView(touched);
        const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
        if (horizontal ? !m_owner->canScrollHorizontally() : !m_owner->canScrollVertically()) {
            // Not this view's way: a view around it may take the drag; a button here has lost it.
            if (onContent && mayTake) {
                if (Control* control = trackingControl(touched, m_owner))
                    control->cancelTouches();
            }
            return false;
        }
        return mayTake;
    }

private:
    ScrollView* m_owner;
};

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
{
    m_content = new View();
    m_content->setName(QStringLiteral("scrollContent"));
    // The content is a plain child; View::attach would route it to subviewHost().
    m_content->setParent(this);
    m_content->show();
    m_pan = new ScrollPanGestureRecognizer(this, [this](GestureRecognizer* g) { handlePan(g); });
    m_pan->setDelegate(this);
    addGestureRecognizer(m_pan);
    layoutSubviews();
}

ScrollView::~ScrollView()
{
    if (m_glideTick)
        Scheduler::instance().cancel(m_glideTick);
}

bool ScrollView::gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer* recognizer, GestureRecognizer* other)
{
    if (recognizer == m_pan && simultaneousRule())
        return simultaneousRule()(this, other);
    return false;
}

bool ScrollView::touchesShouldBegin(View*) const
{
    return true;
}

bool ScrollView::touchesShouldCancelInContentView(View* view) const
{
    // Everything gives up a drag but what follows one itself (a slider's thumb, a text field's
    // selection, a row's handle), or lies on such a view.
    for (QWidget* w = view; w && w != this; w = w->parentWidget()) {
        if (auto* inner = qobject_cast<View*>(w); inner && inner->followsTouchItself())
            return false;
        if (auto* control = qobject_cast<Control*>(w);
            control && control->isEnabled() && (qobject_cast<Slider*>(control) || qobject_cast<TextField*>(control)))
            return false;
    }
    return true;
}

void ScrollView::setContentSize(const QSizeF& size)
{
    const bool changed = size != m_contentSize;
    m_contentSize = size;
    // Content that shrank under the offset brings its end into view: an offset past the new end
    // would show an empty page, and a view too short to scroll would never take the drag that
    // could bring it back. A drag or a glide under way settles inside on its own.
    const QPointF max = maximumOffset();
    const QPointF inside(std::min(m_offset.x(), max.x()), std::min(m_offset.y(), max.y()));
    if (inside != m_offset && !m_dragging && !isDecelerating()) {
        QPointer<ScrollView> self(this);
        moveOffset(inside);
        if (!self)
            return;
    } else {
        applyOffset(false);
    }
    if (changed)
        emit contentSizeChanged();
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    m_inset = inset;
    applyOffset(false);
}

QPointF ScrollView::minimumOffset() const
{
    return QPointF(-m_inset.left, -m_inset.top);
}

QPointF ScrollView::maximumOffset() const
{
    const QPointF min = minimumOffset();
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right - bounds().width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom - bounds().height()));
}

QPointF ScrollView::clamped(const QPointF& offset) const
{
    const QPointF min = minimumOffset();
    const QPointF max = maximumOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
}

bool ScrollView::canScrollHorizontally() const
{
    return maximumOffset().x() > minimumOffset().x();
}

bool ScrollView::canScrollVertically() const
{
    return m_bounceVertical || maximumOffset().y() > minimumOffset().y();
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    // A place set by the program wins over a glide that is under way.
    stopGliding(StopReason::Other);
    if (offset == m_offset && !animated)
        return;
    m_offset = offset;
    applyOffset(animated);
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
    if (animated && self) {
        Scheduler::instance().after(kSettleDuration, [self] {
            if (self && self->m_delegate)
                self->m_delegate->scrollViewDidEndScrollingAnimation(self);
        });
    }
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    QPointF offset = m_offset;
    const QRectF shown(m_offset, bounds().size());
    if (rect.bottom() > shown.bottom())
        offset.setY(rect.bottom() - bounds().height());
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    if (rect.right() > shown.right())
        offset.setX(rect.right() - bounds().width());
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    setContentOffset(clamped(offset), animated);
}

void ScrollView::applyOffset(bool animated)
{
    const QSizeF size(std::max(m_contentSize.width(), bounds().width()) + std::max<qreal>(0, -m_offset.x()),
                      std::max(m_contentSize.height(), bounds().height()) + std::max<qreal>(0, -m_offset.y()));
    const QRectF target(-m_offset, QSizeF(std::max(size.width(), m_contentSize.width()), size.height()));
    if (animated)
        View::animate(kSettleDuration, [&] { m_content->setFrame(target); });
    else
        m_content->setFrame(target);
    contentOffsetDidChange();
}

void ScrollView::layoutSubviews()
{
    applyOffset(false);
}

void ScrollView::handlePan(GestureRecognizer* recognizer)
{
    auto* pan = static_cast<PanGestureRecognizer*>(recognizer);
    QPointer<ScrollView> self(this);
    switch (pan->state()) {
    case GestureRecognizer::State::Began:
        m_dragging = true;
        m_dragStart = m_offset;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(this);
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const QPointF t = pan->translationInView(this);
        QPointF offset = m_dragStart - QPointF(canScrollHorizontally() ? t.x() : 0, canScrollVertically() ? t.y() : 0);
        if (!m_bounces)
            offset = clamped(offset);
        setContentOffset(offset);
        break;
    }
    default: {
        m_dragging = false;
        emit willEndDragging();
        if (!self)
            return;
        // After willEndDragging: a view riding on the scroll view may have changed the inset.
        QPointF target = clamped(m_offset);
        if (!m_paging) {
            // The content follows the finger, so it glides against the finger's own direction.
            const QPointF v = pan->velocityInView(this);
            QPointF glide(canScrollHorizontally() ? -v.x() : 0, canScrollVertically() ? -v.y() : 0);
            const QPointF before = m_velocityAtPress;
            m_velocityAtPress = {};
            // A flick on a list that still glided the same way when pressed adds that speed.
            auto boost = [](qreal flick, qreal earlier) {
                return (flick > 0 && earlier > 0) || (flick < 0 && earlier < 0) ? flick + earlier : flick;
            };
            glide = QPointF(boost(glide.x(), before.x()), boost(glide.y(), before.y()));
            if (std::hypot(glide.x(), glide.y()) >= kMinimumGlideVelocity) {
                if (m_delegate)
                    m_delegate->scrollViewDidEndDragging(this, true);
                if (self)
                    startGliding(glide);
                return;
            }
        }
        if (m_paging && bounds().width() > 0 && bounds().height() > 0) {
            const QPointF v = pan->velocityInView(this);
            // A quick flick goes one page on; otherwise the nearest page wins.
            auto page = [&](qreal offset, qreal start, qreal size, qreal velocity) {
                qreal index = std::round(offset / size);
                if (std::abs(velocity) > kPagingVelocity)
                    index = std::round(start / size) + (velocity < 0 ? 1 : -1);
                return index * size;
            };
            target = QPointF(page(m_offset.x(), m_dragStart.x(), bounds().width(), v.x()),
                             page(m_offset.y(), m_dragStart.y(), bounds().height(), v.y()));
        }
        endDragging(target);
        break;
    }
    }
}

double ScrollView::glideTimeConstant(double speed)
{
    const double stretch = std::pow(std::max(1.0, speed / kGlideReferenceVelocity), kGlideStretchPower);
    return kGlideTimeConstant * std::min(stretch, kMaximumGlideStretch);
}

void ScrollView::moveOffset(const QPointF& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    applyOffset(false);
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
}

void ScrollView::startGliding(const QPointF& velocity)
{
    const qreal speed = std::hypot(velocity.x(), velocity.y());
    m_glideVelocity = speed > kMaximumGlideVelocity ? velocity * (kMaximumGlideVelocity / speed) : velocity;
    m_glideConstant = glideTimeConstant(std::min(speed, kMaximumGlideVelocity));
    m_glideTime = Scheduler::instance().now();
    if (!m_glideTick) {
        QPointer<ScrollView> self(this);
        m_glideTick = Scheduler::instance().every(kGlideFrameInterval, [self] {
            if (self)
                self->glideStep();
        });
    }
}

void ScrollView::glideStep()
{
    const double now = Scheduler::instance().now();
    const double dt = std::max(0.0, now - m_glideTime);
    m_glideTime = now;
    const QPointF min = minimumOffset();
    const QPointF max = maximumOffset();
    // Per axis: where the exponentially slowing glide is after dt. At or past an end and going
    // on outwards it is braked hard; the spring-back brings it inside once it stops.
    auto glide = [&](qreal& velocity, qreal offset, qreal low, qreal high) {
        if (velocity == 0)
            return offset;
        const bool pastEnd = (velocity > 0 && offset >= high) || (velocity < 0 && offset <= low);
        if (!pastEnd && (offset < low || offset > high)) {
            velocity = 0;
            return offset;
        }
        const double constant = pastEnd ? kBounceTimeConstant : m_glideConstant;
        const double decay = std::exp(-dt / constant);
        qreal next = offset + velocity * constant * (1 - decay);
        velocity *= decay;
        if (!pastEnd && (next < low || next > high)) {
            // Hitting an end: only part of the speed carries on past it, from the end itself.
            next = next < low ? low : high;
            velocity = m_bounces ? std::clamp<qreal>(velocity, -kMaximumBounceVelocity, kMaximumBounceVelocity) : 0;
        }
        if (std::abs(velocity) < kStopVelocity)
            velocity = 0;
        return next;
    };
    const QPointF next(glide(m_glideVelocity.rx(), m_offset.x(), min.x(), max.x()),
                       glide(m_glideVelocity.ry(), m_offset.y(), min.y(), max.y()));
    QPointer<ScrollView> self(this);
    moveOffset(next);
    if (!self)
        return;
    if (m_glideVelocity.isNull())
        finishGliding();
}

void ScrollView::stopGliding(StopReason reason)
{
    if (!m_glideTick)
        return;
    Scheduler::instance().cancel(m_glideTick);
    m_glideTick = 0;
    m_velocityAtPress = reason == StopReason::Press ? m_glideVelocity : QPointF();
    m_glideVelocity = {};
}

void ScrollView::finishGliding()
{
    Scheduler::instance().cancel(m_glideTick);
    m_glideTick = 0;
    m_glideVelocity = {};
    const QPointF inside = clamped(m_offset);
    QPointer<ScrollView> self(this);
    if (inside != m_offset) {
        m_offset = inside;
        applyOffset(true);
        if (m_delegate)
            m_delegate->scrollViewDidScroll(this);
        if (self)
            emit didScroll();
        Scheduler::instance().after(kSettleDuration, [self] {
            if (self && self->m_delegate)
                self->m_delegate->scrollViewDidEndDecelerating(self);
        });
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}

void ScrollView::endDragging(QPointF target)
{
    QPointer<ScrollView> self(this);
    target = clamped(target);
    const bool moves = target != m_offset;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, moves);
    if (!self || !moves)
        return;
    m_offset = target;
    applyOffset(true);
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
    Scheduler::instance().after(kSettleDuration, [self] {
        if (self && self->m_delegate)
            self->m_delegate->scrollViewDidEndDecelerating(self);
    });
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    stopGliding(StopReason::Other);
    const bool stepped = m_paging || m_wheelStep > 0;
    // A stepped view counts notches; a free one moves the desktop's lines a notch.
    const qreal perNotch = stepped ? kPointsPerNotch : QGuiApplication::styleHints()->wheelScrollLines() * wheelLineHeight();
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) * (perNotch / kNotchAngle)
                                                 : QPointF(event->pixelDelta()) / pixelsPerPoint();
    const bool vertical = canScrollVertically();
    const bool horizontal = canScrollHorizontally();
    if (horizontal && !vertical && qFuzzyIsNull(delta.x()) && !scrollsVerticallyUnder(event->position()))
        delta = QPointF(delta.y(), 0);
    if (!vertical)
        delta.setY(0);
    if (!horizontal)
        delta.setX(0);
    if (delta.isNull()) {
        event->ignore();
        return;
    }
    const std::optional<QPointF> step = stepped ? wheelTarget(delta) : std::nullopt;
    if (stepped && !step) {
        // Less than a notch so far (a touchpad): kept for the next event.
        event->accept();
        return;
    }
    const QPointF target = stepped ? *step : clamped(m_offset - delta);
    if (target == m_offset) {
        // Nothing moves here: the view around this one may scroll instead.
        event->ignore();
        return;
    }
    event->accept();
    QPointer<ScrollView> self(this);
    m_wheelScrolling = true;
    if (!stepped) {
        setContentOffset(target);
    } else {
        // A step is a swipe made with the wheel: the delegate hears it as one.
        m_dragStart = m_offset;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(this);
        if (self)
            endDragging(target);
    }
    if (self)
        m_wheelScrolling = false;
}

qreal ScrollView::wheelLineHeight() const
{
    return kDefaultWheelLine;
}

std::optional<QPointF> ScrollView::wheelTarget(const QPointF& delta)
{
    const QSizeF step = m_paging ? bounds().size() : QSizeF(m_wheelStep, m_wheelStep);
    if (step.isEmpty())
        return m_offset;
    m_wheelPending += delta;
    const QPointF origin = minimumOffset();
    QPointF target = m_offset;
    bool turned = false;
    // Whole notches only. A turn down (a negative delta) shows what lies below: the offset
    // grows. From between two steps the first notch reaches the next step in its direction.
    auto take = [&turned](qreal& pending, qreal& offset, qreal start, qreal size) {
        const qreal notches = std::trunc(pending / kPointsPerNotch);
        if (notches == 0)
            return;
        turned = true;
        pending -= notches * kPointsPerNotch;
        const qreal index = (offset - start) / size;
        const qreal from = notches < 0 ? std::floor(index + kStepSlack) : std::ceil(index - kStepSlack);
        offset = start + (from - notches) * size;
    };
    take(m_wheelPending.rx(), target.rx(), origin.x(), step.width());
    take(m_wheelPending.ry(), target.ry(), origin.y(), step.height());
    if (!turned)
        return std::nullopt;
    target = clamped(target);
    if (target == m_offset)
        m_wheelPending = QPointF();
    return target;
}

bool ScrollView::scrollsVerticallyUnder(const QPointF& point) const
{
    for (QWidget* w = childAt(point.toPoint()); w && w != this; w = w->parentWidget()) {
        auto* inner = qobject_cast<ScrollView*>(w);
        if (inner && inner->isScrollEnabled() && (inner->isUprightList() || inner->maximumOffset().y() > inner->minimumOffset().y()))
            return true;
    }
    return false;
}
