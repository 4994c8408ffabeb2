// The label-list reader (HideService::getLabel) on hostile files: each input is written to the
// list's path and read back as labels under the data password.
#include "FuzzSupport.h"

#include "Platform/PropertyList.h"
#include "Service/HideService.h"

using Zovo::HideService;
using Zovo::PropertyList;
using namespace FuzzSupport;

namespace {

QString listPath()
{
    return scratch() + QStringLiteral("/HideKind.plist");
}

QByteArray readList()
{
    QFile file(listPath());
    require(file.open(QIODevice::ReadOnly), "the label list can't be read");
    return file.readAll();
}

// Lists made by the label service itself: the built-in categories, then user labels, in XML as
// written and in binary.
QList<QByteArray> seeds()
{
    QFile::remove(listPath());
    require(HideService::createLabelPlist(password).ok, "createLabelPlist failed");
    QList<QByteArray> seeds{readList()};
    for (const QString& label : {QStringLiteral("Work"), QStringLiteral("Fotos 2024 ✓")}) {
        require(HideService::addLabel(label, password).ok, "addLabel failed");
        seeds << readList();
    }
    seeds << *PropertyList::toData(*PropertyList::fromData(seeds.last()), PropertyList::Format::Binary);
    return seeds;
}

// Whether every title can be judged without deriving a key (see FuzzSupport::keyed).
bool cheap(const QByteArray& list)
{
    const std::optional<QVariant> root = PropertyList::fromData(list);
    if (!root)
        return true;
    const QVariantMap entries = root->toMap();
    for (const QVariant& entry : entries) {
        const QVariant title = entry.toMap().value(QStringLiteral("title"));
        if (title.typeId() == QMetaType::QString && !cheapToOpenText(title.toString()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HideService::setHideLabelPath(QUrl::fromLocalFile(listPath()));
    HideService::setPassword(password);
    start(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray list = bytes(data, size);
    return keyed(!cheap(list), list, [&] {
        require(writeFile(listPath(), list), "can't write the label list");
        for (const auto& label : HideService::getLabel())
            require(label != nullptr, "getLabel gave an empty label");
    });
}
