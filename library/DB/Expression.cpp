/*
 * Moves values between C++ types and SQLite statements, choosing the conversion at compile time:
 * text travels as UTF-8, booleans and integers as SQLite integers.
 */
#include "DB/Expression.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cstdint>
#include <type_traits>

namespace Zovo {

template <typename T>
void Expression<T>::bind(SQLite::Statement& statement, const T& value) const
{
    // The name must occur in the statement's SQL, or SQLiteCpp throws.
    const std::string name = parameter().toStdString();
    if constexpr (std::is_same_v<T, QString>)
        statement.bind(name, value.toStdString());
    else if constexpr (std::is_same_v<T, bool>)
        statement.bind(name, value ? 1 : 0);
    else
        statement.bind(name, static_cast<int64_t>(value));
}

template <typename T>
T Expression<T>::read(sqlite3_stmt* statement, int index) const
{
    if constexpr (std::is_same_v<T, QString>) {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form;
        // passing it keeps embedded zero characters.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, index)) : QString();
    } else if constexpr (std::is_same_v<T, bool>) {
        return sqlite3_column_int64(statement, index) != 0;
    } else {
        return sqlite3_column_int64(statement, index);
    }
}

template class Expression<qint64>;
template class Expression<bool>;
template class Expression<QString>;

} // namespace Zovo
