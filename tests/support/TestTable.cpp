/*
 * Supplies table tests with a temporary folder layout and with rows and entries whose values are
 * predictable. Lookups go through the table itself: findRow() runs a statement from selectRows(),
 * and filedUnder() asks for the digest under the password in force at the call.
 */
#include "TestTable.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRow.h"
#include "Service/HideService.h"

#include <QDir>

// Members initialize in declaration order, so dir and support must stay declared ahead of the
// paths built from them.
TempSupportFolder::TempSupportFolder()
    : support(dir.filePath(QStringLiteral("org.tolvex.Tolvex"))),
      library(QDir(support).filePath(QStringLiteral(".Zovo"))),
      database(QDir(support).filePath(QStringLiteral("db.sqlite3")))
{
    QDir().mkpath(support);
}

QString selectRows(const QString& condition)
{
    return Zovo::HideTableRow().selectStatement(QStringLiteral("Zovo"), condition);
}

std::shared_ptr<Zovo::HideTableRowInfo> findRow(Zovo::HideTable& table, qint64 id)
{
    const auto rows = table.searchKey(selectRows(QStringLiteral("\"id\" = ?")), {id});
    // More than one match also gives null, not the first row.
    return rows.size() == 1 ? rows.front() : nullptr;
}

QString filedUnder(Zovo::HideTable& table, const QString& title)
{
    return table.labelDigest(title, Zovo::HideService::password()).value_or(QString());
}

std::shared_ptr<Zovo::DetailInfo> makeEntry(qint64 id, bool status, bool isFolder)
{
    return std::make_shared<Zovo::DetailInfo>(0, id, nullptr, 0, QImage(), QString(), status, QString(), QString(),
                                              isFolder, false, QList<std::shared_ptr<Zovo::DetailInfo>>());
}

std::shared_ptr<Zovo::HideTableRowInfo> makeRow(qint64 id, const QString& label, const QString& folderMD5,
                                                bool state, bool isShow)
{
    // Id 7 with folderMD5 "abc" gives "origin7", "root-abc" and "folder7": rows sharing a digest
    // share the root value but differ in the rest. An empty digest leaves all folder fields empty.
    const QString n = QString::number(id);
    const bool inFolder = !folderMD5.isEmpty();
    return std::make_shared<Zovo::HideTableRowInfo>(
        id, QStringLiteral("-42") + n, QStringLiteral("origin") + n, QStringLiteral("encrypt") + n,
        QStringLiteral("title") + n, inFolder ? QStringLiteral("Folder") : QString(), label, state,
        inFolder ? QStringLiteral("root-") + folderMD5 : QString(),
        inFolder ? QStringLiteral("folder") + n : QString(), isShow, QStringLiteral("md5-") + n, folderMD5);
}
