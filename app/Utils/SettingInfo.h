#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Every text the application shows is written in its code as an English key; this class turns
// the key into the text on screen through the bundle's string table "Setting" and the chosen
// language (SwitchLanguageUtil).
class SettingInfo {
public:
    using Table = QHash<QString, QString>;

    SettingInfo() = delete;

    // The string table, read once: it is compiled into the program and cannot change while it
    // runs, and list cells look texts up on every paint.
    static const Table& AllSettings();

    // The key's value in the table (the key itself when absent), translated.
    static QString valueOf(const QString& key);

    // Entries of a property list whose root is a dictionary, keeping only text values.
    static Table tableFrom(const QByteArray& plist);

    // Tests serve a table of their own; std::nullopt returns to the bundle's.
    static void setTable(std::optional<Table> table);
};
