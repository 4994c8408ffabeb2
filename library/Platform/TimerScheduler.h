#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Zovo {

class Timer;

// Runs repeating timers: one scheduler thread keeps the deadlines and hands due ticks to a
// small bounded pool of worker threads of its own. Threads start on first use.
// Ticks of one timer never overlap: a deadline that passes while the previous tick still
// runs (or waits for a worker) is skipped, not queued up. Ticks must not throw.
// Thread-safety: every member may be called from any thread, ticks included; one mutex guards the
// timers.
class TimerScheduler {
public:
    using Clock = std::chrono::steady_clock;

    explicit TimerScheduler(int maxWorkers = defaultMaxWorkers());
    // Stops every timer, waits for running ticks to end and joins the threads.
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // The process-wide scheduler, created on first use and shut down at process exit.
    static TimerScheduler& shared();
    static int defaultMaxWorkers();

    // Starts a timer whose first tick is due at once, then every `interval` (at least 1 ms).
    // The tick gets the timer's own handle, so it can stop it. An empty tick gives an
    // inactive handle.
    Timer schedule(std::chrono::nanoseconds interval, std::function<void(Timer&)> tick);

    int maxWorkers() const;
    // Worker threads started so far (never more than maxWorkers()).
    int workerCount() const;

    struct State;
    class Core;

private:
    friend class Timer;
    static void stop(const std::shared_ptr<State>& state);
    static void tickSoon(const std::shared_ptr<State>& state);
    static bool isActive(const std::shared_ptr<State>& state);

    std::shared_ptr<Core> m_core;
};

} // namespace Zovo
