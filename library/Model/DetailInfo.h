#pragma once

#include "Model/HideTableRowInfo.h"
#include "Platform/Export.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace Zovo {

// One entry of a displayed item list: a file hidden on its own, a hidden folder tree
// (id -1, no row, its files as children), one file of such a tree, or the category marker.
// Thread-safety: a plain value, one thread at a time; the row it shares guards its own changing
// fields.
class ZOVO_EXPORT DetailInfo {
public:
    DetailInfo(qsizetype finder, qint64 id, std::shared_ptr<HideTableRowInfo> hideInfo, qsizetype check, QImage img,
               QString title, bool status, QString encryptOrigianPath, QString encryptEncryptPath, bool isFolder,
               bool isChildren, QList<std::shared_ptr<DetailInfo>> children);

    // The entries rows make (rows shared, not copied): files hidden on their own in row order,
    // then one entry per hidden folder tree (rows with the same "folderMD5") in the order first
    // met, taking its first row's state, with its files as children in row order.
    static QList<std::shared_ptr<DetailInfo>> listOf(const QList<std::shared_ptr<HideTableRowInfo>>& rows);

    qsizetype finder;
    qint64 id;
    qsizetype check;
    // The row's hidden state when the list was built; never refreshed.
    bool status;
    QImage img;
    QString title;
    QString encryptOrigianPath;
    QString encryptEncryptPath;
    // The row behind a file or child entry (the same object, not a copy); null otherwise.
    std::shared_ptr<HideTableRowInfo> hideInfo;
    bool isFolder;
    bool isChildren;
    QList<std::shared_ptr<DetailInfo>> children;
};

} // namespace Zovo
