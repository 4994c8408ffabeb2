#pragma once

#include <QHash>
#include <QString>

namespace Zovo {

// The library's messages: the bundle's string table "Setting.plist", untranslated.
// The table is read once per bundle root and kept; it is compiled into the program.
// Thread-safety: safe from any thread; one mutex guards the kept tables.
class SettingInfo {
public:
    SettingInfo() = delete;

    // Every member of the table whose value is a text; empty when the table can't be read.
    static QHash<QString, QString> AllSettings();
    // The text stored under the key, or "" (never the key itself).
    static QString valueOf(const QString& key);
};

} // namespace Zovo
