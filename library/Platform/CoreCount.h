#pragma once

namespace Zovo {

// The number of hardware threads, 0 when the system doesn't tell. Read once per process: on
// Linux each std::thread::hardware_concurrency() reads /sys, and callers ask per file.
unsigned coreCount();

} // namespace Zovo
