#include "platform/ui/ScrollView.h"

#include "platform/core/Scheduler.h"
#include "platform/ui/Control.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"

#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace {

ScrollView::SimultaneousRule& simultaneousRule()
{
    return ScrollView::SimultaneousRuleRegistry::current();
}

constexpr double kPagingVelocity = 300;
// One notch of a mouse wheel, in Qt's eighths of a degree, moves this many points (a touchpad's
// pixels count as points); a stepped view takes one step a notch.
constexpr qreal kNotchAngle = 120;
constexpr qreal kPointsPerNotch = 40;
// How far off a step boundary an offset may be and still count as on it.
constexpr qreal kStepSlack = 0.01;

} // namespace

// The drag of a scroll view: begins only along an axis the view can scroll, and only when the
// view under the finger may give up its touch.
class ScrollPanGestureRecognizer final : public PanGestureRecognizer {
public:
    ScrollPanGestureRecognizer(ScrollView* owner, Action action)
        : PanGestureRecognizer(std::move(action))
        , m_owner(owner)
    {
    }

protected:
    bool canBeginWithMovement(const QPointF& delta) const override
    {
        if (!m_owner->isScrollEnabled())
            return false;
        const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
        if (horizontal ? !m_owner->canScrollHorizontally() : !m_owner->canScrollVertically())
            return false;
        View* touched = TouchDispatcher::instance().touchedView();
        if (touched && touched != m_owner && m_owner->canCancelContentTouches()
            && !m_owner->touchesShouldCancelInContentView(touched))
            return false;
        return true;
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
    return qobject_cast<Control*>(view) == nullptr;
}

void ScrollView::setContentSize(const QSizeF& size)
{
    const bool changed = size != m_contentSize;
    m_contentSize = size;
    applyOffset(false);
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
    return m_bounceHorizontal || maximumOffset().x() > minimumOffset().x();
}

bool ScrollView::canScrollVertically() const
{
    return m_bounceVertical || maximumOffset().y() > minimumOffset().y();
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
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
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) * (kPointsPerNotch / kNotchAngle)
                                                 : QPointF(event->pixelDelta());
    const bool vertical = canScrollVertically();
    const bool horizontal = canScrollHorizontally();
    if (horizontal && !vertical && qFuzzyIsNull(delta.x()) && !scrollsVerticallyUnder(event->position()))
        delta = QPointF(delta.y(), 0);
    if (!vertical)
        delta.setY(0);
    if (!horizontal)
        delta.setX(0);
    const bool stepped = m_paging || m_wheelStep > 0;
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
    if (!stepped) {
        setContentOffset(target);
        return;
    }
    // A step is a swipe made with the wheel: the delegate hears it as one.
    m_dragStart = m_offset;
    QPointer<ScrollView> self(this);
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
    if (self)
        endDragging(target);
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
