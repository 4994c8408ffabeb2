// KeyedArchive::unarchive on hostile input. The passcode store holds a keyed archive sealed under
// a password built into the program, so anyone can forge one: unarchiving must never crash, and
// what it accepts must archive and unarchive again unchanged.
#include "FuzzSupport.h"
#include "PlistValues.h"

#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"
#include "Service/HideService.h"

using Zovo::HideService;
using Zovo::KeyedArchive;
using namespace FuzzSupport;

namespace {

QList<QByteArray> seeds()
{
    // A store as the passcode service writes it, then other dictionaries; one in XML, which
    // unarchive reads too.
    const QVariantMap store{{"Passcode", *HideService::encryptString(QStringLiteral("digest"), password)},
                            {"Hint", QStringLiteral("a hint")},
                            {"oPasscode", *HideService::encryptString(QStringLiteral("data password"), password)}};
    QList<QByteArray> seeds{*KeyedArchive::archive(store),
                            *Zovo::PropertyList::toData(store, Zovo::PropertyList::Format::Xml)};
    for (const QVariant& value : plistSamples()) {
        if (value.typeId() == QMetaType::QVariantMap)
            seeds << *KeyedArchive::archive(value.toMap());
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
    const std::optional<QVariantMap> dictionary = KeyedArchive::unarchive(bytes(data, size));
    if (!dictionary)
        return 0;
    const std::optional<QByteArray> archived = KeyedArchive::archive(*dictionary);
    if (!archived)
        return 0; // holds something the binary writer can't carry (a date out of its range)
    const std::optional<QVariantMap> again = KeyedArchive::unarchive(*archived);
    require(again && same(*again, *dictionary), "an archive read back differently from how it was written");
    return 0;
}
