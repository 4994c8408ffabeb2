#include "Platform/ParallelLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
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
        EXPECT_LE(mostRunning, std::max(c.threads, 1));
        EXPECT_LE(int(threads.size()), std::max(c.threads, 1));
        if (c.threads <= 1 && c.steps > 0) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id()) << "one thread: the caller's";
        }
    }
}
