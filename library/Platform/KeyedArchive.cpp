#include "Platform/KeyedArchive.h"

#include "Platform/PropertyList.h"

namespace Zovo {

std::optional<QByteArray> KeyedArchive::archive(const QVariantMap& dictionary)
{
    return PropertyList::toData(QVariant(dictionary), PropertyList::Format::Binary);
}

std::optional<QVariantMap> KeyedArchive::unarchive(const QByteArray& bytes)
{
    const std::optional<QVariant> root = PropertyList::fromData(bytes);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

} // namespace Zovo
