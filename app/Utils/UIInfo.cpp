/*
 * Turns the theme's property list into MyUI entries and answers lookups by key. A lookup goes
 * through AllUIs(), which hands out the replacement table when one is set and otherwise the
 * bundle's, parsed on the first such call. tableFrom() checks the root and gives each entry to
 * entryFrom(), where words inside the key decide which fields are read. Absent keys and fields of
 * the wrong kind end in defaults, not in errors.
 */
#include "Utils/UIInfo.h"

#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"

#include <QDebug>

namespace {

const QString kTableResource = QStringLiteral("UI.plist");

// The holder is a function-local static, so it exists by its first use whatever the order in which
// files initialise. An engaged but empty table still counts as a replacement.
std::optional<UIInfo::Table>& replacement()
{
    static std::optional<UIInfo::Table> table;
    return table;
}

// A missing resource gives an empty table, which AllUIs() then keeps for the rest of the run.
UIInfo::Table readBundleTable()
{
    const std::optional<QByteArray> bytes = Zovo::Bundle::read(kTableResource);
    if (!bytes) {
        qWarning() << "UIInfo: the bundle has no" << kTableResource;
        return {};
    }
    return UIInfo::tableFrom(*bytes);
}

// QVariant would also convert a bool or the text "12" to a double; listing the kinds keeps those
// out.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A field of the wrong kind (a text "size") is treated as absent.
double number(const QVariantMap& fields, const QString& name, double absent)
{
    const auto found = fields.constFind(name);
    return found != fields.constEnd() && isNumber(*found) ? found->toDouble() : absent;
}

} // namespace

const UIInfo::Table& UIInfo::AllUIs()
{
    if (const auto& table = replacement())
        return *table;
    // Initialised by the first call that finds no replacement, so a table set beforehand keeps the
    // bundle from being read.
    static const Table bundleTable = readBundleTable();
    return bundleTable;
}

QColor UIInfo::nsColor(const QString& key)
{
    const MyUI ui = AllUIs().value(key);
    return colorFrom255(ui.red, ui.green, ui.blue, ui.alpha);
}

MyUI UIInfo::nsMyUI(const QString& key)
{
    return AllUIs().value(key);
}

QList<QColor> UIInfo::nsGradualColor(const QString& key)
{
    const Table& table = AllUIs();
    // Finds the entry in place, which spares the copy of the whole entry that nsMyUI() makes.
    const auto found = table.constFind(key);
    QList<QColor> colors;
    if (found == table.constEnd())
        return colors;
    colors.reserve(found->gradual.size());
    for (const auto& [red, green, blue, alpha] : found->gradual)
        colors.append(colorFrom255(red, green, blue, alpha));
    return colors;
}

// The key tests are case-sensitive and independent, so one key can select several groups of
// fields. "hide_set_btn_board_color" contains "color" but not "button", so only its colour is
// read.
MyUI UIInfo::entryFrom(const QString& key, const QVariantMap& fields)
{
    MyUI ui;
    const bool isColor = key.contains(QLatin1String("color"));
    const bool isFont = key.contains(QLatin1String("font"));
    if (isColor || isFont) {
        ui.red = number(fields, QStringLiteral("red"), 0);
        ui.green = number(fields, QStringLiteral("green"), 0);
        ui.blue = number(fields, QStringLiteral("blue"), 0);
        ui.alpha = number(fields, QStringLiteral("alpha"), 1.0);
    }
    if (isFont) {
        const QVariant name = fields.value(QStringLiteral("name"));
        ui.name = name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("Times-Roman");
        ui.size = number(fields, QStringLiteral("size"), 12.0);
        // The fallback 12 lies below the 100 to 1000 that UIUtil::fontOf() accepts, so a font
        // without a weight keeps the regular face.
        ui.weight = std::int64_t(number(fields, QStringLiteral("weight"), 12));
    }
    if (key.contains(QLatin1String("button"))) {
        ui.bred = number(fields, QStringLiteral("bred"), 0);
        ui.bgreen = number(fields, QStringLiteral("bgreen"), 0);
        ui.bblue = number(fields, QStringLiteral("bblue"), 0);
        // Unlike a text colour, a button colour without alpha reads as 0, and setBtnAttribute()
        // then sets no background.
        ui.balpha = number(fields, QStringLiteral("balpha"), 0);
    }
    if (key.contains(QLatin1String("gradual"))) {
        const QVariant colors = fields.value(QStringLiteral("colors"));
        if (colors.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : colors.toList()) {
                // Elements that are not dictionaries are dropped, so the gradient can have fewer
                // colours than the list has elements.
                if (element.typeId() != QMetaType::QVariantMap)
                    continue;
                const QVariantMap c = element.toMap();
                ui.gradual.append({number(c, QStringLiteral("red"), 0), number(c, QStringLiteral("green"), 0),
                                   number(c, QStringLiteral("blue"), 0), number(c, QStringLiteral("alpha"), 0)});
            }
        }
    }
    return ui;
}

UIInfo::Table UIInfo::tableFrom(const QByteArray& plist)
{
    const std::optional<QVariantMap> entries = Zovo::PropertyList::dictionaryFromData(plist);
    if (!entries) {
        qWarning() << "UIInfo: the theme table is not a dictionary";
        return {};
    }
    Table table;
    table.reserve(entries->size());
    // A value that is not a dictionary becomes an empty map, so its key still gets an entry, made
    // of fallbacks.
    for (auto it = entries->constBegin(); it != entries->constEnd(); ++it)
        table.insert(it.key(), entryFrom(it.key(), it->toMap()));
    return table;
}

// A reference obtained from AllUIs() while a replacement was set must not be kept across this
// call, which overwrites or destroys that table.
void UIInfo::setTable(std::optional<Table> table)
{
    replacement() = std::move(table);
}
