#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Zovo {
class HideTable;
}

// What the category pane needs when the user deletes a label: every item filed under the label
// taken off the list, the hidden ones restored first. The item page serves it.
// Thread-safety: called on the main thread; afterFinish runs there once, with the operation's
// success and the engine's message as it came ("" on success).
class labelDeleteDelegate {
public:
    using AfterFinish = std::function<void(bool ok, const QString& message)>;

    virtual ~labelDeleteDelegate() = default;
    virtual void deleteItem(const QString& label, const std::shared_ptr<Zovo::HideTable>& table,
                            AfterFinish afterFinish) = 0;

protected:
    labelDeleteDelegate() = default;
    labelDeleteDelegate(const labelDeleteDelegate&) = default;
    labelDeleteDelegate& operator=(const labelDeleteDelegate&) = default;
};
