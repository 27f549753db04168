#include "tests/support/ButtonDrags.h"

#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestSupport.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvex::test {

namespace {

// A list counts as scrolled once it moved this far; a pager as turned once it moved this much
// of a page.
constexpr qreal kScrolled = 20;
constexpr qreal kTurned = 0.5;
// The drag up and the swipe, in points and in parts of the window's width.
constexpr qreal kDragUp = 150;
constexpr qreal kSwipeWidth = 0.6;
constexpr qreal kSwipeEnd = 2;
// A list counts as one to scroll when this much of it lies below what shows.
constexpr qreal kBeyond = 60;

} // namespace

ScrollView* listToScroll(ScrollView* list)
{
    return list && list->maximumOffset().y() - list->contentOffset().y() > kBeyond ? list : nullptr;
}

ButtonGestureOutcome makeGestureOnButton(const ScreenDriver& driver, Window* window, const ButtonInView& target,
                                         ButtonGesture gesture)
{
    ButtonGestureOutcome outcome;
    View* button = target.button;
    if (!button) {
        ADD_FAILURE() << "no button to start on";
        return outcome;
    }
    // Counts the button's taps while the gesture lasts; the action stays behind, counting nothing.
    auto fired = std::make_shared<int>(0);
    auto counting = std::make_shared<bool>(true);
    auto* control = qobject_cast<Control*>(button);
    outcome.counted = control != nullptr;
    if (control) {
        control->addTarget(ControlEvent::TouchUpInside, [fired, counting](Control*) {
            if (*counting)
                ++*fired;
        });
    }
    // The middle of what shows of the button inside the window.
    const QRectF onWindow(button->mapTo(window, QPoint(0, 0)), button->size());
    const QPointF start = onWindow.intersected(QRectF(window->rect())).center();
    const QPointF listBefore = target.list ? target.list->contentOffset() : QPointF();
    const QPointF pagerBefore = target.pager ? target.pager->contentOffset() : QPointF();
    switch (gesture) {
    case ButtonGesture::DragUp:
        driver.drag(start, start - QPointF(0, kDragUp), 10, DragRelease::AfterRest);
        break;
    case ButtonGesture::SwipeLeft:
        // Within the window: a swipe from a button near its left edge is shorter, and quick.
        driver.flick(start, QPointF(std::max<qreal>(kSwipeEnd, start.x() - window->width() * kSwipeWidth), start.y()));
        break;
    case ButtonGesture::Tap:
        driver.tapAt(window, start);
        break;
    }
    processEvents(10);
    advance(1);
    processEvents(10);
    *counting = false;
    outcome.fired = *fired;
    if (target.list)
        outcome.listScrolled = std::abs(target.list->contentOffset().y() - listBefore.y()) >= kScrolled;
    if (target.pager)
        outcome.pagerTurned = std::abs(target.pager->contentOffset().x() - pagerBefore.x()) >= target.pager->width() * kTurned;
    auto* still = qobject_cast<Control*>(target.button.data());
    outcome.leftHighlighted = still && still->isHighlighted();
    return outcome;
}

void expectOnlyATapFires(const ButtonInView& target, ButtonGesture gesture, const ButtonGestureOutcome& outcome)
{
    SCOPED_TRACE(testing::Message() << gesture);
    EXPECT_FALSE(outcome.leftHighlighted) << "the button is left lit";
    switch (gesture) {
    case ButtonGesture::Tap:
        if (outcome.counted)
            EXPECT_EQ(outcome.fired, 1) << "a tap fires the button";
        EXPECT_FALSE(outcome.listScrolled);
        EXPECT_FALSE(outcome.pagerTurned);
        break;
    case ButtonGesture::DragUp:
        EXPECT_EQ(outcome.fired, 0) << "a drag up fired the button";
        if (target.list)
            EXPECT_TRUE(outcome.listScrolled) << "a drag up that starts on the button scrolls the list";
        EXPECT_FALSE(outcome.pagerTurned);
        break;
    case ButtonGesture::SwipeLeft:
        EXPECT_EQ(outcome.fired, 0) << "a swipe fired the button";
        if (target.pager)
            EXPECT_TRUE(outcome.pagerTurned) << "a swipe that starts on the button turns the page";
        EXPECT_FALSE(outcome.listScrolled);
        break;
    }
}

} // namespace corvex::test
