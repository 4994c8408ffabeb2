#pragma once

#include "Platform/Export.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace Zovo {

// Property lists (XML and binary) over libplist, as Qt values:
// string ↔ QString, integer ↔ qint64, real ↔ double, boolean ↔ bool, data ↔ QByteArray,
// date ↔ QDateTime (UTC), array ↔ QVariantList, dictionary ↔ QVariantMap.
// At most 64 nested arrays and dictionaries either way. Writable dates run from 1933 to 2069
// (libplist 2.2 keeps 32-bit seconds) and, in XML, only in whole seconds.
// Thread-safety: stateless; safe from any thread.
class ZOVO_EXPORT PropertyList {
public:
    enum class Format { Xml, Binary };

    PropertyList() = delete;

    // Parses XML or binary input; none for anything malformed (never crashes on hostile input).
    [[nodiscard]] static std::optional<QVariant> fromData(const QByteArray& bytes);
    // None when the value holds a type that has no property-list form.
    [[nodiscard]] static std::optional<QByteArray> toData(const QVariant& value, Format format);

    // A list whose root is a dictionary, as that dictionary; none for anything else.
    [[nodiscard]] static std::optional<QVariantMap> dictionaryFromData(const QByteArray& bytes);
    // A string table: the text members of a list whose root is a dictionary; none for anything
    // else. Members of other types are left out.
    [[nodiscard]] static std::optional<QHash<QString, QString>> stringTable(const QByteArray& bytes);
};

} // namespace Zovo
