/*
 * Exercises a queue that runs work inline on the calling thread, hands its result back and lets
 * one thread in at a time. Different queues may be entered inside one another, but entering one
 * that the same thread still holds must end the process with a message naming it. Each test builds
 * its own queues, so none depends on another.
 */
#include "Platform/SerialQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using Zovo::SerialQueue;

TEST(SerialQueue, RunsOnTheCallersThreadAndHandsBackTheResult)
{
    SerialQueue queue("HideServiceProgressQueue");
    EXPECT_EQ(queue.label(), "HideServiceProgressQueue");
    EXPECT_EQ(queue.sync([] { return std::this_thread::get_id(); }), std::this_thread::get_id());

    // A move-only result: this compiles only if the value is moved out, not copied.
    const std::unique_ptr<int> owned = queue.sync([] { return std::make_unique<int>(7); });
    EXPECT_EQ(*owned, 7);
    int target = 1;
    // Without the explicit return type the lambda would return a copy of the int, and the write
    // below could not reach target.
    int& reference = queue.sync([&]() -> int& { return target; });
    reference = 5;
    EXPECT_EQ(target, 5);
    bool ran = false;
    queue.sync([&] { ran = true; }); // one thread may enter again once it has left
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, WorkFromManyThreadsNeverOverlaps)
{
    SerialQueue queue("Counter");
    int inside = 0;
    int mostInside = 0;
    int count = 0; // plain ints: only the queue keeps them consistent (and TSan quiet)
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                queue.sync([&] {
                    // Run one at a time, inside goes from 0 to 1 and back; a second thread in
                    // between could record 2.
                    mostInside = std::max(mostInside, ++inside);
                    ++count;
                    --inside;
                });
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(count, 16000);
    EXPECT_EQ(mostInside, 1);
}

TEST(SerialQueue, DifferentQueuesNest)
{
    SerialQueue sync("HideServiceSyncQueue");
    SerialQueue write("HideServiceWriteQueue");
    EXPECT_EQ(sync.sync([&] { return write.sync([] { return 42; }); }), 42);
    // Both are free again for another thread (taken in the same order: TSan checks it).
    std::thread([&] { sync.sync([&] { write.sync([] {}); }); }).join();
}

TEST(SerialQueueDeathTest, EnteringAgainFromTheHoldingThreadAbortsWithTheLabel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SerialQueue queue("HideServiceSyncQueue");
    EXPECT_DEATH(queue.sync([&] { queue.sync([] {}); }), "\"HideServiceSyncQueue\".*entered again");

    // Through another queue: outer → inner → outer.
    SerialQueue outer("Outer");
    SerialQueue inner("Inner");
    // The queue entered last is inner, so looking only at the latest one held would miss this.
    EXPECT_DEATH(outer.sync([&] { inner.sync([&] { outer.sync([] {}); }); }), "\"Outer\"");
}
