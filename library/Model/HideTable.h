#pragma once

#include "DB/DB.h"
#include "Model/DetailInfo.h"
#include "Model/HideTableRow.h"
#include "Model/HideTableRowInfo.h"
#include "Model/HideTableStore.h"
#include "Model/KeyedDigests.h"
#include "Model/Result.h"
#include "Platform/Cipher.h"
#include "Platform/Export.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Zovo {

class FolderLock;

// The item table "Zovo" of the database and a cache of all its rows by id.
//
// Four states (see State): working, and three final ones in which writes give (false, "Empty")
// and queries and lists are empty.
//
// Columns "label", "MD5" and "folderMD5" hold keyed digests (see labelDigest), never a label's
// title or a digest anyone could compute from a path. Their key comes from the data password and
// a salt kept in the same database (LibrarySalt), with a verifier that only the data password
// opens: under any other password no digest is made, so nothing is found or written. A library
// without that salt gets one with the first digest asked for under a password; one written while
// those columns held titles and unkeyed MD5 digests is converted then, once, in the same
// transaction.
//
// The connection is the table's own: every statement runs in its HideTableStore, under the
// table's mutex. KeyedDigests makes the digests and the conversion's values.
// Thread-safety: safe to use from several threads: one mutex guards the connection, the cache and
// the salt; keys are derived outside it, except while a library is being converted.
class ZOVO_EXPORT HideTable {
    struct Connected {
        explicit Connected() = default;
    };

public:
    using Rows = QList<std::shared_ptr<HideTableRowInfo>>;
    using TableData = QMap<qint64, std::shared_ptr<HideTableRowInfo>>;

    enum class State {
        Working,
        WithoutConnection, // the database could not be opened, or only for reading
        Disabled,          // a refill of the cache failed
        // The database held no item table while the library folder holds encrypted copies (an
        // emptied or replaced database file): no new list is started, since it could never reach
        // them, and the copies and the file are left alone.
        ListMissing,
    };

    // DBPath: file URL of the folder that holds "db.sqlite3"; documentPath: the library folder.
    // Opens a connection of its own, taking no lock; the application uses main() instead. Both
    // sweep the temporary files of interrupted transfers out of the library folder once it is
    // open.
    HideTable(const QUrl& DBPath, const QString& documentPath);
    HideTable(Connected, DB::Connection db, const QString& documentPath);
    virtual ~HideTable();

    HideTable(const HideTable&) = delete;
    HideTable& operator=(const HideTable&) = delete;

    // The process's one table object on the process's one connection; the first call makes it,
    // every later call returns it and ignores its arguments. The first call takes the lock of
    // DBPath's folder (FolderLock) before anything there is opened, and the table holds it for
    // the rest of the process; the application's own hold of it is the same lock. While another
    // process holds it, or when it can't be taken, nothing is opened or created: the table is
    // WithoutConnection and stateMessage() says why.
    static std::shared_ptr<HideTable> main(const QUrl& DBPath, const QString& documentPath);
    static std::shared_ptr<HideTable> instance();

    virtual State state() const;
    // Why the table isn't working: lockedMessage, or lockFailedMessage followed by the system's
    // reason, when the folder's lock decided; otherwise a key of the message table (MessageKey).
    // "" while working.
    virtual QString stateMessage() const;
    static inline const QString lockedMessage = QStringLiteral("The library is open in another process");
    static inline const QString lockFailedMessage = QStringLiteral("The library's lock file can't be opened: ");
    [[nodiscard]] virtual std::optional<QString> table() const;
    virtual std::shared_ptr<const HideTableRow> tableRow() const;
    // A snapshot of the cache; later writes don't change it.
    virtual TableData tableData() const;
    // The id for the next new row: the number of rows, or one past the largest id when the
    // table has gaps, so a new row never collides with a stored one. Two writers that may race
    // still get the same number and one insert then fails; writers serialize (as the engine does)
    // or take a new id and retry.
    virtual qint64 nextId() const;

    // Both make sure the table exists and refill the cache; a failure disables the object.
    virtual void getTableData();
    virtual void updateTableData();

    // The listed rows under a label ("All Files": all of them) as display entries: files hidden
    // on their own in row order, then one entry per hidden folder tree in the order first met.
    // isUpdateData refills the cache first. A label's rows are found by its digest under the data
    // password (DataPassword; the password argument is not used, as the label list decrypts
    // titles with that one too), so while it is "" only "All Files" lists anything.
    virtual QList<std::shared_ptr<DetailInfo>> getDetailInfoByLabel(const QString& label, const QString& password,
                                                                    bool isUpdateData = false);
    virtual QList<std::shared_ptr<DetailInfo>> getDatailInfo(const QString& label, const QString& password,
                                                             bool isUpdateData = false);

    // (true, "Empty") on success; (false, "Empty") without a connection; else (false, the
    // database's error). A failed write changes neither the table nor the cache. Every write
    // is durable when it returns, except the deferred ones.
    [[nodiscard]] virtual Result insert(const HideTableRowInfo& hideInfo);
    // Rewrites the row with the same id; an id that no row has changes nothing and succeeds. Only
    // what a row changes after its insert is written (encryptPath, state, isShow): an object read
    // before a relabel keeps its label where the table has it.
    [[nodiscard]] virtual Result updateOrDelete(const HideTableRowInfo& hideInfo);

    // The same for many rows (a tree's, say), in row order and in one transaction synced once:
    // all of them are written, or after any failure none, and the cache is as before. A list
    // holding a null entry writes nothing and gives (false, "Empty"); an empty one succeeds.
    // `readyToCommit`, when given, runs once the rows are bound and before their commit, under
    // the table's lock, so the rows' binding can overlap work they must not be durable before
    // (a sync of the files they point to); false writes none of them.
    using Gate = std::function<bool()>;
    [[nodiscard]] virtual Result insertRows(const Rows& rows, const Gate& readyToCommit = {});
    [[nodiscard]] virtual Result updateRows(const Rows& rows, const Gate& readyToCommit = {});

    // The single-row writes, committed without waiting for the disk: a crash of the process
    // keeps them, a power cut may not. Nothing may act on them (remove a user's file, say)
    // before flush() has succeeded.
    [[nodiscard]] virtual Result insertDeferred(const HideTableRowInfo& hideInfo);
    [[nodiscard]] virtual Result updateDeferred(const HideTableRowInfo& hideInfo);
    // Makes every committed write durable. (true, "Empty") on success.
    [[nodiscard]] virtual Result flush();

    // Runs one read-only statement yielding the table's 13 columns in table order (see
    // HideTableRow::selectStatement) with `values` bound to its placeholders, and gives its rows
    // as new objects. Anything else (a write, a second statement, wrong placeholders) is refused.
    // searchKey gives an empty list on any failure; trySearchKey gives none. Every read below
    // goes through trySearchKey.
    virtual Rows searchKey(const QString& searchStr, const QVariantList& values = QVariantList());
    [[nodiscard]] virtual std::optional<Rows> trySearchKey(const QString& searchStr,
                                                           const QVariantList& values = QVariantList());

    // The rows with these ids as the database holds them now, read from it rather than the
    // cache (which another writer of the file may have passed by), as new objects; an id no row
    // has is left out. None when the table can't answer.
    [[nodiscard]] std::optional<TableData> storedRows(const QList<qint64>& ids);

    // The listed rows (isShow), as new objects in row order: all of them, those filed under a
    // label digest, or those with a path digest. None when the table can't answer.
    [[nodiscard]] std::optional<Rows> listedRows();
    [[nodiscard]] std::optional<Rows> listedRowsFiledUnder(const QString& labelDigest);
    [[nodiscard]] std::optional<Rows> listedRowsWithPathDigest(const QString& pathDigest);
    // Whether there is a listed row (filed under the label digest); false also when the table
    // can't answer.
    bool hasListedRows();
    bool hasListedRowsFiledUnder(const QString& labelDigest);

    // Keyed digests as the table stores them: Base64 of 16 bytes (24 characters). "label" holds
    // labelDigest(the label's title), "MD5" pathDigest(the path) and "folderMD5" pathDigest(the
    // hidden tree's root). The same text gives the same digest in one library under one data
    // password, and an unrelated one in another library or under another password. None for an
    // empty password, in the two final states, or when no key can be had (a conversion that
    // failed, a salt that can't be read); nothing is written then.
    [[nodiscard]] virtual std::optional<QString> labelDigest(const QString& title, const QString& password);
    [[nodiscard]] virtual std::optional<QString> pathDigest(const QString& path, const QString& password);
    [[nodiscard]] virtual std::optional<QStringList> pathDigests(const QStringList& paths, const QString& password);

    // Files every row filed under oldTitle, listed or not, under newTitle, in one statement.
    // (true, "Empty") also when no row was; (false, "Empty") without a connection; (false,
    // "no digest key") when no digest can be made; else (false, the database's error), and then
    // nothing changed. Row objects read before keep the old digest in memory; writing one back
    // leaves the stored label alone.
    [[nodiscard]] virtual Result relabel(const QString& oldTitle, const QString& newTitle, const QString& password);

    // Whether the password is this library's data password, told by its verifier: Matches, or
    // Refused for any other. Unknown while it can't be told: not working, or the database can't
    // say. A library that has no verifier yet gets one now, under the password when a row's path
    // opens with it (or when there is no row yet), else the password is refused.
    enum class PasswordCheck { Matches, Refused, Unknown };
    [[nodiscard]] virtual PasswordCheck checkPassword(const QString& password);

protected:
    // The connection, for test doubles that look at it; null unless working. Nothing may run
    // statements on it: they would bypass the table's mutex and cache.
    DB::Connection db() const;

private:
    using KeySalt = Cipher::KeySalt;
    using Keying = KeyedDigests::Keying;

    [[nodiscard]] Result write(HideTableStore::Write kind, HideTableStore::Commit commit,
                               const QList<const HideTableRowInfo*>& rows, const Gate& readyToCommit = {});
    [[nodiscard]] std::optional<QStringList> digests(const QStringList& texts, KeyedDigests::Kind kind,
                                                     const QString& password);
    [[nodiscard]] std::optional<KeySalt> saltLocked(const QString& password, Keying* keying = nullptr);
    [[nodiscard]] Keying convertLocked(const QString& password);
    [[nodiscard]] Keying addVerifierLocked(const QByteArray& salt, const QString& password);
    void refillLocked();
    void disableLocked();

    mutable std::mutex m_mutex;
    std::optional<QString> m_table;
    std::shared_ptr<const HideTableRow> m_tableRow;
    // Null without a connection; set only together with m_table and m_tableRow.
    std::unique_ptr<HideTableStore> m_store;
    TableData m_tableData;
    const QString m_libraryPath;
    std::optional<KeySalt> m_salt; // once read or made; never replaced
    bool m_listMissing = false;
    // Set by main() before the object is shared, then only read.
    std::shared_ptr<const FolderLock> m_folderLock;
    QString m_stateMessage;
};

} // namespace Zovo
