#include "Platform/CoreCount.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <thread>

namespace Zovo {

unsigned coreCount()
{
    // The cores this process may run on (taskset, cgroup cpusets), not all the machine has: more
    // threads than those only take turns on them.
    static const unsigned count = [] {
#ifdef __linux__
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
            if (const int cores = CPU_COUNT(&allowed); cores > 0)
                return static_cast<unsigned>(cores);
        }
#endif
        return std::thread::hardware_concurrency();
    }();
    return count;
}

} // namespace Zovo
