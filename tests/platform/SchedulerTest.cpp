/*
 * Checks the Scheduler singleton in two modes. Under AppTest's virtual time, advance moves now()
 * and runs each due task in order. Under a RealClock installed through Scoped, tasks wait on the
 * event loop. Also covers SerialQueue ordering, runOnMain from another thread, and a wait longer
 * than a timer's int milliseconds.
 */
#include "platform/core/RealClock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/SerialQueue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using corvex::test::AppTest;

class SchedulerTest : public AppTest {};

// Nothing runs after 2.99; adding 0.01 runs the task, with now() reading its due time of 3.0, and
// later advances never run it again.
TEST_F(SchedulerTest, DelayedTaskRunsExactlyAtItsTime)
{
    auto& s = Scheduler::instance();
    int runs = 0;
    double ranAt = -1;
    s.after(3.0, [&] { ++runs; ranAt = s.now(); });
    s.advance(2.99);
    EXPECT_EQ(runs, 0);
    s.advance(0.01);
    EXPECT_EQ(runs, 1);
    EXPECT_DOUBLE_EQ(ranAt, 3.0);
    s.advance(10);
    EXPECT_EQ(runs, 1);
}

// cancel returns true only while the id is still scheduled, so the second call gives false.
TEST_F(SchedulerTest, CancelledTaskNeverRuns)
{
    auto& s = Scheduler::instance();
    bool ran = false;
    const auto id = s.after(1.0, [&] { ran = true; });
    EXPECT_TRUE(s.isScheduled(id));
    EXPECT_TRUE(s.cancel(id));
    EXPECT_FALSE(s.cancel(id));
    s.advance(5);
    EXPECT_FALSE(ran);
}

// Tasks due at the same time keep the order in which they were scheduled, after any task due
// earlier.
TEST_F(SchedulerTest, TasksRunInDueOrderThenSchedulingOrder)
{
    auto& s = Scheduler::instance();
    QStringList order;
    s.after(2.0, [&] { order << "b"; });
    s.after(1.0, [&] { order << "a"; });
    s.after(2.0, [&] { order << "c"; });
    s.advance(2.0);
    EXPECT_EQ(order, (QStringList{"a", "b", "c"}));
}

// A task added at 1.0 for 0.5 later falls due at 1.5, inside the advance to 2.0, so it runs in
// that same call, and now() ends at 2.0.
TEST_F(SchedulerTest, TaskScheduledByATaskRunsWithinTheSameAdvance)
{
    auto& s = Scheduler::instance();
    double second = -1;
    s.after(1.0, [&] { s.after(0.5, [&] { second = s.now(); }); });
    s.advance(2.0);
    EXPECT_DOUBLE_EQ(second, 1.5);
    EXPECT_DOUBLE_EQ(s.now(), 2.0);
}

// Runs at 60, 120 and 180. Cancelling its own id inside the third run stops it, so 600 seconds
// give three runs, not ten. id is set before any run, since nothing runs before advance.
TEST_F(SchedulerTest, RepeatingTaskRunsOnItsGridUntilCancelledFromInside)
{
    auto& s = Scheduler::instance();
    std::vector<double> times;
    Scheduler::TaskId id = 0;
    id = s.every(60.0, [&] {
        times.push_back(s.now());
        if (times.size() == 3)
            s.cancel(id);
    });
    s.advance(600);
    EXPECT_EQ(times, (std::vector<double>{60.0, 120.0, 180.0}));
}

// The worker only posts the task and ends; waitUntil spins the main loop until the task runs there
// and reports itself on the main thread.
TEST_F(SchedulerTest, RunOnMainFromAnotherThreadRunsOnTheMainThread)
{
    std::atomic<bool> onMain{false};
    std::atomic<bool> ran{false};
    QThread* worker = QThread::create([&] {
        Scheduler::instance().runOnMain([&] {
            onMain = Scheduler::isMainThread();
            ran = true;
        });
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(corvex::test::waitUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMain);
}

// The wall clock moves with virtual time: 1.5 seconds is exactly 1500 ms.
TEST_F(SchedulerTest, WallClockFollowsVirtualTime)
{
    auto& s = Scheduler::instance();
    const qint64 start = s.currentMSecsSinceEpoch();
    s.advance(1.5);
    EXPECT_EQ(s.currentMSecsSinceEpoch() - start, 1500);
}

// async does not run a task inline; isCurrent is false outside the queue and true inside its task.
TEST_F(SchedulerTest, SerialQueueRunsTasksInOrder)
{
    SerialQueue queue(QStringLiteral("send-audio-cmd-queue"));
    QStringList order;
    bool insideWasCurrent = false;
    queue.async([&] { order << "first"; insideWasCurrent = queue.isCurrent(); });
    queue.async([&] { order << "second"; });
    EXPECT_FALSE(queue.isCurrent());
    corvex::test::waitUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (QStringList{"first", "second"}));
    EXPECT_TRUE(insideWasCurrent);
}

// With the real clock, the tasks run off the main thread, and a mutex guards the vector. Leaving
// the block destroys the queue after all 50 tasks have run in order, so the size is checked right
// after.
TEST(SchedulerRealClock, SerialQueueOnAWorkerThreadKeepsOrderAndFinishesOnDestruction)
{
    corvex::Scoped<RealClock> clock;
    std::vector<int> seen;
    std::mutex mutex;
    {
        SerialQueue queue(QStringLiteral("worker"));
        for (int i = 0; i < 50; ++i) {
            queue.async([&, i] {
                EXPECT_FALSE(Scheduler::isMainThread());
                std::lock_guard lock(mutex);
                seen.push_back(i);
            });
        }
    }
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[size_t(i)], i);
}

// waitUntil runs the loop for up to 2000 ms; once the task runs, at least 0.049 seconds must have
// passed.
TEST(SchedulerRealClock, DelayedTaskRunsThroughTheEventLoop)
{
    auto& s = Scheduler::instance();
    corvex::Scoped<RealClock> clock;
    bool ran = false;
    const double start = s.now();
    s.after(0.05, [&] { ran = true; });
    EXPECT_TRUE(corvex::test::waitUntil([&] { return ran; }, 2000));
    EXPECT_GE(s.now() - start, 0.049);
}

// A task a month off: the real timer's wait is in int milliseconds, which end at 24.8 days. The
// wait must neither overflow (the timer refusing a negative time) nor make the task run early.
TEST(SchedulerRealClock, ATaskMonthsOffWaitsWithoutOverflowingTheTimer)
{
    // 30 days is 2,592,000,000 ms, past the int limit of 2,147,483,647. The far task must stay
    // pending, and no timer complaint may appear in the log; cancelling it keeps it out of the
    // singleton for later tests.
    auto& s = Scheduler::instance();
    corvex::Scoped<RealClock> clock;
    corvex::test::LogCapture log;
    bool farRan = false;
    bool nearRan = false;
    const auto far = s.after(30 * 24 * 60 * 60.0, [&] { farRan = true; });
    s.after(0.02, [&] { nearRan = true; });
    // Once the near one ran, the timer is armed for the far one.
    ASSERT_TRUE(corvex::test::waitUntil([&] { return nearRan; }, 2000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(farRan);
    EXPECT_TRUE(s.isScheduled(far));
    for (const auto& message : log.messages())
        EXPECT_FALSE(message.text.contains(QLatin1String("Timers cannot"))) << message.text.toStdString();
    s.cancel(far);
}
