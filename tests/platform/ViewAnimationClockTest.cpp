#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"
#include "tests/platform/ScreenViewsFixture.h"

#include <gtest/gtest.h>

#include <optional>

// Animations are driven by one shared ticker on the scheduler. A clock replaced while an
// animation ran (one test ending mid-animation, the next one starting) drops that ticker; the
// animations that come after must still run to their end.
TEST(ViewAnimationClock, AnimationsRunAfterTheClockWasReplacedMidAnimation)
{
    View view(QRectF(0, 0, 10, 10));
    {
        std::optional<corvex::Scoped<VirtualClock>> first;
        first.emplace();
        View::animate(1.0, [&] { view.setFrame(QRectF(100, 0, 10, 10)); });
        Scheduler::instance().advance(0.2);
        first.reset(); // its pending ticker goes with it
    }
    corvex::Scoped<VirtualClock> second;
    View::animate(0.3, [&] { view.setFrame(QRectF(200, 0, 10, 10)); });
    Scheduler::instance().advance(1.0);
    EXPECT_EQ(view.geometry().x(), 200);
    EXPECT_FALSE(view.isAnimating());
}

namespace {

using ViewAnimationClockTest = ScreenViewsFixture;

TEST_F(ViewAnimationClockTest, AnAnimationLeftOnAnEarlierClockDoesNotStallTheAnimationsOfTheNextOne)
{
    View view(QRectF(0, 0, 10, 10));
    bool staleFinished = false;
    {
        // An earlier clock (an earlier test's) goes with an animation still running.
        corvex::Scoped<VirtualClock> earlier;
        View::animate(5.0, [&view] { view.setFrame(QRectF(0, 0, 20, 20)); }, [&staleFinished](bool) { staleFinished = true; });
        corvex::test::advance(1);
    }
    corvex::Scoped<VirtualClock> later;
    bool finished = false;
    View::animate(0.3, [&view] { view.setFrame(QRectF(0, 0, 30, 30)); }, [&finished](bool) { finished = true; });
    corvex::test::advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view.frame(), QRectF(0, 0, 30, 30));
    // The left-over animation belongs to the gone clock: it is dropped, not finished late.
    EXPECT_FALSE(staleFinished);
}

} // namespace
