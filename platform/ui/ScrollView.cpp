#include "platform/ui/ScrollView.h"

#include <QWheelEvent>

#include <cmath>

#include "platform/ui/Control.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/TouchDispatcher.h"

namespace {

ScrollView::SimultaneousRule& simultaneousRule()
{
    return ScrollView::SimultaneousRuleSlot::current();
}

constexpr double kPagingVelocity = 300;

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

void ScrollView::setSimultaneousRule(SimultaneousRule rule)
{
    simultaneousRule() = std::move(rule);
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
            target = clamped(QPointF(page(m_offset.x(), m_dragStart.x(), bounds().width(), v.x()),
                                     page(m_offset.y(), m_dragStart.y(), bounds().height(), v.y())));
        }
        const bool moves = target != m_offset;
        if (m_delegate)
            m_delegate->scrollViewDidEndDragging(this, moves);
        if (!self)
            return;
        if (moves) {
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
        break;
    }
    }
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 3 : event->pixelDelta();
    QPointF offset = m_offset;
    if (canScrollVertically())
        offset.ry() -= delta.y();
    if (canScrollHorizontally())
        offset.rx() -= canScrollVertically() ? delta.x() : (delta.x() ? delta.x() : delta.y());
    offset = clamped(offset);
    if (offset == m_offset) {
        event->ignore();
        return;
    }
    setContentOffset(offset);
    event->accept();
}
