#pragma once

#include "Utils/MyUI.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The theme table: every colour, font and gradient of the application, by a key named after
// screen, element and kind. Which fields an entry holds follows from its key: "color" and
// "font" keys carry a colour, "font" keys a font, "button" keys a button colour, "gradual"
// keys a list of gradient colours.
class UIInfo {
public:
    using Table = QHash<QString, MyUI>;

    UIInfo() = delete;

    // The theme table, read once: it is compiled into the program and cannot change while it runs.
    static const Table& AllUIs();

    // The entry's colour; an absent key gives the all-default entry's (opaque black).
    static QColor nsColor(const QString& key);
    // A copy of the whole entry (all defaults for an absent key).
    static MyUI nsMyUI(const QString& key);
    // The entry's gradient colours in order; empty when it has none.
    static QList<QColor> nsGradualColor(const QString& key);

    // The entries of a property list whose root is a dictionary of dictionaries.
    static Table tableFrom(const QByteArray& plist);
    // One entry's fields, read as the key's name selects.
    static MyUI entryFrom(const QString& key, const QVariantMap& fields);

    // Tests serve a table of their own; std::nullopt returns to the bundle's.
    static void setTable(std::optional<Table> table);
};
