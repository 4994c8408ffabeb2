#include "Platform/TimerScheduler.h"

#include "Platform/CoreCount.h"
#include "Platform/Timer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

namespace Zovo {

// One timer. `tick` is released (under the core's mutex) once the timer is stopped and no
// tick runs; while a tick runs, only its worker touches `tick`.
struct TimerScheduler::State {
    State(std::shared_ptr<Core> owner, Clock::duration every, Timer::Tick function)
        : core(std::move(owner)),
          interval(every),
          tick(std::move(function))
    {
    }

    const std::shared_ptr<Core> core;
    const Clock::duration interval;
    Timer::Tick tick;
    bool stopped = false;
    bool queued = false;  // handed to the pool, not yet started
    bool running = false; // a tick runs on `runner`
    bool again = false;   // tickSoon() came while a tick ran: another follows it
    std::thread::id runner;
};

class TimerScheduler::Core : public std::enable_shared_from_this<Core> {
public:
    explicit Core(int maxWorkers) : m_maxWorkers(std::max(1, maxWorkers)) {}

    std::shared_ptr<State> schedule(Clock::duration interval, Timer::Tick tick);
    void stop(const std::shared_ptr<State>& state);
    void tickSoon(const std::shared_ptr<State>& state);
    bool isActive(const std::shared_ptr<State>& state) const;
    void shutdown();
    int maxWorkers() const { return m_maxWorkers; }
    int workerCount() const;

private:
    struct Deadline {
        Clock::time_point at;
        std::uint64_t order;
        std::shared_ptr<State> state;
    };
    struct Later {
        bool operator()(const Deadline& a, const Deadline& b) const
        {
            return a.at != b.at ? a.at > b.at : a.order > b.order;
        }
    };

    void runScheduler();
    void runWorker();
    void dispatch(const std::shared_ptr<State>& state);

    const int m_maxWorkers;
    mutable std::mutex m_mutex;
    std::condition_variable m_schedulerWake;
    std::condition_variable m_workAvailable;
    std::condition_variable m_tickEnded;
    std::priority_queue<Deadline, std::vector<Deadline>, Later> m_deadlines;
    std::deque<std::shared_ptr<State>> m_ready;
    std::thread m_scheduler;
    std::vector<std::thread> m_workers;
    int m_idleWorkers = 0;
    std::uint64_t m_order = 0;
    bool m_shuttingDown = false;
};

std::shared_ptr<TimerScheduler::State> TimerScheduler::Core::schedule(Clock::duration interval, Timer::Tick tick)
{
    auto state = std::make_shared<State>(shared_from_this(), interval, std::move(tick));
    std::unique_lock lock(m_mutex);
    if (m_shuttingDown) {
        state->stopped = true;
        Timer::Tick released = std::exchange(state->tick, nullptr);
        lock.unlock();
        return state;
    }
    if (!m_scheduler.joinable())
        m_scheduler = std::thread([this] { runScheduler(); });
    m_deadlines.push({Clock::now(), m_order++, state});
    m_schedulerWake.notify_one();
    return state;
}

void TimerScheduler::Core::stop(const std::shared_ptr<State>& state)
{
    Timer::Tick released; // destroyed after the lock: its captures may stop other timers
    std::unique_lock lock(m_mutex);
    state->stopped = true;
    if (state->running) {
        if (state->runner == std::this_thread::get_id())
            return; // inside its own tick; the worker releases the tick afterwards
        m_tickEnded.wait(lock, [&] { return !state->running; });
        return;
    }
    released = std::exchange(state->tick, nullptr);
}

void TimerScheduler::Core::tickSoon(const std::shared_ptr<State>& state)
{
    const std::lock_guard lock(m_mutex);
    if (state->stopped || m_shuttingDown || state->queued)
        return;
    if (state->running)
        state->again = true;
    else
        dispatch(state);
}

bool TimerScheduler::Core::isActive(const std::shared_ptr<State>& state) const
{
    const std::lock_guard lock(m_mutex);
    return !state->stopped;
}

int TimerScheduler::Core::workerCount() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_workers.size());
}

void TimerScheduler::Core::runScheduler()
{
    std::unique_lock lock(m_mutex);
    while (!m_shuttingDown) {
        if (m_deadlines.empty()) {
            m_schedulerWake.wait(lock);
            continue;
        }
        if (m_deadlines.top().state->stopped) {
            m_deadlines.pop();
            continue;
        }
        const Clock::time_point now = Clock::now();
        // A copy: wait_until rereads it after the lock is back, when a push may have moved the heap.
        const Clock::time_point next = m_deadlines.top().at;
        if (next > now) {
            m_schedulerWake.wait_until(lock, next);
            continue;
        }
        Deadline due = m_deadlines.top();
        m_deadlines.pop();
        // A tick still running or waiting for a worker makes this deadline a missed one.
        if (!due.state->queued && !due.state->running)
            dispatch(due.state);
        // Stay on the grid of the first deadline; deadlines already past are skipped.
        const Clock::duration interval = due.state->interval;
        Clock::time_point after = due.at + interval;
        if (after <= now)
            after += ((now - after) / interval + 1) * interval;
        m_deadlines.push({after, m_order++, std::move(due.state)});
    }
}

void TimerScheduler::Core::dispatch(const std::shared_ptr<State>& state)
{
    state->queued = true;
    m_ready.push_back(state);
    if (static_cast<int>(m_ready.size()) > m_idleWorkers && static_cast<int>(m_workers.size()) < m_maxWorkers)
        m_workers.emplace_back([this] { runWorker(); });
    else
        m_workAvailable.notify_one();
}

void TimerScheduler::Core::runWorker()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleWorkers;
        m_workAvailable.wait(lock, [this] { return m_shuttingDown || !m_ready.empty(); });
        --m_idleWorkers;
        if (m_shuttingDown)
            return;
        std::shared_ptr<State> state = std::move(m_ready.front());
        m_ready.pop_front();
        state->queued = false;
        if (state->stopped)
            continue;
        state->running = true;
        state->runner = std::this_thread::get_id();
        lock.unlock();
        {
            Timer self(state);
            state->tick(self);
        }
        lock.lock();
        if (state->stopped) {
            // Released before `running` clears, so a stop() from another thread returns
            // only once the tick and what it captured are gone.
            Timer::Tick released = std::exchange(state->tick, nullptr);
            lock.unlock();
            released = nullptr;
            lock.lock();
        }
        state->running = false;
        state->runner = std::thread::id();
        m_tickEnded.notify_all();
        if (std::exchange(state->again, false) && !state->stopped) {
            // This worker takes it next, unless an idle one is quicker.
            state->queued = true;
            m_ready.push_back(std::move(state));
        }
    }
}

void TimerScheduler::Core::shutdown()
{
    std::vector<std::shared_ptr<State>> states;
    std::vector<Timer::Tick> released;
    std::thread scheduler;
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        // Every timer not yet stopped has a deadline; the ready queue holds only such timers.
        for (; !m_deadlines.empty(); m_deadlines.pop())
            states.push_back(m_deadlines.top().state);
        m_ready.clear();
        for (const auto& state : states) {
            state->stopped = true;
            if (!state->running)
                released.push_back(std::exchange(state->tick, nullptr));
        }
        scheduler = std::move(m_scheduler);
        workers = std::move(m_workers);
    }
    m_schedulerWake.notify_all();
    m_workAvailable.notify_all();
    released.clear();

    workers.push_back(std::move(scheduler));
    for (std::thread& thread : workers) {
        if (!thread.joinable())
            continue;
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // the process is exiting from inside a tick
        else
            thread.join();
    }
}

TimerScheduler::TimerScheduler(int maxWorkers) : m_core(std::make_shared<Core>(maxWorkers))
{
}

TimerScheduler::~TimerScheduler()
{
    m_core->shutdown();
}

TimerScheduler& TimerScheduler::shared()
{
    static TimerScheduler scheduler;
    return scheduler;
}

int TimerScheduler::defaultMaxWorkers()
{
    return std::clamp(static_cast<int>(coreCount()), 2, 4);
}

Timer TimerScheduler::schedule(std::chrono::nanoseconds interval, std::function<void(Timer&)> tick)
{
    if (!tick)
        return Timer();
    const Clock::duration every = std::max<Clock::duration>(interval, std::chrono::milliseconds(1));
    return Timer(m_core->schedule(every, std::move(tick)));
}

int TimerScheduler::maxWorkers() const
{
    return m_core->maxWorkers();
}

int TimerScheduler::workerCount() const
{
    return m_core->workerCount();
}

void TimerScheduler::stop(const std::shared_ptr<State>& state)
{
    state->core->stop(state);
}

void TimerScheduler::tickSoon(const std::shared_ptr<State>& state)
{
    state->core->tickSoon(state);
}

bool TimerScheduler::isActive(const std::shared_ptr<State>& state)
{
    return state->core->isActive(state);
}

} // namespace Zovo
