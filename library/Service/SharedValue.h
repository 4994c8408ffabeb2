#pragma once

#include <mutex>
#include <utility>

namespace Zovo {

// A value that one thread sets (the application at start-up, say) while any other may read it:
// readers get a copy of their own, taken under the lock.
// Thread-safety: safe from any thread; one mutex guards the value.
template <class T>
class SharedValue {
public:
    explicit SharedValue(T value = T()) : m_value(std::move(value)) {}

    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

} // namespace Zovo
