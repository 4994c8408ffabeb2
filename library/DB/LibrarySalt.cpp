#include "DB/LibrarySalt.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>

namespace Zovo {

LibrarySalt::Stored LibrarySalt::read(SQLite::Database& db, qsizetype saltSize)
{
    try {
        SQLite::Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'ZovoSalt'");
        if (!table.executeStep())
            return {};
        if (table.getColumn(0).getInt() == 0)
            return {State::Missing, {}};
        SQLite::Statement query(db, "SELECT \"salt\" FROM \"ZovoSalt\"");
        if (!query.executeStep())
            return {};
        const SQLite::Column column = query.getColumn(0);
        if (!column.isBlob())
            return {};
        const QByteArray salt(static_cast<const char*>(column.getBlob()), column.getBytes());
        if (salt.size() != saltSize || query.executeStep())
            return {};
        return {State::Found, salt};
    } catch (const std::exception&) {
        return {};
    }
}

bool LibrarySalt::create(SQLite::Database& db, const QByteArray& salt)
{
    try {
        db.exec("CREATE TABLE \"ZovoSalt\" (\"salt\" BLOB NOT NULL)");
        SQLite::Statement insert(db, "INSERT INTO \"ZovoSalt\" (\"salt\") VALUES (?)");
        insert.bind(1, salt.constData(), static_cast<int>(salt.size()));
        return insert.exec() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Zovo
