// PropertyList::fromData on hostile XML and binary input. Whatever it reads must write back, in
// either format, to something that reads as the same value (when the format can hold it at all).
#include "FuzzSupport.h"
#include "PlistValues.h"

#include "Platform/PropertyList.h"

using Zovo::PropertyList;
using namespace FuzzSupport;

namespace {

QList<QByteArray> seeds()
{
    QList<QByteArray> seeds;
    for (const QVariant& value : plistSamples()) {
        for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
            if (const std::optional<QByteArray> data = PropertyList::toData(value, format))
                seeds << *data;
        }
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    start(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QVariant> value = PropertyList::fromData(bytes(data, size));
    if (!value)
        return 0;
    for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        const std::optional<QByteArray> written = PropertyList::toData(*value, format);
        if (!written)
            continue;
        const std::optional<QVariant> again = PropertyList::fromData(*written);
        require(again && same(*again, *value), "a value read back differently from how it was written");
    }
    return 0;
}
