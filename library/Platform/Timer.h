#pragma once

#include "Platform/TimerScheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Zovo {

// Handle to a repeating timer of a TimerScheduler. Copies share one timer. A running timer
// keeps going when its handles are gone; only stop() ends it. The tick function and what it
// captures live until the timer is stopped and its last tick has ended.
// Thread-safety: handles may be copied to and used from any thread; the scheduler guards the timer
// they share.
class Timer {
public:
    using Tick = std::function<void(Timer& self)>;

    Timer() = default;

    // A timer on the process-wide scheduler: first tick at once, then every `interval`.
    static Timer start(std::chrono::nanoseconds interval, Tick tick);

    // No tick starts after this returns. Called from another thread, it also waits until a
    // running tick of this timer has ended (and its tick function is released); called from
    // inside the tick, it returns at once and the tick finishes normally. Two ticks that stop
    // each other's timers would wait for each other.
    void stop();
    // Asks for one tick as soon as a worker is free, off the timer's grid (which stays as it was),
    // for work that ends between ticks and shouldn't wait for the next one. A tick that starts
    // after this call answers it: one already waiting for a worker does, and one running now is
    // followed by another. Nothing on a stopped timer.
    void tickSoon();
    // Started and not yet stopped.
    bool isActive() const;

private:
    friend class TimerScheduler;
    explicit Timer(std::shared_ptr<TimerScheduler::State> state) : m_state(std::move(state)) {}

    std::shared_ptr<TimerScheduler::State> m_state;
};

} // namespace Zovo
