#include "Platform/SideJob.h"

#include <utility>

namespace Zovo {

SideJob::SideJob(std::function<bool()> job)
    // Either policy: the library falls back to running it on demand when no thread starts.
    : m_future(std::async(std::launch::async | std::launch::deferred, std::move(job)))
{
}

bool SideJob::result()
{
    if (!m_result)
        m_result = m_future.get();
    return *m_result;
}

} // namespace Zovo
