/*
 * Drives ParallelLoop::run with counting lambdas and checks two promises: an index runs exactly
 * once within the thread limit, and an exception from a step reaches the caller after the running
 * steps have ended. The lambdas may run on several threads at once, so their shared counters are
 * atomics and the set of thread ids sits behind a mutex.
 */
#include "Platform/ParallelLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using Zovo::ParallelLoop;

TEST(ParallelLoop, EveryStepRunsOnceOnAtMostTheThreadsAsked)
{
    const struct {
        std::size_t steps;
        int threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 1}, {1000, 4}, {1000, 0}, {1000, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps on " << c.threads << " threads");
        std::vector<std::atomic<int>> runs(c.steps);
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        std::mutex mutex;
        std::set<std::thread::id> threads;
        ParallelLoop::run(c.steps, c.threads, [&](std::size_t i) {
            const int now = ++running;
            int most = mostRunning.load();
            // Raises the maximum without a lock: a failed exchange reloads most, so the loop ends
            // once another thread has stored a value at least as high as now.
            while (now > most && !mostRunning.compare_exchange_weak(most, now)) {}
            ++runs[i];
            {
                const std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            --running;
        });
        for (std::size_t i = 0; i < c.steps; ++i)
            EXPECT_EQ(runs[i], 1) << "step " << i;
        // A limit of 0 or -2 counts as one thread, so the bound there is max(-2, 1) = 1.
        EXPECT_LE(mostRunning, std::max(c.threads, 1));
        EXPECT_LE(int(threads.size()), std::max(c.threads, 1));
        if (c.threads <= 1 && c.steps > 0) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id()) << "one thread: the caller's";
        }
    }
}

TEST(ParallelLoop, AThrowingStepStopsTheLoopAndReachesTheCallerAfterTheOthersEnd)
{
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::atomic<int> running{0};
        std::atomic<int> ran{0};
        try {
            ParallelLoop::run(10'000, threads, [&](std::size_t i) {
                ++running;
                ++ran;
                if (i == 10) {
                    // The throw skips the decrement at the end of the lambda, so the count is
                    // lowered here first; otherwise running would end at 1.
                    --running;
                    throw std::runtime_error("step 10");
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                --running;
            });
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "step 10");
        }
        EXPECT_EQ(running, 0) << "every step had ended before run() returned";
        // The whole loop takes well over 100 ms; the steps left after the throw are skipped.
        EXPECT_LT(ran, 5000);
    }
}
