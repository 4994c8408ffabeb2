#pragma once

#include "DB/DB.h"
#include "Model/DetailInfo.h"
#include "Model/HideTableRow.h"
#include "Model/HideTableRowInfo.h"
#include "Model/Result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <optional>

namespace Zovo {

// The item table "Zovo" of the database and a cache of all its rows by id.
//
// Three states: working; without connection (the open failed); disabled (a refill of the cache
// failed). The last two are final: writes give (false, "Empty"), queries and lists are empty.
// Safe to use from several threads: one mutex guards the connection and the cache.
class HideTable {
    struct Connected {
        explicit Connected() = default;
    };

public:
    using Rows = QList<std::shared_ptr<HideTableRowInfo>>;
    using TableData = QMap<qint64, std::shared_ptr<HideTableRowInfo>>;

    // DBPath: file URL of the folder that holds "db.sqlite3"; documentPath: the library folder.
    // Opens a connection of its own; the application uses main() instead. Both sweep the
    // temporary files of interrupted transfers out of the library folder once it is open.
    HideTable(const QUrl& DBPath, const QString& documentPath);
    HideTable(Connected, DB::Connection db);
    virtual ~HideTable();

    HideTable(const HideTable&) = delete;
    HideTable& operator=(const HideTable&) = delete;

    // The process's one table object on the process's one connection; the first call makes it,
    // every later call returns it and ignores its arguments.
    static std::shared_ptr<HideTable> main(const QUrl& DBPath, const QString& documentPath);
    static std::shared_ptr<HideTable> instance();

    // "SELECT <all columns in table order> FROM Zovo WHERE <condition>", for searchKey.
    static QString selectStatement(const QString& condition);

    virtual DB::Connection db() const;
    virtual std::optional<QString> table() const;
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
    // The password is not used. isUpdateData refills the cache first.
    virtual QList<std::shared_ptr<DetailInfo>> getDetailInfoByLabel(const QString& label, const QString& password,
                                                                    bool isUpdateData = false);
    virtual QList<std::shared_ptr<DetailInfo>> getDatailInfo(const QString& label, const QString& password,
                                                             bool isUpdateData = false);

    // (true, "Empty") on success; (false, "Empty") without a connection; else (false, the
    // database's error). A failed write changes neither the table nor the cache.
    virtual Result insert(const HideTableRowInfo& hideInfo);
    // Rewrites the row with the same id; an id that no row has changes nothing and succeeds.
    virtual Result updateOrDelete(const HideTableRowInfo& hideInfo);

    // The same writes, committed without waiting for the disk: a crash of the process keeps them,
    // a power cut may not. For a batch of many rows; nothing may act on them (remove a user's
    // file, say) before flush() has succeeded.
    virtual Result insertDeferred(const HideTableRowInfo& hideInfo);
    virtual Result updateDeferred(const HideTableRowInfo& hideInfo);
    // Makes every committed write durable. (true, "Empty") on success.
    virtual Result flush();

    // Runs one read-only statement yielding the table's 13 columns in table order (see
    // selectStatement) with `values` bound to its placeholders, and gives its rows as new
    // objects. Anything else (a write, a second statement, wrong placeholders) is refused.
    // searchKey gives an empty list on any failure; trySearchKey gives none.
    virtual Rows searchKey(const QString& searchStr, const QVariantList& values = QVariantList());
    virtual std::optional<Rows> trySearchKey(const QString& searchStr, const QVariantList& values = QVariantList());

private:
    void refillLocked();
    void disableLocked();
    std::optional<Rows> queryLocked(const QString& searchStr, const QVariantList& values) const;
    Result writeLocked(const QString& statement, const HideTableRowInfo& hideInfo, bool isInsert, bool deferred);
    bool setSynchronousLocked(bool full);

    mutable std::mutex m_mutex;
    DB::Connection m_db;
    std::optional<QString> m_table;
    std::shared_ptr<const HideTableRow> m_tableRow;
    TableData m_tableData;
    // Whether the connection commits without syncing right now (only inside a deferred write,
    // unless switching back failed); and whether it is in WAL mode, where that is safe.
    bool m_relaxed = false;
    std::optional<bool> m_wal;
};

} // namespace Zovo
