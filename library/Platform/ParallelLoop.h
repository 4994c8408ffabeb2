#pragma once

#include <cstddef>
#include <functional>

namespace Zovo {

// Runs the steps of one job on a few threads at once: the caller's own and up to `threads` - 1
// started for the call, each taking the next step not yet taken, so no step runs twice and the
// threads finish close together however uneven the steps are. run() returns once every step has
// ended and every thread it started is joined. A thread that can't be started leaves its share to
// the others; with `threads` 1 (or one step) everything runs on the caller's thread. A step that
// throws ends the loop early: steps not yet taken are skipped, and run() rethrows the first
// exception once every thread has ended.
// Thread-safety: run() may be called from any thread, several calls at once; `step` is called on
// several threads at once and must be safe for that.
class ParallelLoop {
public:
    ParallelLoop() = delete;

    static void run(std::size_t steps, int threads, const std::function<void(std::size_t)>& step);
};

} // namespace Zovo
