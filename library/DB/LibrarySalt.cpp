/*
 * Keeps a library's salt, with an optional verifier, in a one-row table inside the database.
 * Reading tells a missing table apart from one whose contents can't be used, and also accepts a
 * table that has no verifier column, which can be added later. SQLite exceptions end here and
 * become a plain result.
 */
#include "DB/LibrarySalt.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <exception>

namespace Zovo {

namespace {

bool hasVerifierColumn(SQLite::Database& db)
{
    SQLite::Statement columns(db, "SELECT count(*) FROM pragma_table_info('ZovoSalt') WHERE name = 'verifier'");
    return columns.executeStep() && columns.getColumn(0).getInt() == 1;
}

} // namespace

LibrarySalt::Stored LibrarySalt::read(SQLite::Database& db, qsizetype saltSize)
{
    try {
        SQLite::Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ZovoSalt'");
        if (!table.executeStep())
            return {};
        if (table.getColumn(0).getInt() == 0)
            return {State::Missing, {}, {}};
        const bool withVerifier = hasVerifierColumn(db);
        // The column is named only when it exists: by default SQLite takes an unknown name in
        // double quotes as a string, so the query could return the text "verifier" instead of
        // failing.
        SQLite::Statement query(
            db, withVerifier ? "SELECT \"salt\", \"verifier\" FROM \"ZovoSalt\"" : "SELECT \"salt\" FROM \"ZovoSalt\"");
        if (!query.executeStep())
            return {};
        const SQLite::Column column = query.getColumn(0);
        if (!column.isBlob())
            return {};
        const QByteArray salt(static_cast<const char*>(column.getBlob()), column.getBytes());
        QByteArray verifier;
        if (withVerifier) {
            const SQLite::Column stored = query.getColumn(1);
            if (stored.isBlob())
                verifier = QByteArray(static_cast<const char*>(stored.getBlob()), stored.getBytes());
            else if (!stored.isNull())
                return {};
        }
        // The second step must find nothing, since with two rows it would be unclear which salt
        // counts. Both blobs are copied by now, as stepping invalidates SQLite's pointers.
        if (salt.size() != saltSize || query.executeStep())
            return {};
        return {State::Found, salt, verifier};
    } catch (const std::exception&) {
        return {};
    }
}

// Fails when the table already exists, leaving the stored salt untouched.
bool LibrarySalt::create(SQLite::Database& db, const QByteArray& salt, const QByteArray& verifier)
{
    try {
        db.exec("CREATE TABLE \"ZovoSalt\" (\"salt\" BLOB NOT NULL, \"verifier\" BLOB)");
        SQLite::Statement insert(db, "INSERT INTO \"ZovoSalt\" (\"salt\", \"verifier\") VALUES (?, ?)");
        insert.bind(1, salt.constData(), static_cast<int>(salt.size()));
        insert.bind(2, verifier.constData(), static_cast<int>(verifier.size()));
        return insert.exec() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool LibrarySalt::addVerifier(SQLite::Database& db, const QByteArray& verifier)
{
    try {
        // Takes the write lock before looking at the columns, so no other connection can add the
        // column in between. Each return before the commit rolls back, the new column included.
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        if (!hasVerifierColumn(db))
            db.exec("ALTER TABLE \"ZovoSalt\" ADD COLUMN \"verifier\" BLOB");
        // Fills only a NULL verifier; one already stored is never replaced, and the call then
        // returns false.
        SQLite::Statement update(db, "UPDATE \"ZovoSalt\" SET \"verifier\" = ? WHERE \"verifier\" IS NULL");
        update.bind(1, verifier.constData(), static_cast<int>(verifier.size()));
        if (update.exec() != 1)
            return false;
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Zovo
