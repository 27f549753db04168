#include "platform/audio/AudioOutput.h"
#include "platform/audio/FileAudioOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/Seam.h"
#include "platform/core/VirtualClock.h"
#include "tests/support/RecordingAudioOutput.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A class with a seam of its own, to see the seam's rules without the app's instances.
struct Counter {
    int value = 0;
    static corvex::Seam<Counter>& seam()
    {
        static corvex::Seam<Counter> seam([] { return std::make_shared<Counter>(); });
        return seam;
    }
};

TEST(Seam, ScopesMayEndInAnyOrderAndEachTakesOutOnlyItsOwn)
{
    const auto own = Counter::seam().get();
    auto first = std::make_unique<corvex::Scoped<Counter>>();
    auto second = std::make_unique<corvex::Scoped<Counter>>();
    EXPECT_EQ(Counter::seam().get(), second->get());
    first.reset(); // ends out of order: the later one stays in use
    EXPECT_EQ(Counter::seam().get(), second->get());
    second.reset();
    EXPECT_EQ(Counter::seam().get(), own);
}

TEST(Seam, AnEmptyScopeMakesTheDefaultOnFirstUseAndDropsItAtTheEnd)
{
    const auto own = Counter::seam().get();
    std::weak_ptr<Counter> made;
    {
        corvex::Scoped<Counter> fresh(nullptr);
        made = Counter::seam().get();
        EXPECT_NE(made.lock(), own);
        EXPECT_EQ(Counter::seam().get(), made.lock());
    }
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(Counter::seam().get(), own);
}

// The suite keeps a file output and the real clock in place; its first test replaces both
// through scoped objects, and the second (run next in the same process) finds the suite's own
// ones again, with nothing the first scheduled left to run.
class ScopedSeamOrder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        suiteOutput = std::make_unique<corvex::Scoped<FileAudioOutput>>(
            std::make_shared<FileAudioOutput>(QStringLiteral("/nonexistent/ir-audio")));
    }
    static void TearDownTestSuite() { suiteOutput.reset(); }

    static inline std::unique_ptr<corvex::Scoped<FileAudioOutput>> suiteOutput;
    static inline std::shared_ptr<Clock> clockBefore;
    static inline bool firstRan = false;
    static inline bool leftoverRan = false;
};

TEST_F(ScopedSeamOrder, FirstInstallsARecorderAndAVirtualClock)
{
    clockBefore = Clock::seam().get();
    {
        corvex::Scoped<corvex::test::RecordingAudioOutput> output;
        corvex::Scoped<VirtualClock> clock;
        EXPECT_EQ(AudioOutput::current(), output.get());
        EXPECT_TRUE(Scheduler::instance().isVirtual());
        Scheduler::instance().after(5.0, [] { leftoverRan = true; });
        Scheduler::instance().advance(1.0);
        EXPECT_DOUBLE_EQ(Scheduler::instance().now(), 1.0);
    }
    firstRan = true;
}

TEST_F(ScopedSeamOrder, NextFindsThePreviousOnesInPlace)
{
    if (!firstRan)
        GTEST_SKIP() << "run with the test before it, in one process";
    EXPECT_EQ(AudioOutput::current(), suiteOutput->get());
    EXPECT_EQ(Clock::seam().get(), clockBefore);
    EXPECT_FALSE(Scheduler::instance().isVirtual());
    EXPECT_EQ(Scheduler::instance().pendingCount(), 0);
    EXPECT_FALSE(leftoverRan);
}

} // namespace
