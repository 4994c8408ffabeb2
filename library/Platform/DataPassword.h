#pragma once

#include <QString>

namespace Zovo {

// The data password while the library is unlocked; "" while locked. It lives below the item
// table, which finds a label's rows under it, so that the table needs nothing of the engine.
// Thread-safety: safe from any thread; one mutex guards the kept buffer, and readers get copies.
class DataPassword {
public:
    DataPassword() = delete;

    // A copy of its own, which a later set() never changes.
    static QString get();
    // Replacing it wipes the old one's buffer; clearing it also wipes every cached key.
    static void set(const QString& password);
};

} // namespace Zovo
