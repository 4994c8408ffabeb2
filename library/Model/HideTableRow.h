#pragma once

#include "DB/Expression.h"
#include "Platform/Export.h"

#include <QString>

#include <array>
#include <memory>

namespace Zovo {

class HideTableRowInfo;

// The typed columns of the item table. Every statement on the table is generated from these,
// and every row is bound and read through them, so names, types and order are written down once.
// Thread-safety: immutable once made; safe to share between threads.
class ZOVO_EXPORT HideTableRow {
public:
    static constexpr int columnCount = 13;

    const Expression<qint64> id{QStringLiteral("id"), true};
    const Expression<QString> fileID{QStringLiteral("fileID")};
    const Expression<QString> originPath{QStringLiteral("originPath")};
    const Expression<QString> encryptPath{QStringLiteral("encryptPath")};
    const Expression<QString> title{QStringLiteral("title")};
    const Expression<QString> type{QStringLiteral("type")};
    const Expression<QString> label{QStringLiteral("label")};
    const Expression<bool> state{QStringLiteral("state")};
    const Expression<QString> folderPath{QStringLiteral("folderPath")};
    const Expression<QString> rootFolderPath{QStringLiteral("rootFolderPath")};
    const Expression<bool> isShow{QStringLiteral("isShow")};
    const Expression<QString> MD5{QStringLiteral("MD5")};
    const Expression<QString> folderMD5{QStringLiteral("folderMD5")};

    // The columns in the table's own order (rootFolderPath before folderPath), which is the
    // order in which every generated statement lists them and a query's rows are read.
    std::array<const Column*, columnCount> columns() const;
    // Position of one of this object's columns in that order.
    int position(const Column& column) const;

    QString createStatement(const QString& table) const;
    // Values go in through the columns' named parameters.
    QString insertStatement(const QString& table) const;
    // The columns a row changes after it was inserted: where its copy is, whether it is hidden
    // and whether it is listed. The others are set by the insert (and "label" by a relabel, the
    // digests by a conversion) and no row update touches them.
    std::array<const Column*, 3> updatedColumns() const;
    // Rewrites the updated columns of the row whose id is the bound id.
    QString updateStatement(const QString& table) const;
    // All columns in table order; the condition (SQL, may hold ? placeholders) may be empty.
    QString selectStatement(const QString& table, const QString& condition = QString()) const;

    // Binds a row's values to the parameters of insertStatement(), or of updateStatement() (its
    // id and the updated columns).
    void bindInsert(SQLite::Statement& statement, const HideTableRowInfo& row) const;
    void bindUpdate(SQLite::Statement& statement, const HideTableRowInfo& row) const;
    // The current row of a statement that selects all columns in table order, as a new object.
    std::shared_ptr<HideTableRowInfo> read(sqlite3_stmt* statement) const;
};

} // namespace Zovo
