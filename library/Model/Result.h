#pragma once

#include <QString>

namespace Zovo {

// Outcome of an operation that can fail: the flag, and a short text saying why. Callers act on
// the flag; on success the text is "", except from the item table (see noDatabaseError).
// Thread-safety: a plain value; one thread at a time.
struct Result {
    bool ok = false;
    QString message;

    // The item table's message wherever the database gave no error text, success included.
    static inline const QString noDatabaseError = QStringLiteral("Empty");

    [[nodiscard]] static Result success() { return {true, QString()}; }
};

} // namespace Zovo
