#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace Zovo {

// A named serial queue that work enters synchronously: sync() runs the function on the
// calling thread while holding the queue, so work items of one queue never overlap.
// Entering a queue again from the thread that already holds it would wait for itself forever;
// that is a programming error, caught in every build type (the label is printed, then abort).
// Holding several different queues at once is fine; their order is the callers' lock order.
// Thread-safety: safe from any thread; one mutex serializes the holders.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

    template <class F>
    decltype(auto) sync(F&& fn)
    {
        const Hold hold(*this);
        return std::invoke(std::forward<F>(fn));
    }

    // Whether the calling thread holds the queue right now.
    bool heldByCurrentThread() const { return m_holder.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    class Hold {
    public:
        explicit Hold(SerialQueue& queue) : m_queue(queue) { m_queue.enter(); }
        ~Hold() { m_queue.leave(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SerialQueue& m_queue;
    };

    void enter();
    void leave();
    [[noreturn]] void failReentry() const;

    const QString m_label;
    std::mutex m_mutex;
    // Only the holder ever stores its own id here, so a thread finds its own id exactly
    // when it holds the queue; relaxed ordering is enough for that comparison.
    std::atomic<std::thread::id> m_holder{};
};

} // namespace Zovo
