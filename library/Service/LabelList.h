#pragma once

#include "Model/CategoryInfo.h"
#include "Model/LabelInfo.h"
#include "Model/Result.h"

#include <QList>
#include <QString>

#include <memory>

namespace Zovo {

// The label list at EngineState::hideLabelPath(): a property-list dictionary from key ("0", "1",
// ...) to {"title": encrypted name, "canModify": Boolean}, made from the bundle template
// "HideKind.plist" with the four built-in categories. Every change rewrites the whole file
// durably and atomically, so a reader sees the old list or the new one. Changes are meant to
// come from one thread; failures are returned with a message from the library's table.
// Thread-safety: reads from any thread; changes from one thread at a time, as nothing serializes
// two writers.
class LabelList {
public:
    LabelList() = delete;

    static bool checkIsLabel();
    // Refuses ("Copy File Fail") when a list exists already; publishes the new list only whole.
    [[nodiscard]] static Result createLabelPlist(const QString& password);
    // Creates the list first when there is none.
    [[nodiscard]] static Result addLabel(const QString& label, const QString& password);
    // Built-in categories are refused with (false, "").
    [[nodiscard]] static Result updateLabel(const CategoryInfo& category, const QString& title,
                                            const QString& password);
    [[nodiscard]] static Result deleteLabel(const CategoryInfo& category);
    // Every label, decrypted with the password; empty unless every entry is sound and decrypts. A
    // key that is not a whole decimal number in range gives id -1.
    static QList<std::shared_ptr<LabelInfo>> getLabel(const QString& password);
};

} // namespace Zovo
