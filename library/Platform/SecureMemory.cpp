/*
 * Allocates and zeroes memory for keys and secret text through libsodium, and limits core dumps of
 * the process. A Key takes a slot from KeyPool, one area shared by all threads under a mutex, or
 * gets an allocation of its own when no slot is left. The sign of its slot index tells the
 * destructor which way the bytes go back.
 */
#include "Platform/SecureMemory.h"

#include <QtGlobal>

#include <sodium.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace Zovo {

namespace {

std::atomic<bool> lockWarned{false};

void warnOnceIfUnlocked(void* data, std::size_t size)
{
    if (lockWarned.load(std::memory_order_relaxed))
        return;
    // sodium_malloc tries to lock as well but keeps quiet when it can't.
    if (sodium_mlock(data, size) == 0)
        return;
    // When several threads fail to lock at once, exchange lets just one of them print the warning.
    if (!lockWarned.exchange(true))
        qWarning("Zovo: memory holding keys can't be locked (RLIMIT_MEMLOCK); keys may reach swap");
}

// Key slotCount in one locked area; enough for every key that the engine's threads hold at once.
class KeyPool {
public:
    static KeyPool& instance()
    {
        static KeyPool pool;
        return pool;
    }

    // A free slot's index, or -1 when none is left.
    int take(unsigned char*& bytes)
    {
        std::lock_guard lock(m_mutex);
        if (!m_area || m_free.empty())
            return -1;
        const int slot = m_free.back();
        m_free.pop_back();
        bytes = m_area + std::size_t(slot) * SecureMemory::Key::size;
        return slot;
    }

    void give(int slot)
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(slot);
    }

private:
    static constexpr int slotCount = 512;

    KeyPool()
    {
        m_area = static_cast<unsigned char*>(SecureMemory::allocate(std::size_t(slotCount) * SecureMemory::Key::size));
        if (!m_area)
            return;
        // Room for each slot up front means that give(), which runs in Key's destructor, doesn't
        // have to allocate.
        m_free.reserve(slotCount);
        // Filled from high to low, so that pop_back hands out slot 0 first.
        for (int i = slotCount - 1; i >= 0; --i)
            m_free.push_back(i);
    }
    // Never freed: keys of other threads may outlive static destruction.
    ~KeyPool() = default;

    std::mutex m_mutex;
    unsigned char* m_area = nullptr;
    std::vector<int> m_free;
};

} // namespace

void SecureMemory::protectProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__unix__) || defined(__APPLE__)
        // Zero as the hard limit too, so an unprivileged process can't raise it again.
        const struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
#endif
#if defined(__linux__)
        // Also keeps unprivileged processes of the same user from attaching with ptrace.
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
    });
}

void SecureMemory::wipe(QByteArray& bytes)
{
    // On a shared buffer data() would detach and zero a fresh copy, so shared bytes are only let
    // go.
    if (!bytes.isEmpty() && bytes.isDetached())
        sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    bytes = QByteArray();
}

void SecureMemory::wipe(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text = QString();
}

void* SecureMemory::allocate(std::size_t size)
{
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0)
        return nullptr;
    void* data = sodium_malloc(size);
    if (data)
        warnOnceIfUnlocked(data, size);
    return data;
}

void SecureMemory::release(void* data, std::size_t size)
{
    if (!data)
        return;
    sodium_memzero(data, size);
    sodium_free(data);
}

SecureMemory::Key::Key() : m_bytes(nullptr), m_slot(KeyPool::instance().take(m_bytes))
{
    if (m_slot >= 0)
        return;
    // qFatal ends the process on failure, so a constructed Key has non-null bytes.
    m_bytes = static_cast<unsigned char*>(allocate(size));
    if (!m_bytes)
        qFatal("Zovo: no memory left for a key");
}

SecureMemory::Key::~Key()
{
    // Zeroed before the slot goes back, since another thread may take it at once.
    sodium_memzero(m_bytes, size);
    if (m_slot >= 0)
        KeyPool::instance().give(m_slot);
    else
        release(m_bytes, size);
}

} // namespace Zovo
