// A touch that begins on a button inside a scroll view is the button's while the finger stays
// within a small slop: a tap fires it. Past the slop it is a drag: the innermost view that
// scrolls that way (a list upright, a pager sideways) scrolls with it, the button gets a cancel
// and fires nothing on release. Views that follow a drag themselves keep it. Driven through real
// mouse events on the window.
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/ScreenTest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

using corvex::test::DragRelease;

namespace {

// Every holder is 600 high. A scrolling list has 2000 of content, so it can scroll up to 1400; the
// Fixed list's content is also 600, so it has nothing to scroll.
constexpr qreal kHolderHeight = 600;
constexpr qreal kHolderListHeight = 2000;
// The button fills 200 to 280 of its holder, leaving room above for a 150-point upward drag from
// its middle.
constexpr qreal kKeyHeight = 80;

// What holds the button.
enum class ButtonHolder {
    List,         // an upright list
    Pager,        // a sideways pager of two pages
    PagerOfLists, // a pager whose pages are upright lists
    Fixed,        // a scroll view whose content fits (a panel's key area)
};

enum class ButtonMove { Tap, SmallWobble, DragUp, SwipeLeft, DragDown };

// Expected outcomes. listMoves means the list's y offset ends past 50; pagerTurns means the pager
// rests exactly one page over; fires means one TouchUpInside and no cancel, otherwise one
// TouchCancel and no fire.
struct ButtonDragCase {
    const char* name;
    ButtonHolder holder;
    ButtonMove gesture;
    bool listMoves;
    bool pagerTurns;
    bool fires;
};

class DragFromButton : public corvex::test::ScreenTest, public ::testing::WithParamInterface<ButtonDragCase> {
protected:
    // Nests window, then pager, then list, then button, leaving out the layers a case lacks: host
    // always points at the innermost container built so far. Pager puts the button straight on the
    // pager, and List and Fixed put the list on the window.
    void build(ButtonHolder holder)
    {
        const qreal width = window()->bounds().width();
        View* host = window();
        if (holder == ButtonHolder::Pager || holder == ButtonHolder::PagerOfLists) {
            pager = new ScrollView(QRectF(0, 0, width, kHolderHeight));
            pager->setPagingEnabled(true);
            // Two pages of the window's width, so a turned page leaves contentOffset().x() equal
            // to the width.
            pager->setContentSize(QSizeF(2 * width, kHolderHeight));
            window()->addSubview(pager);
            host = pager;
        }
        if (holder != ButtonHolder::Pager) {
            list = new ScrollView(QRectF(0, 0, width, kHolderHeight));
            list->setContentSize(QSizeF(width, holder == ButtonHolder::Fixed ? kHolderHeight : kHolderListHeight));
            host->addSubview(list);
            host = list;
        }
        key = new Button(QRectF(20, 200, width - 40, kKeyHeight));
        key->setTitle(QStringLiteral("确定"));
        host->addSubview(key);
        // The counters are read after the gesture; each may change at most once for the test to
        // pass.
        key->addTarget(ControlEvent::TouchUpInside, [this](Control*) { ++fired; });
        key->addTarget(ControlEvent::TouchCancel, [this](Control*) { ++cancelled; });
    }

    void perform(ButtonMove gesture)
    {
        // The button's middle in window coordinates, taken before the gesture, so every drag
        // starts on the button itself.
        const QPointF middle = key->mapTo(window(), QPointF(key->width() / 2, key->height() / 2));
        switch (gesture) {
        case ButtonMove::Tap:
            driver().tap(key);
            break;
        case ButtonMove::SmallWobble:
            // The wobble strays at most about 6.3 points from the start (3,-4 then -2,-6), which
            // the cases expect to stay within the slop and fire.
            driver().dragThrough({middle, middle + QPointF(3, -4), middle + QPointF(-2, -6)});
            break;
        case ButtonMove::DragUp:
            driver().drag(middle, middle - QPointF(0, 150), 10, DragRelease::AfterRest);
            break;
        case ButtonMove::DragDown:
            driver().drag(middle, middle + QPointF(0, 150), 10, DragRelease::AfterRest);
            break;
        case ButtonMove::SwipeLeft:
            // A flick leftward over 60% of the width, enough for the cases that expect the pager
            // to turn a page.
            driver().flick(middle, middle - QPointF(window()->bounds().width() * 0.6, 0));
            break;
        }
        // Advances time and drains events so that scrolling and paging settle before any offset is
        // read.
        corvex::test::advance(1);
        corvex::test::processEvents(10);
    }

    // pager and list stay null when build() does not make them, and the test checks only those
    // present.
    ScrollView* pager = nullptr;
    ScrollView* list = nullptr;
    Button* key = nullptr;
    int fired = 0;
    int cancelled = 0;
};

TEST_P(DragFromButton, ScrollsOrPagesAndFiresOnlyOnATap)
{
    const ButtonDragCase& c = GetParam();
    build(c.holder);
    perform(c.gesture);
    // A 150-point drag still clears 50 after the slop is taken, while a tap or a sideways swipe
    // leaves the list at 0.
    if (list)
        EXPECT_EQ(list->contentOffset().y() > 50, c.listMoves) << list->contentOffset().y();
    if (pager)
        EXPECT_EQ(pager->contentOffset().x(), c.pagerTurns ? pager->width() : 0);
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    // Every gesture that does not fire ends in exactly one cancel, even on the Fixed area where
    // nothing scrolls.
    EXPECT_EQ(cancelled, c.fires ? 0 : 1) << "a drag ends the button's touch with a cancel";
    EXPECT_FALSE(key->isHighlighted()) << "no highlight is left";
}

// Each case is named after its name field, which also becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragFromButton,
    ::testing::Values(ButtonDragCase{"TapOnAListsButton", ButtonHolder::List, ButtonMove::Tap, false, false, true},
                      ButtonDragCase{"WobbleWithinTheSlop", ButtonHolder::List, ButtonMove::SmallWobble, false, false, true},
                      ButtonDragCase{"DragUpScrollsTheList", ButtonHolder::List, ButtonMove::DragUp, true, false, false},
                      ButtonDragCase{"SwipeAcrossAListFiresNothing", ButtonHolder::List, ButtonMove::SwipeLeft, false, false, false},
                      ButtonDragCase{"TapOnAPagersButton", ButtonHolder::Pager, ButtonMove::Tap, false, false, true},
                      ButtonDragCase{"SwipeLeftTurnsThePage", ButtonHolder::Pager, ButtonMove::SwipeLeft, false, true, false},
                      ButtonDragCase{"DragUpOnAPagerFiresNothing", ButtonHolder::Pager, ButtonMove::DragUp, false, false, false},
                      ButtonDragCase{"TapInAPagerOfLists", ButtonHolder::PagerOfLists, ButtonMove::Tap, false, false, true},
                      ButtonDragCase{"DragUpScrollsTheInnerList", ButtonHolder::PagerOfLists, ButtonMove::DragUp, true, false, false},
                      ButtonDragCase{"SwipeLeftTurnsTheOuterPage", ButtonHolder::PagerOfLists, ButtonMove::SwipeLeft, false, true, false},
                      ButtonDragCase{"TapOnAFittingKeyArea", ButtonHolder::Fixed, ButtonMove::Tap, false, false, true},
                      ButtonDragCase{"DragDownOnAFittingKeyAreaSendsNothing", ButtonHolder::Fixed, ButtonMove::DragDown, false, false, false},
                      ButtonDragCase{"SwipeOnAFittingKeyAreaSendsNothing", ButtonHolder::Fixed, ButtonMove::SwipeLeft, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Views that follow a drag themselves keep it: the list around them stays put.
class DragOnAFollower : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A scrolling list like the List case: 600 high with 2000 of content.
        list = new ScrollView(QRectF(0, 0, window()->bounds().width(), kHolderHeight));
        list->setContentSize(QSizeF(window()->bounds().width(), kHolderListHeight));
        window()->addSubview(list);
    }
    ScrollView* list = nullptr;
};

TEST_F(DragOnAFollower, ASliderKeepsItsDragInAList)
{
    auto* slider = new Slider(QRectF(20, 200, 300, 40));
    slider->setValue(0);
    list->addSubview(slider);
    // Starts 14 points into the slider at value 0, near its low end, so a 150-point move to the
    // right should carry the value past 0.3.
    const QPointF start = slider->mapTo(window(), QPointF(14, 20));
    // The 60 points upward would scroll the list if the slider let the drag go, so the list must
    // stay at 0.
    driver().drag(start, start + QPointF(150, -60), 10, DragRelease::AfterRest);
    corvex::test::advance(1);
    EXPECT_EQ(list->contentOffset().y(), 0);
    EXPECT_GT(slider->value(), 0.3f);
}

TEST_F(DragOnAFollower, ATextFieldKeepsItsDragInAList)
{
    auto* field = new TextField(QRectF(20, 200, 300, 40));
    field->setText(QStringLiteral("上海东方卫视"));
    list->addSubview(field);
    const QPointF start = field->mapTo(window(), QPointF(10, 20));
    // A straight 150-point upward drag from inside the field, which a button in the same list
    // would hand to the list.
    driver().drag(start, start + QPointF(0, -150), 10, DragRelease::AfterRest);
    corvex::test::advance(1);
    EXPECT_EQ(list->contentOffset().y(), 0);
}

} // namespace
