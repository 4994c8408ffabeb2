/*
 * Turns a finish callback into a blocking call: hand finish() to an operation, then wait() returns
 * its success. The flag is never reset, so each operation needs its own Waiter.
 */
#pragma once

#include "Service/HideService.h"

#include <QString>

#include <condition_variable>
#include <mutex>

// Starts an engine operation and waits for its finish.
struct Waiter {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    QString message;

    Zovo::HideService::Finish finish()
    {
        // Captures this, so the Waiter must outlive the callback.
        return [this](bool success, const QString& text) {
            std::lock_guard lock(mutex);
            finished = true;
            ok = success;
            message = text;
            done.notify_all();
        };
    }
    bool wait()
    {
        std::unique_lock lock(mutex);
        // The flag lets a finish that came before wait() count.
        done.wait(lock, [this] { return finished; });
        return ok;
    }
};
