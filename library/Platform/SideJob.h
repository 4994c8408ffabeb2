#pragma once

#include <functional>
#include <future>
#include <optional>

namespace Zovo {

// One job run on a thread of its own while its owner goes on, for work that mostly waits (a
// sync) beside work that mostly computes. result() waits for the job's answer and gives the same
// answer each time it is asked. When no thread can be started the job runs at the first result()
// instead, and never when nobody asks. The destructor waits for a job that has started, so
// nothing it uses may go before the SideJob does.
// Thread-safety: the owner's thread only; the job runs on another thread and must be safe for
// what the owner does meanwhile.
class SideJob {
public:
    explicit SideJob(std::function<bool()> job);
    ~SideJob() = default;
    SideJob(const SideJob&) = delete;
    SideJob& operator=(const SideJob&) = delete;

    [[nodiscard]] bool result();

private:
    std::future<bool> m_future;
    std::optional<bool> m_result;
};

} // namespace Zovo
