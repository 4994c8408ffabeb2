#pragma once

#include "DB/DB.h"
#include "DB/LibrarySalt.h"
#include "Model/HideTableRow.h"
#include "Model/KeyedDigests.h"
#include "Model/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace SQLite {
class Statement;
}

namespace Zovo {

class HideTableRowInfo;

// The statements on the item table through one open connection: the table made, its rows read,
// inserted and updated, labels renamed, digests rewritten, the digest key's salt read and
// written beside it, and the log flushed into the database file. The insert and the update are
// prepared once and kept while the object lives.
//
// Every commit is synced, so a committed row survives a power cut, except a write asked for
// Deferred: the connection then commits without syncing for that one write (in WAL mode only,
// where a power cut may lose such a commit but never corrupts the file) and syncs again before
// anything else runs on it; flush() makes such writes durable.
// Thread-safety: none of its own; HideTable calls it only under its mutex. Destroy it before the
// connection's last owner lets go, since its kept statements belong to the connection.
class HideTableStore {
public:
    using Rows = QList<std::shared_ptr<HideTableRowInfo>>;
    enum class Write { Insert, Update };
    enum class Commit { Synced, Deferred };

    HideTableStore(DB::Connection db, QString table, std::shared_ptr<const HideTableRow> columns);
    ~HideTableStore();

    HideTableStore(const HideTableStore&) = delete;
    HideTableStore& operator=(const HideTableStore&) = delete;

    const DB::Connection& connection() const { return m_db; }

    // Whether the database holds no item table; none when that can't be told.
    [[nodiscard]] std::optional<bool> isTableMissing();
    // Creates the table unless it exists, in a file put in WAL mode first.
    [[nodiscard]] bool createTable();

    // See HideTable::trySearchKey; none on any failure.
    [[nodiscard]] std::optional<Rows> query(const QString& sql, const QVariantList& values);
    [[nodiscard]] std::optional<Rows> allRows();

    // Inserts the rows, or rewrites the updated columns of the rows with their ids (see
    // HideTableRow::updatedColumns), in row order and in one transaction: all are written or
    // none. On success `changed` tells for each row whether it reached a stored row (always for
    // an insert; not for an update of an id that no row has). (true, "Empty"), or (false, the
    // database's error). When `readyToCommit` is given, the rows are always written in a
    // transaction and it is called once they are all bound, just before the commit: false rolls
    // them back and fails the write.
    [[nodiscard]] Result write(Write kind, const Rows& rows, Commit commit, QList<bool>& changed,
                               const std::function<bool()>& readyToCommit = {});
    // Files every row whose label digest is `from` under `to`, in one statement.
    [[nodiscard]] Result relabel(const QString& from, const QString& to);

    LibrarySalt::Stored readSalt();
    [[nodiscard]] bool addVerifier(const QByteArray& verifier);
    // Stores the conversion's salt and rewrites the rows' digests in one transaction; then
    // clears what the rows held before out of free space and the log (best effort).
    [[nodiscard]] bool convert(const Rows& rows, const KeyedDigests::Conversion& conversion);

    // Makes every committed write durable in the database file itself.
    [[nodiscard]] Result flush();

private:
    SQLite::Statement& prepared(Write kind);
    [[nodiscard]] bool setSynchronous(bool full);

    DB::Connection m_db;
    const QString m_table;
    const std::shared_ptr<const HideTableRow> m_columns;
    const QString m_insertText;
    const QString m_updateText;
    // Declared after the connection, so they are finalized before it can close.
    std::unique_ptr<SQLite::Statement> m_insert;
    std::unique_ptr<SQLite::Statement> m_update;
    // Whether the connection commits without syncing right now (only inside a deferred write,
    // unless switching back failed); and whether it is in WAL mode, where that is safe.
    bool m_relaxed = false;
    std::optional<bool> m_wal;
};

} // namespace Zovo
