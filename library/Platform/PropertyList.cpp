#include "Platform/PropertyList.h"

#include "Platform/PropertyListCodec.h"

// Reading is our own, strict and bounded; writing goes through libplist. libplist 2.2's
// readers accept wrong input silently (in XML "12abc" reads as 12, "010" as 8, an unreadable
// date as 1970, bad Base64 as empty data; in binary, strings stop at a NUL, lone surrogates
// vanish, dates before 2001 with a fraction move by a second, dates after 2069 wrap, and
// nesting and shared references are unbounded), so its result cannot be trusted for input
// we did not write ourselves.

namespace Zovo {

std::optional<QVariant> PropertyList::fromData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.startsWith("bplist"))
        return PropertyListCodec::readBinary(bytes);
    return PropertyListCodec::readXml(bytes);
}

std::optional<QByteArray> PropertyList::toData(const QVariant& value, Format format)
{
    return PropertyListCodec::write(value, format);
}

std::optional<QVariantMap> PropertyList::dictionaryFromData(const QByteArray& bytes)
{
    const std::optional<QVariant> root = fromData(bytes);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

std::optional<QHash<QString, QString>> PropertyList::stringTable(const QByteArray& bytes)
{
    const std::optional<QVariantMap> members = dictionaryFromData(bytes);
    if (!members)
        return std::nullopt;
    QHash<QString, QString> table;
    table.reserve(members->size());
    for (auto it = members->constBegin(); it != members->constEnd(); ++it) {
        if (it->typeId() == QMetaType::QString)
            table.insert(it.key(), it->toString());
    }
    return table;
}

} // namespace Zovo
