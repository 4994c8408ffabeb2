#pragma once

#include <QByteArray>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Zovo {

// A statement from outside that can do nothing but read rows of a given width: one statement
// (only blanks and comments may follow), read-only, not EXPLAIN, giving exactly `columns` result
// columns, with as many placeholders as values. Transaction control and ATTACH count as read-only
// to SQLite but give no columns, so the column count shuts them out too. Values are bound in
// order: null, text, booleans and integers, doubles and bytes; any other type is refused.
// Thread-safety: one object per thread; the connection must stay open while the object lives.
class RowQuery {
public:
    RowQuery(sqlite3* db, const QByteArray& sql, int columns, const QVariantList& values);

    // Whether the statement was accepted and its values bound; nothing else may be called if not.
    bool isValid() const { return m_statement != nullptr; }

    enum class Step { Row, Done, Failed };
    Step step();
    // The statement, on its current row after step() gave Row.
    sqlite3_stmt* statement() const { return m_statement.get(); }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    static Statement prepare(sqlite3* db, const QByteArray& sql, int columns, qsizetype valueCount);
    [[nodiscard]] static bool bind(sqlite3_stmt* statement, const QVariantList& values);

    Statement m_statement;
};

} // namespace Zovo
