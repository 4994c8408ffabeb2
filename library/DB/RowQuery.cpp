/*
 * Wraps one SQLite statement so that a caller's text and values can be run only as a read.
 * Construction does the checking: prepare() compiles the text and refuses what isn't a single
 * row-giving read, then bind() fills its placeholders, and a refusal in either leaves the object
 * holding null. The caller tests isValid() once, then calls step() for as long as it gives Row,
 * reading the current row through statement().
 */
#include "DB/RowQuery.h"

#include <QVariant>

#include <sqlite3.h>

namespace Zovo {

void RowQuery::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

RowQuery::RowQuery(sqlite3* db, const QByteArray& sql, int columns, const QVariantList& values)
    : m_statement(prepare(db, sql, columns, values.size()))
{
    // A partly bound statement is dropped, since SQLite would run its unbound placeholders as
    // null.
    if (m_statement && !bind(m_statement.get(), values))
        m_statement.reset();
}

RowQuery::Step RowQuery::step()
{
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return Step::Row;
    return rc == SQLITE_DONE ? Step::Done : Step::Failed;
}

RowQuery::Statement RowQuery::prepare(sqlite3* db, const QByteArray& sql, int columns, qsizetype valueCount)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const char* const end = sql.constData() + sql.size();
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
        return nullptr;
    // Owned before the checks, so a refusal below also finalizes it. Blank or comment-only text
    // compiles to null with SQLITE_OK, hence the first test.
    Statement statement(raw);
    if (!statement || !sqlite3_stmt_readonly(statement.get()) || sqlite3_stmt_isexplain(statement.get()) != 0
        || sqlite3_column_count(statement.get()) != columns
        || sqlite3_bind_parameter_count(statement.get()) != valueCount)
        return nullptr;
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* nextTail = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &nextTail);
        Statement trailing(next);
        // Blanks and comments give no statement and move the tail on; a tail that stayed put would
        // loop forever.
        if (rc != SQLITE_OK || trailing || !nextTail || nextTail <= tail)
            return nullptr;
        tail = nextTail;
    }
    return statement;
}

bool RowQuery::bind(sqlite3_stmt* statement, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        const int index = static_cast<int>(i) + 1;
        // Stays set for a type with no case below, such as an unsigned 64-bit integer, so that
        // value is refused.
        int rc = SQLITE_MISUSE;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLite must take its own copy, as the local buffer is gone before step() runs.
            rc = sqlite3_bind_text64(statement, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default:
            break;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace Zovo
