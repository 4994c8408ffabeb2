#pragma once

#include "Platform/Export.h"

#include <QByteArray>
#include <QVariantMap>

#include <optional>

namespace Zovo {

// Archive of one dictionary as a binary property list. Strings, numbers, booleans, data,
// arrays and dictionaries round-trip as they were.
// Thread-safety: stateless; safe from any thread.
class ZOVO_EXPORT KeyedArchive {
public:
    KeyedArchive() = delete;

    [[nodiscard]] static std::optional<QByteArray> archive(const QVariantMap& dictionary);
    // None unless the bytes are a property list whose root is a dictionary.
    [[nodiscard]] static std::optional<QVariantMap> unarchive(const QByteArray& bytes);
};

} // namespace Zovo
