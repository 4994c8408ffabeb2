#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace SQLite {
class Database;
}

namespace Zovo {

// The connection to the database file "db.sqlite3". SQLite runs serialized, in WAL mode (set when
// the item table is made) with full syncs, so a committed row survives a power cut before anything
// acts on it, and with secure delete, so replaced values don't stay behind in free space. Opening
// writes nothing to an existing file.
// Thread-safety: main(), instance() and open() may be called from any thread; a connection's
// statements are used by one thread at a time (HideTable holds its mutex).
class DB {
public:
    using Connection = std::shared_ptr<SQLite::Database>;

    DB() = delete;

    // The process's one connection: opened by the first successful call and kept; later calls
    // return it and ignore their arguments.
    [[nodiscard]] static Connection main(const QUrl& path, const QString& documentPath);
    static Connection instance();

    // A connection of its own, not kept, for table objects made outside HideTable::main.
    // path: file URL of the existing folder that holds the database file; documentPath: absolute
    // path of the library folder, created (mode 0700) after a successful open when missing.
    // Null when either is unusable or the file can't be opened, or only for reading (a write
    // would fail each time); nothing is created then.
    [[nodiscard]] static Connection open(const QUrl& path, const QString& documentPath);
};

} // namespace Zovo
