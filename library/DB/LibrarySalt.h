#pragma once

#include <QByteArray>

namespace SQLite {
class Database;
}

namespace Zovo {

// The salt of a library's digest key and its verifier: the one row of table "ZovoSalt", beside the
// item table in the same database. Neither is secret, but every stored digest depends on the salt,
// so it is written once, together with the digests, and never replaced. The verifier is a short
// text sealed under the data password (Cipher::newKeySalt): it tells the library's data password
// from any other before a key of it is kept or anything is written under it.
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
        QByteArray salt;     // when found
        QByteArray verifier; // when found; empty in a library written before verifiers were kept
    };

    [[nodiscard]] static Stored read(SQLite::Database& db, qsizetype saltSize);
    // Creates the table holding the salt and the verifier; fails when it exists. Meant to run
    // inside the caller's transaction, so that the salt lands together with the digests made under it.
    [[nodiscard]] static bool create(SQLite::Database& db, const QByteArray& salt, const QByteArray& verifier);
    // Gives a salt stored without a verifier its verifier; fails when it has one already.
    [[nodiscard]] static bool addVerifier(SQLite::Database& db, const QByteArray& verifier);
};

} // namespace Zovo
