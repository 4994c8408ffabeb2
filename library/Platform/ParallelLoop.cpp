/*
 * Hands out step indexes from one atomic counter, from which the caller's thread and the helpers
 * draw through the same closure. The state it captures lives on run()'s stack, so the helpers must
 * be joined before run() returns or rethrows.
 */
#include "Platform/ParallelLoop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Zovo {

void ParallelLoop::run(std::size_t steps, int threads, const std::function<void(std::size_t)>& step)
{
    std::atomic<std::size_t> next{0};
    std::mutex failedMutex;
    std::exception_ptr failed;
    auto work = [&] {
        try {
            for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < steps;
                 i = next.fetch_add(1, std::memory_order_relaxed))
                step(i);
        } catch (...) {
            // No thread takes a further step; the first exception reaches the caller once all are joined.
            next.store(steps, std::memory_order_relaxed);
            const std::lock_guard lock(failedMutex);
            if (!failed)
                failed = std::current_exception();
        }
    };
    // For 3 steps and 8 threads this is min(7, 2) = 2 helpers; no steps, or `threads` below 2,
    // gives none.
    const std::size_t helpers = std::min<std::size_t>(std::size_t(std::max(threads, 1)) - 1, steps > 0 ? steps - 1 : 0);
    std::vector<std::thread> started;
    // Reserved now, so that growing the vector can't throw while helpers are running.
    started.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            started.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are do the rest
        }
    }
    work();
    for (std::thread& thread : started)
        thread.join();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace Zovo
