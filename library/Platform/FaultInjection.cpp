/*
 * Holds one process-wide set of armed faults, hooks and call records, and decides for each
 * file-layer call whether it goes ahead. The arming functions and reset() change that set under
 * its mutex and then refresh an atomic flag. check() takes the mutex only when the flag is set; it
 * then runs a due hook, lets the faults count the call and records the outcome. A hook's own calls
 * therefore reach the seam before the call that triggered it is counted against the faults.
 */
#include "Platform/FaultInjection.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Zovo {

namespace {

struct Fault {
    FaultInjection::Call call;
    int remaining; // matching calls still to let through, then fail
    int error;
    QByteArray path; // when set: only calls on this path match, and each of them fails
};

struct Hook {
    FaultInjection::Call call;
    QByteArray path;
    int remaining; // matching calls still to let by, then act
    std::function<void()> action;
};

struct SeamState {
    std::atomic<bool> active{false};
    std::mutex mutex;
    std::vector<Fault> faults;
    std::vector<Hook> hooks;
    bool recording = false;
    std::vector<FaultInjection::Record> records;

    // Call with the mutex held, after a change to any member read here: a stale false would make
    // check() skip what is armed.
    void updateActive() { active.store(recording || !faults.empty() || !hooks.empty(), std::memory_order_release); }
};

SeamState& seam()
{
    static SeamState state;
    return state;
}

} // namespace

// nth is stored as the number of calls to let by: 3 becomes 2, so two matching calls pass and the
// third fails. Zero and negative values act as 1.
void FaultInjection::failCall(Call call, int nth, int error)
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    s.faults.push_back({call, nth > 0 ? nth - 1 : 0, error, QByteArray()});
    s.updateActive();
}

// The path must not be empty, as check() takes an empty one for a counted fault that fires once.
void FaultInjection::failCallOn(Call call, const QByteArray& path, int error)
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    s.faults.push_back({call, 0, error, path});
    s.updateActive();
}

void FaultInjection::beforeCall(Call call, const QByteArray& path, int nth, std::function<void()> action)
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    s.hooks.push_back({call, path, nth > 0 ? nth - 1 : 0, std::move(action)});
    s.updateActive();
}

void FaultInjection::startRecording()
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    s.recording = true;
    s.records.clear();
    s.updateActive();
}

std::vector<FaultInjection::Record> FaultInjection::records()
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    return s.records;
}

int FaultInjection::count(Call call)
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    int n = 0;
    for (const Record& record : s.records)
        n += call == Call::Any || record.call == call;
    return n;
}

void FaultInjection::reset()
{
    SeamState& s = seam();
    std::lock_guard lock(s.mutex);
    s.faults.clear();
    s.hooks.clear();
    s.recording = false;
    s.records.clear();
    s.updateActive();
}

int FaultInjection::check(Call call, const char* path)
{
    SeamState& s = seam();
    if (!s.active.load(std::memory_order_acquire))
        return 0;
    std::unique_lock lock(s.mutex);
    for (auto it = s.hooks.begin(); it != s.hooks.end(); ++it) {
        // remaining drops only on a call of the right kind and path, so the order of these tests
        // matters. With nth 2 it starts at 1: the first match lowers it to 0 and passes, the
        // second runs the action.
        if (it->call != call || !path || it->path != path || it->remaining-- > 0)
            continue;
        // Run unlocked: the action may go through the seam itself.
        const std::function<void()> action = std::move(it->action);
        // Erased before the action runs, so a nested call on the same path can't start it again.
        s.hooks.erase(it);
        s.updateActive();
        lock.unlock();
        action();
        lock.lock();
        break;
    }
    // Each armed fault counts the calls it matches on its own; the first one due decides.
    int error = 0;
    for (auto it = s.faults.begin(); it != s.faults.end();) {
        const bool kind = it->call == Call::Any || it->call == call;
        if (!it->path.isEmpty()) {
            if (kind && error == 0 && path && it->path == path)
                error = it->error;
            ++it;
        } else if (kind && it->remaining-- == 0) {
            // A counted fault that falls due is used up even when an earlier one has already set
            // the error.
            if (error == 0)
                error = it->error;
            it = s.faults.erase(it);
        } else {
            ++it;
        }
    }
    if (s.recording)
        s.records.push_back({call, path ? QByteArray(path) : QByteArray(), error});
    s.updateActive();
    return error;
}

const char* FaultInjection::name(Call call)
{
    switch (call) {
    case Call::Any:
        return "any";
    case Call::Open:
        return "open";
    case Call::Close:
        return "close";
    case Call::Read:
        return "read";
    case Call::Write:
        return "write";
    case Call::Sync:
        return "fsync";
    case Call::Stat:
        return "stat";
    case Call::MakeDir:
        return "mkdir";
    case Call::RemoveDir:
        return "rmdir";
    case Call::Unlink:
        return "unlink";
    case Call::Rename:
        return "rename";
    case Call::Link:
        return "link";
    case Call::Chmod:
        return "chmod";
    case Call::ListDir:
        return "opendir";
    case Call::SyncFs:
        return "syncfs";
    case Call::SetTimes:
        return "futimens";
    }
    return "?";
}

} // namespace Zovo
