#pragma once

#include <QString>
#include <QtGlobal>

namespace SQLite {
class Statement;
}
struct sqlite3_stmt;

namespace Zovo {

template <typename T>
struct SqlType;
template <>
struct SqlType<qint64> {
    static constexpr const char* name = "INTEGER";
};
// Stored as 0 and 1; any other integer reads back as true.
template <>
struct SqlType<bool> {
    static constexpr const char* name = "INTEGER";
};
template <>
struct SqlType<QString> {
    static constexpr const char* name = "TEXT";
};

// A column as statements need it, whatever the type of its values.
// Thread-safety: immutable once made; safe to share between threads.
class Column {
public:
    const QString& name() const { return m_name; }

    // Name in double quotes, as statements write identifiers.
    QString quotedName() const { return quoted(m_name); }
    // The named parameter that statements bind this column's value to.
    QString parameter() const { return QLatin1Char(':') + m_name; }
    // Its part of CREATE TABLE. No column is nullable, and none has a default.
    QString definition() const
    {
        return quotedName() + QLatin1Char(' ') + QLatin1String(m_sqlType)
            + (m_primaryKey ? QLatin1String(" PRIMARY KEY NOT NULL") : QLatin1String(" NOT NULL"));
    }

    static QString quoted(const QString& identifier)
    {
        QString text = identifier;
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }

protected:
    Column(const QString& name, const char* sqlType, bool primaryKey)
        : m_name(name),
          m_sqlType(sqlType),
          m_primaryKey(primaryKey)
    {
    }

private:
    QString m_name;
    const char* m_sqlType;
    bool m_primaryKey;
};

// A column whose values have the C++ type T, so a value of the wrong type can't be bound to it
// or read from it. Defined for qint64, bool and QString.
// Thread-safety: as Column.
template <typename T>
class Expression : public Column {
public:
    explicit Expression(const QString& name, bool primaryKey = false) : Column(name, SqlType<T>::name, primaryKey) {}

    // Binds value to this column's parameter (see parameter()).
    void bind(SQLite::Statement& statement, const T& value) const;
    // This column's value in the statement's current row, where it is result column `index`;
    // NULL reads as 0, false or "".
    T read(sqlite3_stmt* statement, int index) const;
};

extern template class Expression<qint64>;
extern template class Expression<bool>;
extern template class Expression<QString>;

} // namespace Zovo
