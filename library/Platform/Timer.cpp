/*
 * Passes the handle's calls on to TimerScheduler, which does the work.
 */
#include "Platform/Timer.h"

namespace Zovo {

Timer Timer::start(std::chrono::nanoseconds interval, Tick tick)
{
    return TimerScheduler::shared().schedule(interval, std::move(tick));
}

void Timer::stop()
{
    // Null for a default handle or one started with an empty tick.
    if (m_state)
        TimerScheduler::stop(m_state);
}

void Timer::tickSoon()
{
    if (m_state)
        TimerScheduler::tickSoon(m_state);
}

bool Timer::isActive() const
{
    return m_state && TimerScheduler::isActive(m_state);
}

} // namespace Zovo
