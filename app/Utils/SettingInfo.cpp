/*
 * Looks a key up in the string table, then passes the value found, or the key itself, to
 * SwitchLanguageUtil for translation. A table given to setTable() takes precedence over the
 * bundle's, which is read on first need and then kept, even if reading it gave an empty table.
 */
#include "Utils/SettingInfo.h"

#include "Utils/SwitchLanguageUtil.h"

#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"

#include <QDebug>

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
    // Asked on each call, ahead of the cached table, so a replacement takes effect even after the
    // bundle was read.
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
    std::optional<Table> table = Zovo::PropertyList::stringTable(plist);
    if (!table)
        qWarning() << "SettingInfo: the string table is not a dictionary";
    return table.value_or(Table());
}

void SettingInfo::setTable(std::optional<Table> table)
{
    // Ends the life of the earlier replacement, so references AllSettings() returned to it must no
    // longer be used.
    replacement() = std::move(table);
}
