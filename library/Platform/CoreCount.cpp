#include "Platform/CoreCount.h"

#include <thread>

namespace Zovo {

unsigned coreCount()
{
    static const unsigned count = std::thread::hardware_concurrency();
    return count;
}

} // namespace Zovo
