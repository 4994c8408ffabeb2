/*
 * Turns table rows into the entries of a displayed list. listOf() goes over the rows once, making
 * each a file entry of its own or a child of its tree's folder entry, and joins the two lists at
 * the end. A file or child entry shares its row object, while its paths and state are taken at
 * that moment.
 */
#include "Model/DetailInfo.h"

#include <QHash>

#include <utility>

namespace Zovo {

DetailInfo::DetailInfo(qsizetype finder, qint64 id, std::shared_ptr<HideTableRowInfo> hideInfo, qsizetype check,
                       QImage img, QString title, bool status, QString encryptOrigianPath, QString encryptEncryptPath,
                       bool isFolder, bool isChildren, QList<std::shared_ptr<DetailInfo>> children)
    : finder(finder),
      id(id),
      check(check),
      status(status),
      img(std::move(img)),
      title(std::move(title)),
      encryptOrigianPath(std::move(encryptOrigianPath)),
      encryptEncryptPath(std::move(encryptEncryptPath)),
      hideInfo(std::move(hideInfo)),
      isFolder(isFolder),
      isChildren(isChildren),
      children(std::move(children))
{
}

QList<std::shared_ptr<DetailInfo>> DetailInfo::listOf(const QList<std::shared_ptr<HideTableRowInfo>>& rows)
{
    QList<std::shared_ptr<DetailInfo>> files;
    QList<std::shared_ptr<DetailInfo>> folders;
    QHash<QString, std::shared_ptr<DetailInfo>> folderByDigest;
    // Files and folders draw from one counter in the order met, though the result puts files
    // first: file a, tree t, file b get 0, 1, 2 and come out as a, b, t.
    qsizetype counter = 0;
    for (const auto& row : rows) {
        if (row->rootFolderPath().isEmpty()) {
            files << std::make_shared<DetailInfo>(counter++, row->id(), row, 0, QImage(), QString(), row->state(),
                                                  row->originPath(), row->encryptPath(), false, false,
                                                  QList<std::shared_ptr<DetailInfo>>());
            continue;
        }
        auto child = std::make_shared<DetailInfo>(0, row->id(), row, 0, QImage(), QString(), row->state(),
                                                  row->originPath(), row->encryptPath(), false, true,
                                                  QList<std::shared_ptr<DetailInfo>>());
        const auto found = folderByDigest.constFind(row->folderMD5());
        if (found != folderByDigest.constEnd()) {
            // The map and the result list share the folder entry, so a child added here shows in
            // both. Its finder is its place within the tree: 0 for the first file, 1 for the
            // second.
            child->finder = (*found)->children.size();
            (*found)->children << child;
            continue;
        }
        auto folder = std::make_shared<DetailInfo>(counter++, -1, nullptr, 0, QImage(), QString(), row->state(),
                                                   QString(), QString(), true, false,
                                                   QList<std::shared_ptr<DetailInfo>>{child});
        folderByDigest.insert(row->folderMD5(), folder);
        folders << folder;
    }
    return files + folders;
}

} // namespace Zovo
