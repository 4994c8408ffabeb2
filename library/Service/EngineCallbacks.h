#pragma once

#include <QString>

#include <functional>

namespace Zovo {

// How far an engine operation has got, from 0 to 1.
using Progress = std::function<void(float)>;
// How an engine operation ended: whether it succeeded, and the message key ("" when there is none).
using Finish = std::function<void(bool, QString)>;

} // namespace Zovo
