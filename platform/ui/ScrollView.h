#pragma once

#include "platform/core/Registry.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

class PanGestureRecognizer;
class ScrollView;

// Hears a scroll view move.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView* /*scrollView*/) {}
    virtual void scrollViewDidEndDragging(ScrollView* /*scrollView*/, bool /*decelerate*/)
    {
    }
    virtual void scrollViewDidEndDecelerating(ScrollView* /*scrollView*/) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* /*scrollView*/) {}
};

// A view larger inside than outside: subviews live in content coordinates, and the content
// offset says which part shows. Dragging (mouse or finger) and the wheel scroll it; with
// paging it settles on whole pages of its own size.
//
// The wheel scrolls freely, or by whole steps: a page of a paged view, or the wheel step set
// (a picker's row). A step taken by the wheel settles and is reported as a swipe's is. A view
// that scrolls only sideways takes an upright wheel as sideways, unless the pointer is over
// something inside it that scrolls upright (a list on one of its pages).
class ScrollView : public View, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kSettleDuration = 0.3;
    // Whether this scroll view's pan may run together with another recogniser; the app may
    // install a rule for every scroll view.
    using SimultaneousRule = std::function<bool(ScrollView* scrollView, GestureRecognizer* other)>;

    explicit ScrollView(const QRectF& frame = QRectF());

    [[nodiscard]] QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    [[nodiscard]] QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    [[nodiscard]] EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);
    void scrollRectToVisible(const QRectF& rect, bool animated);
    // The offsets the content may settle at.
    [[nodiscard]] QPointF minimumOffset() const;
    [[nodiscard]] QPointF maximumOffset() const;

    [[nodiscard]] bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    [[nodiscard]] bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setAlwaysBounceVertical(bool bounce) { m_bounceVertical = bounce; }
    void setAlwaysBounceHorizontal(bool bounce) { m_bounceHorizontal = bounce; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    [[nodiscard]] bool delaysContentTouches() const { return m_delaysTouches; }
    void setDelaysContentTouches(bool delays) { m_delaysTouches = delays; }
    [[nodiscard]] bool canCancelContentTouches() const { return m_canCancel; }
    void setCanCancelContentTouches(bool can) { m_canCancel = can; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    // Points one notch of the wheel moves when not paging; 0 (the default) scrolls freely.
    [[nodiscard]] qreal wheelStep() const { return m_wheelStep; }
    void setWheelStep(qreal points) { m_wheelStep = points; }

    [[nodiscard]] PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] ScrollViewDelegate* delegate() const { return m_delegate; }
    // The view that moves with the offset (holds the subviews).
    [[nodiscard]] View* contentView() const { return m_content; }

    // Whether a touch on a content view is delivered to it at all.
    [[nodiscard]] virtual bool touchesShouldBegin(View* contentView) const;
    // Whether a drag that started on a content view may take the touch from it and scroll.
    [[nodiscard]] virtual bool touchesShouldCancelInContentView(View* view) const;

    // The rule in use; a test scopes it with corvex::Scoped<ScrollView::SimultaneousRuleRegistry>.
    struct SimultaneousRuleTag;
    using SimultaneousRuleRegistry = corvex::Registry<SimultaneousRuleTag, SimultaneousRule>;

    void layoutSubviews() override;
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer* recognizer, GestureRecognizer* other) override;

signals:
    // For the views riding on a scroll view (refresh header, load-more footer) besides its
    // delegate: the offset changed; a drag is about to end (before the content settles, so a
    // changed inset is where it settles).
    void didScroll();
    void willEndDragging();
    void contentSizeChanged();

protected:
    [[nodiscard]] View* subviewHost() override { return m_content; }
    // The offset changed (subclasses lay out the rows or items now in view).
    virtual void contentOffsetDidChange() {}
    // A list that runs downwards (rows, a grid of lines): the upright wheel over it is its own,
    // even while everything fits, so pages around it never turn with it.
    [[nodiscard]] virtual bool isUprightList() const { return false; }
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ScrollPanGestureRecognizer;
    void applyOffset(bool animated);
    void handlePan(GestureRecognizer* recognizer);
    // The end of a drag, or of a wheel step: settles at `target` and tells the delegate.
    void endDragging(QPointF target);
    // Where whole wheel steps lead; nothing yet while less than a notch has come.
    [[nodiscard]] std::optional<QPointF> wheelTarget(const QPointF& delta);
    [[nodiscard]] bool scrollsVerticallyUnder(const QPointF& point) const;
    [[nodiscard]] QPointF clamped(const QPointF& offset) const;
    [[nodiscard]] bool canScrollHorizontally() const;
    [[nodiscard]] bool canScrollVertically() const;

    View* m_content = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    ScrollViewDelegate* m_delegate = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    QPointF m_dragStart;
    EdgeInsets m_inset;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_bounceVertical = false;
    bool m_bounceHorizontal = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_delaysTouches = true;
    bool m_canCancel = true;
    bool m_dragging = false;
    qreal m_wheelStep = 0;
    // Wheel movement not yet worth a whole step.
    QPointF m_wheelPending;
};
