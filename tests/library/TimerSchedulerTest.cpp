/*
 * Checks timers against the real steady clock: when ticks start, that ticks of one timer never
 * overlap, and what stopping promises. Callbacks record into shared counters or a TickLog while
 * the test thread polls with waitFor, then stops the timer and compares the results with bounds
 * worked out from elapsed time. Those bounds limit how early or how often a tick may come, so a
 * slow machine does not break them. A weak pointer to a captured value shows when a callback has
 * been released.
 */
#include "Platform/Timer.h"
#include "Platform/TimerScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Zovo::Timer;
using Zovo::TimerScheduler;

namespace {

// Polls about once a millisecond. The predicate is tested before the deadline, so it runs at least
// once, and one that already holds returns true without sleeping, even with a zero timeout.
template<class Predicate>
bool waitFor(Predicate done, std::chrono::milliseconds timeout = 10s)
{
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Start times of a timer's ticks, and the most ticks of it that ran at the same time.
struct TickLog {
    std::mutex mutex;
    std::vector<Clock::time_point> starts;
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};

    // Counts the caller as running and returns the number of this tick, starting at 1. Each call
    // needs a matching leave(), or later ticks would seem to overlap.
    int enter()
    {
        const int now = ++running;
        int most = mostRunning.load();
        // A failed exchange reloads most, so the loop tries again only while this thread's number
        // is still the larger; a higher maximum set by another thread is never overwritten.
        while (now > most && !mostRunning.compare_exchange_weak(most, now)) {}
        // The lock covers only the vector; the two counters are atomic and are updated before it
        // is taken.
        const std::lock_guard lock(mutex);
        starts.push_back(Clock::now());
        return int(starts.size());
    }
    void leave() { --running; }
    int count()
    {
        const std::lock_guard lock(mutex);
        return int(starts.size());
    }
};

} // namespace

TEST(TimerScheduler, FirstTickIsDueAtOnce)
{
    TimerScheduler scheduler;
    // The callback shares ownership of the counter. Locals declared after the scheduler are
    // destroyed before it, so a plain reference could dangle if a tick were still running when the
    // test ends.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    Timer timer = scheduler.schedule(1h, [ticks](Timer&) { ++*ticks; });
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(waitFor([&] { return *ticks == 1; })) << "an hour-long interval still ticks at once";
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(*ticks, 1);
}

TEST(TimerScheduler, TicksRepeatNoFasterThanTheInterval)
{
    TimerScheduler scheduler;
    constexpr auto interval = 20ms;
    auto log = std::make_shared<TickLog>();
    const Clock::time_point scheduled = Clock::now();
    Timer timer = scheduler.schedule(interval, [log](Timer&) {
        log->enter();
        log->leave();
    });
    ASSERT_TRUE(waitFor([&] { return log->count() >= 6; }));
    // Lets at least 15 more intervals pass, so that the upper bound below is tested over a longer
    // run.
    std::this_thread::sleep_for(300ms);
    timer.stop();
    // Read after stop(), so the window covers each recorded start. With 410 ms elapsed, the
    // division gives 20 whole intervals and the limit is 21 ticks.
    const Clock::time_point stopped = Clock::now();

    const std::lock_guard lock(log->mutex);
    // Tick k is never due before the k-th interval after scheduling, however late it runs.
    for (size_t k = 0; k < log->starts.size(); ++k)
        EXPECT_GE(log->starts[k], scheduled + k * interval) << "tick " << k;
    // Over the whole window, one tick per interval at most (plus the first).
    EXPECT_LE(log->starts.size(), size_t((stopped - scheduled) / interval) + 1);
}

TEST(TimerScheduler, SlowTicksNeverOverlapAndMissedTicksAreNotQueued)
{
    TimerScheduler scheduler;
    constexpr auto interval = 5ms;
    auto log = std::make_shared<TickLog>();
    // Holds the raw clock count, which fits an atomic integer; it is turned back into a time point
    // below.
    auto slowEnded = std::make_shared<std::atomic<Clock::rep>>(0);
    Timer timer = scheduler.schedule(interval, [log, slowEnded](Timer&) {
        if (log->enter() == 1) {
            std::this_thread::sleep_for(200ms); // about 40 deadlines pass meanwhile
            *slowEnded = Clock::now().time_since_epoch().count();
        }
        log->leave();
    });
    ASSERT_TRUE(waitFor([&] { return log->count() >= 3; }));
    std::this_thread::sleep_for(50ms);
    timer.stop();
    const Clock::time_point stopped = Clock::now();

    EXPECT_EQ(log->mostRunning, 1);
    const Clock::time_point slowEnd{Clock::duration(slowEnded->load())};
    const std::lock_guard lock(log->mutex);
    // The slow tick started before slowEnd and is not counted. If stopping came 60 ms after it,
    // the limit would be 60 / 5 + 2 = 14, well under a burst of 40.
    const auto after = std::count_if(log->starts.begin(), log->starts.end(),
                                     [&](Clock::time_point start) { return start >= slowEnd; });
    // Queued-up deadlines would fire in a burst of about 40 right after the slow tick.
    EXPECT_LE(after, (stopped - slowEnd) / interval + 2);
}

TEST(TimerScheduler, StopFromInsideTheTick)
{
    TimerScheduler scheduler;
    auto ticks = std::make_shared<std::atomic<int>>(0);
    auto stillActive = std::make_shared<std::atomic<bool>>(true);
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    Timer timer = scheduler.schedule(2ms, [ticks, stillActive, captured](Timer& self) {
        if (++*ticks == 3) {
            self.stop();
            *stillActive = self.isActive();
        }
    });
    // Drops the test's own reference, so watch can expire only once the callback itself is
    // destroyed.
    captured.reset();
    ASSERT_TRUE(waitFor([&] { return watch.expired(); })) << "the tick is released after its last run";
    // Room for about 25 more intervals, in which a timer that had not really stopped would push
    // the count past 3.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*ticks, 3);
    EXPECT_FALSE(*stillActive);
    EXPECT_FALSE(timer.isActive());
    timer.stop(); // again, from outside: nothing to wait for
}

TEST(TimerScheduler, StopFromAnotherThreadWaitsForTheRunningTick)
{
    TimerScheduler scheduler;
    auto ticks = std::make_shared<std::atomic<int>>(0);
    auto entered = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    // A default capture takes only the variables the body names, so captured is mentioned there
    // just to be held by the callback.
    Timer timer = scheduler.schedule(2ms, [=](Timer&) {
        if (++*ticks == 1) {
            *entered = true;
            std::this_thread::sleep_for(150ms);
            *finished = true;
        }
        (void)captured;
    });
    captured.reset();
    ASSERT_TRUE(waitFor([&] { return entered->load(); }));
    // Stops through a copy of the handle, which must act on the same timer. The join makes sure
    // stop() has returned before the checks.
    std::thread([&] { Timer(timer).stop(); }).join();
    EXPECT_TRUE(*finished) << "stop() returned while the tick still ran";
    EXPECT_TRUE(watch.expired()) << "stop() returned before the tick was released";
    const int seen = *ticks;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*ticks, seen);
}

// With an hour between deadlines, only tickSoon() can bring the ticks after the first.
TEST(TimerScheduler, TickSoonRunsATickOffTheGrid)
{
    TimerScheduler scheduler;
    auto ticks = std::make_shared<std::atomic<int>>(0);
    Timer timer = scheduler.schedule(1h, [ticks](Timer&) { ++*ticks; });
    // The first tick has to be seen before asking for another, otherwise the request could be made
    // before that tick had even begun.
    ASSERT_TRUE(waitFor([&] { return *ticks == 1; }));
    timer.tickSoon();
    EXPECT_TRUE(waitFor([&] { return *ticks == 2; }));
    Timer(timer).tickSoon(); // through another handle of the same timer
    EXPECT_TRUE(waitFor([&] { return *ticks == 3; }));
    timer.stop();
    timer.tickSoon();
    EXPECT_FALSE(timer.isActive());
}

// A request that comes while a tick runs is answered by a tick after it, not lost in it.
TEST(TimerScheduler, TickSoonDuringATickIsFollowedByAnother)
{
    TimerScheduler scheduler;
    auto ticks = std::make_shared<std::atomic<int>>(0);
    auto entered = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto log = std::make_shared<TickLog>();
    Timer timer = scheduler.schedule(1h, [=](Timer&) {
        log->enter();
        if (++*ticks == 1) {
            *entered = true;
            while (!*release)
                std::this_thread::sleep_for(1ms);
        }
        log->leave();
    });
    ASSERT_TRUE(waitFor([&] { return entered->load(); }));
    // The first tick is held in its loop until release is set, so both requests surely arrive
    // while it runs. The wait below looks for a count of 2, one further tick for the pair.
    timer.tickSoon();
    timer.tickSoon();
    *release = true;
    EXPECT_TRUE(waitFor([&] { return *ticks == 2; }));
    timer.stop();
    EXPECT_EQ(log->mostRunning, 1) << "the tick asked for waits for the running one";
}

TEST(TimerScheduler, HandlesWithoutATimer)
{
    TimerScheduler scheduler;
    Timer none;
    none.stop();
    none.tickSoon();
    EXPECT_FALSE(none.isActive());
    // A null callback yields a handle that is inactive from the start, just like a
    // default-constructed one.
    Timer empty = scheduler.schedule(1ms, nullptr);
    EXPECT_FALSE(empty.isActive());
    empty.stop();
}

TEST(TimerScheduler, ManyTimersShareTheBoundedPool)
{
    // Eight ticks of 10 ms on two workers take about 40 ms a round, far longer than the 5 ms
    // interval, so timers must compete for a worker.
    TimerScheduler scheduler(2);
    auto log = std::make_shared<TickLog>(); // shared by every timer: counts ticks running at once
    std::vector<std::shared_ptr<std::atomic<int>>> counts;
    std::vector<Timer> timers;
    for (int i = 0; i < 8; ++i) {
        auto count = std::make_shared<std::atomic<int>>(0);
        counts.push_back(count);
        timers.push_back(scheduler.schedule(5ms, [log, count](Timer&) {
            log->enter();
            ++*count;
            std::this_thread::sleep_for(10ms);
            log->leave();
        }));
    }
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(counts.begin(), counts.end(), [](const auto& count) { return *count >= 2; });
    })) << "every timer gets its turn";
    for (Timer& timer : timers)
        timer.stop();
    EXPECT_LE(log->mostRunning, 2);
    EXPECT_LE(scheduler.workerCount(), 2);
    EXPECT_GE(scheduler.workerCount(), 1);
}

TEST(TimerScheduler, DestroyingTheSchedulerWaitsForTicksAndStopsTimers)
{
    auto entered = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    // Declared outside the block so that both handles outlive the scheduler.
    Timer slow;
    Timer idle;
    {
        TimerScheduler scheduler;
        slow = scheduler.schedule(1ms, [=](Timer&) {
            // exchange() returns the old value, so only the first tick sleeps and later ones pass
            // straight through.
            if (!entered->exchange(true)) {
                std::this_thread::sleep_for(100ms);
                *finished = true;
            }
            (void)captured;
        });
        // This callback holds a second reference to the captured value, so watch expires only if
        // the idle timer's callback is released as well.
        idle = scheduler.schedule(1h, [captured](Timer&) {});
        captured.reset();
        // Leaves the block once the slow tick has begun, so the scheduler's destructor normally
        // meets it still asleep and has to wait.
        ASSERT_TRUE(waitFor([&] { return entered->load(); }));
    }
    EXPECT_TRUE(*finished);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(slow.isActive());
    EXPECT_FALSE(idle.isActive());
    slow.stop(); // handles outliving their scheduler stay usable
}

// Left running on purpose: the process-wide scheduler must shut down cleanly at exit.
TEST(TimerScheduler, SharedSchedulerRunsUntilProcessExit)
{
    auto ticks = std::make_shared<std::atomic<int>>(0);
    // The callback's share of the counter keeps it valid for ticks that come after the test has
    // returned.
    const Timer timer = Timer::start(100ms, [ticks](Timer&) { ++*ticks; });
    EXPECT_TRUE(waitFor([&] { return *ticks >= 2; }));
    EXPECT_TRUE(timer.isActive());
    EXPECT_LE(TimerScheduler::shared().workerCount(), TimerScheduler::shared().maxWorkers());
}
