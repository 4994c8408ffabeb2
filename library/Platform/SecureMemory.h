#pragma once

#include "Platform/Export.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace Zovo {

// Where secrets live while they are in memory: keys in locked, guarded memory (libsodium's
// sodium_malloc), plain buffers wiped before they go, and a process that leaves no core dump.
// Thread-safety: every member may be used from any thread; a Key belongs to one thread at a time.
class ZOVO_EXPORT SecureMemory {
public:
    SecureMemory() = delete;

    // Turns core dumps off for the whole process (RLIMIT_CORE 0, not dumpable); the first call
    // does it, later ones return at once. Called before the first secret is handled.
    static void protectProcess();

    // Zeroes the bytes of a buffer that no other copy shares, then empties it. A buffer shared with
    // another copy is only let go: its bytes are that copy's too, and it wipes them when it goes.
    static void wipe(QByteArray& bytes);
    static void wipe(QString& text);

    // Locked memory of its own (sodium_malloc) for a secret that is not a key; null when none can
    // be had. Says once on the console when memory can't be locked.
    static void* allocate(std::size_t size);
    // Wipes and frees what allocate() gave; null is fine.
    static void release(void* data, std::size_t size);

    // 32 bytes of locked memory for one key, zeroed when it goes. Taken from a shared locked pool,
    // so that a key costs no system call.
    class Key {
    public:
        static constexpr std::size_t size = 32;
        Key();
        ~Key();
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;
        unsigned char* bytes() const { return m_bytes; }

    private:
        unsigned char* m_bytes;
        int m_slot; // -1 when the pool was exhausted and the key has memory of its own
    };
};

} // namespace Zovo
