#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/VirtualClock.h"
#include "platform/ui/View.h"
#include "tests/support/TestSupport.h"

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
