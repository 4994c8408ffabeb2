#pragma once

namespace Zovo {

// The number of cores the process may run on (its CPU affinity when it is started, as `taskset`
// sets it), else the number of hardware threads; 0 when the system tells neither. Every pool of
// the library is sized from it. Read once per process: callers ask per file.
// Thread-safety: safe from any thread.
unsigned coreCount();

} // namespace Zovo
