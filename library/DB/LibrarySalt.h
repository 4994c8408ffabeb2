#pragma once

#include <QByteArray>

namespace SQLite {
class Database;
}

namespace Zovo {

// The salt of a library's digest key: the one row of table "ZovoSalt", beside the item table in
// the same database. Not secret, but every stored digest depends on it, so it is written once,
// together with the digests, and never replaced.
// Thread-safety: static functions on a connection that the caller uses from one thread at a time.
class LibrarySalt {
public:
    LibrarySalt() = delete;

    enum class State {
        Found,
        Missing,  // no table "ZovoSalt": a new library, or one whose digests are not keyed yet
        Unusable, // the table is there but holds no salt of the right size, or it can't be read
    };
    struct Stored {
        State state = State::Unusable;
        QByteArray salt; // when found
    };

    static Stored read(SQLite::Database& db, qsizetype saltSize);
    // Creates the table holding the salt; fails when it exists. Meant to run inside the caller's
    // transaction, so that the salt lands together with the digests made under it.
    static bool create(SQLite::Database& db, const QByteArray& salt);
};

} // namespace Zovo
