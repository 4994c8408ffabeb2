#pragma once

#include "Model/HideTableRowInfo.h"

namespace Zovo {
class DetailInfo;
class HideTable;
}

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// A support folder in a temporary folder, as the application would lay it out.
struct TempSupportFolder {
    TempSupportFolder();

    QTemporaryDir dir;
    QString support;   // exists
    QString library;   // support/.Zovo, not created
    QString database;  // support/db.sqlite3
    QUrl url() const { return QUrl::fromLocalFile(support); }
};

// "SELECT <all columns in table order> FROM Zovo [WHERE condition]", for HideTable::searchKey.
QString selectRows(const QString& condition);

// The row with this id as stored, read back from the database; null when there is none.
std::shared_ptr<Zovo::HideTableRowInfo> findRow(Zovo::HideTable& table, qint64 id);

// An entry of the item page with no row and no children: a file entry or a folder entry.
std::shared_ptr<Zovo::DetailInfo> makeEntry(qint64 id, bool status, bool isFolder);

// What the "label" column holds for rows filed under the title, keyed by the data password set in
// HideService, as the engine files them; "" (which no digest is) when none can be made.
QString filedUnder(Zovo::HideTable& table, const QString& title);

// A row with the fields that decide listing and grouping; the rest are derived from the id.
std::shared_ptr<Zovo::HideTableRowInfo> makeRow(qint64 id, const QString& label = QStringLiteral("Documents"),
                                                const QString& folderMD5 = QString(), bool state = true,
                                                bool isShow = true);
