/*
 * Reads the string table on first use and answers lookups from the kept one.
 */
#include "Platform/SettingInfo.h"

#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"

#include <mutex>

namespace Zovo {

namespace {

// A table that can't be read or parsed comes out empty, and AllSettings() keeps that too: no retry
// until the root changes.
QHash<QString, QString> readTable()
{
    const std::optional<QByteArray> bytes = Bundle::read(QStringLiteral("Setting.plist"));
    if (!bytes)
        return {};
    return PropertyList::stringTable(*bytes).value_or(QHash<QString, QString>());
}

struct Cache {
    std::mutex mutex;
    // Needed beside root: an empty bundle root would match the initial one and skip the first
    // read.
    bool loaded = false;
    QString root;
    QHash<QString, QString> table;
};

} // namespace

QHash<QString, QString> SettingInfo::AllSettings()
{
    static Cache cache;
    // Keyed by the bundle root so that a bundle pointed elsewhere (tests) is read afresh.
    const QString root = Bundle::root();
    std::lock_guard lock(cache.mutex);
    if (!cache.loaded || cache.root != root) {
        cache.table = readTable();
        cache.root = root;
        cache.loaded = true;
    }
    return cache.table;
}

QString SettingInfo::valueOf(const QString& key)
{
    return AllSettings().value(key);
}

} // namespace Zovo
