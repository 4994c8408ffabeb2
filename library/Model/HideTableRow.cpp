#include "Model/HideTableRow.h"

#include <QStringList>

namespace Zovo {

std::array<const Column*, HideTableRow::columnCount> HideTableRow::columns() const
{
    return {&id,    &fileID, &originPath,     &encryptPath, &title,  &type,     &label,
            &state, &rootFolderPath, &folderPath, &isShow, &MD5, &folderMD5};
}

int HideTableRow::position(const Column& column) const
{
    const auto all = columns();
    for (int i = 0; i < columnCount; ++i) {
        if (all[i] == &column)
            return i;
    }
    return -1;
}

namespace {

template <typename F>
QString joined(const std::array<const Column*, HideTableRow::columnCount>& columns, F part)
{
    QStringList parts;
    for (const Column* column : columns)
        parts << part(*column);
    return parts.join(QLatin1String(", "));
}

} // namespace

QString HideTableRow::createStatement(const QString& table) const
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(Column::quoted(table), joined(columns(), [](const Column& c) { return c.definition(); }));
}

QString HideTableRow::insertStatement(const QString& table) const
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Column::quoted(table), joined(columns(), [](const Column& c) { return c.quotedName(); }),
             joined(columns(), [](const Column& c) { return c.parameter(); }));
}

std::array<const Column*, 3> HideTableRow::updatedColumns() const
{
    return {&encryptPath, &state, &isShow};
}

QString HideTableRow::updateStatement(const QString& table) const
{
    QStringList sets;
    for (const Column* column : updatedColumns())
        sets << column->quotedName() + QLatin1String(" = ") + column->parameter();
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
        .arg(Column::quoted(table), sets.join(QLatin1String(", ")), id.quotedName(), id.parameter());
}

QString HideTableRow::selectStatement(const QString& table, const QString& condition) const
{
    QString statement = QStringLiteral("SELECT %1 FROM %2")
                            .arg(joined(columns(), [](const Column& c) { return c.quotedName(); }),
                                 Column::quoted(table));
    if (!condition.isEmpty())
        statement += QLatin1String(" WHERE ") + condition;
    return statement;
}

} // namespace Zovo
