#include "Utils/SettingInfo.h"

#include "Utils/SwitchLanguageUtil.h"

#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"

#include <QDebug>
#include <QVariantMap>

namespace {

const QString kTableResource = QStringLiteral("Setting.plist");

std::optional<SettingInfo::Table>& replacement()
{
    static std::optional<SettingInfo::Table> table;
    return table;
}

SettingInfo::Table readBundleTable()
{
    const std::optional<QByteArray> bytes = Zovo::Bundle::read(kTableResource);
    if (!bytes) {
        qWarning() << "SettingInfo: the bundle has no" << kTableResource;
        return {};
    }
    return SettingInfo::tableFrom(*bytes);
}

} // namespace

const SettingInfo::Table& SettingInfo::AllSettings()
{
    if (const auto& table = replacement())
        return *table;
    static const Table bundleTable = readBundleTable();
    return bundleTable;
}

QString SettingInfo::valueOf(const QString& key)
{
    const Table& table = AllSettings();
    const auto found = table.constFind(key);
    return SwitchLanguageUtil::getLocalString(found != table.constEnd() ? *found : key);
}

SettingInfo::Table SettingInfo::tableFrom(const QByteArray& plist)
{
    const std::optional<QVariant> root = Zovo::PropertyList::fromData(plist);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qWarning() << "SettingInfo: the string table is not a dictionary";
        return {};
    }
    const QVariantMap entries = root->toMap();
    Table table;
    table.reserve(entries.size());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (it->typeId() == QMetaType::QString)
            table.insert(it.key(), it->toString());
    }
    return table;
}

void SettingInfo::setTable(std::optional<Table> table)
{
    replacement() = std::move(table);
}
