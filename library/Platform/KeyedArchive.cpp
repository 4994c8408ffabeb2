/*
 * Wraps PropertyList for dictionaries: writing always asks for the binary form, while reading goes
 * through dictionaryFromData() and takes XML too.
 */
#include "Platform/KeyedArchive.h"

#include "Platform/PropertyList.h"

namespace Zovo {

std::optional<QByteArray> KeyedArchive::archive(const QVariantMap& dictionary)
{
    return PropertyList::toData(QVariant(dictionary), PropertyList::Format::Binary);
}

std::optional<QVariantMap> KeyedArchive::unarchive(const QByteArray& bytes)
{
    return PropertyList::dictionaryFromData(bytes);
}

} // namespace Zovo
