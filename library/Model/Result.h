#pragma once

#include <QString>

namespace Zovo {

// Outcome of an operation that can fail: the flag, and a short text saying why.
struct Result {
    bool ok = false;
    QString message;
};

} // namespace Zovo
