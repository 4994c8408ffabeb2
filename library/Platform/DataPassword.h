#pragma once

#include <QString>

namespace Zovo {

// The data password while the library is unlocked; "" while locked. It lives below the item
// table, which finds a label's rows under it, so that the table needs nothing of the engine.
//
// There is one buffer per password set, and everyone who asks shares it: no copy of it is ever
// freed unwiped. A password replaced or cleared is wiped as soon as nobody holds it any more: at
// once when nothing does, else once the last holder has let go (checked at every call here, and
// every 0.1 s on the timer scheduler until it is done).
// Thread-safety: safe from any thread; one mutex guards the kept and the retired buffers.
class DataPassword {
public:
    DataPassword() = delete;

    // Shares the kept buffer; a later set() never changes what it holds.
    static QString get();
    // Copies password into a buffer of its own; clearing it also wipes every cached key.
    static void set(const QString& password);
};

} // namespace Zovo
