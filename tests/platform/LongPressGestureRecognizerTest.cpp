// A long press on the virtual clock.
#include "tests/platform/ScreenViewsFixture.h"

using corvex::test::advance;
using corvex::test::PaintCounter;
using corvex::test::processEvents;

namespace {

using LongPressGestureRecognizerTest = ScreenViewsFixture;

TEST_F(LongPressGestureRecognizerTest, LongPressBeginsAfterHalfASecondOfTheVirtualClock)
{
    auto* target = new View(QRectF(0, 100, 200, 200));
    canvas()->addSubview(target);
    QList<GestureRecognizer::State> states;
    // The callback records each state the recognizer reports, so the expectations below can check
    // both which states came and their order.
    target->addGestureRecognizer(new LongPressGestureRecognizer([&](GestureRecognizer* g) { states.append(g->state()); }));
    // A 0.3-second hold is released too early, so the recognizer reports nothing.
    driver().longPress(target, 0.3);
    EXPECT_TRUE(states.isEmpty());
    // A 0.6-second hold begins the press while held, then ends it on release.
    driver().longPress(target, 0.6);
    EXPECT_EQ(states, QList<GestureRecognizer::State>({GestureRecognizer::State::Began, GestureRecognizer::State::Ended}));
}

} // namespace
