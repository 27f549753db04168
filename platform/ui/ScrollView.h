#pragma once

#include "platform/core/Registry.h"
#include "platform/core/Scheduler.h"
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
// A drag released while moving glides on and slows down as on a phone: it starts at the speed
// of the last moves and loses it exponentially; at an end it runs a little past and springs
// back (when the view bounces). A press stops the glide, and a flick made while it still runs
// the same way adds to it, so repeated flicks cover a long list quickly. The glide moves on the
// scheduler's clock, one frame at a time.
//
// The wheel scrolls freely, or by whole steps: a page of a paged view, or the wheel step set
// (a picker's row). Freely, a notch moves the desktop's wheel lines (its "wheel scroll lines"
// setting) of the view's line height; a touchpad's pixels move as many points. A step taken by the wheel settles and is reported as a swipe's is. A view
// that scrolls only sideways takes an upright wheel as sideways, unless the pointer is over
// something inside it that scrolls upright (a list on one of its pages).
class ScrollView : public View, public GestureRecognizerDelegate {
    Q_OBJECT

public:
    static constexpr double kSettleDuration = 0.3;
    // A gentle glide loses its speed by e (about 63 %) every this many seconds.
    static constexpr double kGlideTimeConstant = 0.5;
    // The time constant of a glide that starts at `speed` points per second: longer for a
    // stronger flick (up to three times the gentle one).
    [[nodiscard]] static double glideTimeConstant(double speed);
    // Whether this scroll view's pan may run together with another recogniser; the app may
    // install a rule for every scroll view.
    using SimultaneousRule = std::function<bool(ScrollView* scrollView, GestureRecognizer* other)>;

    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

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
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setAlwaysBounceVertical(bool bounce) { m_bounceVertical = bounce; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }
    // True while a released drag glides on (or springs back from an end after one).
    [[nodiscard]] bool isDecelerating() const { return m_glideTick != 0; }
    // True while the user moves the content: a drag, the glide after one, or a turn of the
    // wheel (while the scroll it makes is told); false for a place the program sets.
    [[nodiscard]] bool isMovedByUser() const { return m_dragging || isDecelerating() || m_wheelScrolling; }
    // Points per second the content moves while gliding (the offset's own direction).
    [[nodiscard]] QPointF glideVelocity() const { return m_glideVelocity; }
    // Points one notch of the wheel moves when not paging; 0 (the default) scrolls freely.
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
    // The height of one of the wheel's lines: a list's row; a notch moves the desktop's number
    // of them.
    [[nodiscard]] virtual qreal wheelLineHeight() const;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ScrollPanGestureRecognizer;
    void applyOffset(bool animated);
    // Moves the offset and tells the delegate and the riders, as every scroll does.
    void moveOffset(const QPointF& offset);
    // Glides on from the end of a drag at `velocity` (points per second, offset direction).
    void startGliding(const QPointF& velocity);
    void glideStep();
    // Ends a glide where it is; `Reason::Press` keeps its speed for a flick that follows.
    enum class StopReason { Press, Other };
    void stopGliding(StopReason reason);
    // After a glide: springs back inside from past an end, then tells the delegate it ended.
    void finishGliding();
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
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_dragging = false;
    qreal m_wheelStep = 0;
    Scheduler::TaskId m_glideTick = 0;
    QPointF m_glideVelocity;
    double m_glideTime = 0;
    double m_glideConstant = kGlideTimeConstant;
    // The glide's speed when a press stopped it: a flick that follows the same way adds it.
    QPointF m_velocityAtPress;
    // Wheel movement not yet worth a whole step.
    QPointF m_wheelPending;
    bool m_wheelScrolling = false;
};
