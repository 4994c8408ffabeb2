/*
 * Entry, exit and the deadlock check behind sync(), whose Hold calls enter() and leave() in pairs.
 */
#include "Platform/SerialQueue.h"

#include <cstdio>
#include <cstdlib>

namespace Zovo {

SerialQueue::SerialQueue(QString label) : m_label(std::move(label))
{
}

void SerialQueue::enter()
{
    if (m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id())
        failReentry();
    m_mutex.lock();
    m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void SerialQueue::leave()
{
    // Cleared while the mutex is still held: after the unlock this store could wipe out the next
    // holder's id.
    m_holder.store(std::thread::id(), std::memory_order_relaxed);
    m_mutex.unlock();
}

void SerialQueue::failReentry() const
{
    std::fprintf(stderr, "SerialQueue \"%s\": sync entered again on the thread that holds it (deadlock)\n",
                 m_label.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace Zovo
