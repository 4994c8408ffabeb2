/*
 * Holds the worker pool that the header's templates queue tasks on, the wait for it to drain, and
 * the markers that show ThreadSanitizer each hand-off.
 */
#include "Utils/EngineBridge.h"

#if defined(__SANITIZE_THREAD__)
// GCC defines this macro; Clang answers through __has_feature instead.
#define TOLVEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOLVEX_THREAD_SANITIZER 1
#endif
#endif

#ifdef TOLVEX_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

QThreadPool& EngineBridge::pool()
{
    // Our own pool rather than the global one, so waitForDone() waits for our work only.
    static QThreadPool workers;
    return workers;
}

void EngineBridge::waitForDone()
{
    pool().waitForDone();
    // Pairs with the handOff() ending each task, so their writes count as finished before the
    // caller goes on.
    takeOver(&pool());
}

void EngineBridge::handOff([[maybe_unused]] const void* queue)
{
#ifdef TOLVEX_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(queue));
#endif
}

void EngineBridge::takeOver([[maybe_unused]] const void* queue)
{
#ifdef TOLVEX_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(queue));
#endif
}
