#pragma once

namespace Zovo {

// A check box's state as the item lists give it: a summary of the hidden state of entries.
enum class CheckState : int {
    Off = 0, // every entry shown (or no entry)
    On = 1,  // every entry hidden
    Mixed = -1,
};

} // namespace Zovo
