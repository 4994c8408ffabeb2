/*
 * Turns one ordered list of columns into SQL text, and moves row values into and out of prepared
 * statements. The create, insert and select texts walk columns(), while the update text walks the
 * shorter updatedColumns(). Values are bound through the column objects, so binding order is free.
 * Reading goes by position, so read() needs a result laid out as selectStatement() lists it.
 */
#include "Model/HideTableRow.h"

#include "Model/HideTableRowInfo.h"

#include <QStringList>

#include <utility>

namespace Zovo {

std::array<const Column*, HideTableRow::columnCount> HideTableRow::columns() const
{
    // The array's size is fixed at 13: an entry left out would become a null pointer, which
    // joined() would dereference.
    return {&id,    &fileID,         &originPath, &encryptPath, &title, &type,     &label,
            &state, &rootFolderPath, &folderPath, &isShow,      &MD5,   &folderMD5};
}

int HideTableRow::position(const Column& column) const
{
    const auto all = columns();
    for (int i = 0; i < columnCount; ++i) {
        // Columns are matched by address, not by name, so a column of another HideTableRow object
        // gives -1.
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
    // Both texts go into one arg() call, which substitutes in a single pass, so a "%2" inside the
    // table name stays as it is.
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
    // Appended after arg() has run, so percent signs in the condition are not taken for place
    // markers.
    if (!condition.isEmpty())
        statement += QLatin1String(" WHERE ") + condition;
    return statement;
}

// Must bind the id and each column in updatedColumns(): a column added there needs a line here
// too.
void HideTableRow::bindUpdate(SQLite::Statement& statement, const HideTableRowInfo& row) const
{
    id.bind(statement, row.id());
    encryptPath.bind(statement, row.encryptPath());
    state.bind(statement, row.state());
    isShow.bind(statement, row.isShow());
}

void HideTableRow::bindInsert(SQLite::Statement& statement, const HideTableRowInfo& row) const
{
    // The update's columns, then the ones only an insert sets, all of them text.
    bindUpdate(statement, row);
    // These nine and the four from bindUpdate() make up the 13 parameters. SQLite keeps bindings
    // across a reset, so a column missed here would carry over the previous row's value when a
    // statement is reused.
    const std::pair<const Expression<QString>*, QString> texts[] = {
        {&fileID, row.fileID()},
        {&originPath, row.originPath()},
        {&title, row.title()},
        {&type, row.type()},
        {&label, row.label()},
        {&folderPath, row.folderPath()},
        {&MD5, row.MD5()},
        {&rootFolderPath, row.rootFolderPath()},
        {&folderMD5, row.folderMD5()},
    };
    for (const auto& [column, value] : texts)
        column->bind(statement, value);
}

std::shared_ptr<HideTableRowInfo> HideTableRow::read(sqlite3_stmt* s) const
{
    // Looks up the result index from the column itself: rootFolderPath gives 8 and folderPath 9.
    const auto value = [&](const auto& column) { return column.read(s, position(column)); };
    return std::make_shared<HideTableRowInfo>(
        value(id), value(fileID), value(originPath), value(encryptPath), value(title), value(type), value(label),
        value(state), value(rootFolderPath), value(folderPath), value(isShow), value(MD5), value(folderMD5));
}

} // namespace Zovo
