#include "Service/FolderTree.h"

#include "Platform/FileURL.h"
#include "Service/HidingSteps.h"

#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace Zovo {

namespace {

const QString dsStore = QStringLiteral(".DS_Store");

void walk(const QString& folder, FolderTree& tree)
{
    std::vector<DirectoryEntry> entries;
    if (FileSystem::listDirectory(folder, entries) != 0)
        return; // what it holds is not hidden and stays
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (const DirectoryEntry& entry : entries) {
        if (!entry.exactName)
            continue;
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (entry.name == dsStore) {
            if (entry.type == DirectoryEntry::Type::Regular)
                tree.dsStores << path;
            continue;
        }
        // A name that is not a path text of its own could not be found again from its row.
        if (FileURL::path(QUrl::fromLocalFile(path)) != path)
            continue;
        if (entry.type == DirectoryEntry::Type::Regular) {
            tree.files << path;
        } else if (entry.type == DirectoryEntry::Type::Directory) {
            const std::optional<FileIdentity> identity = tree.kept ? FileSystem::identity(path) : std::nullopt;
            if (identity && identity->device == tree.kept->device && identity->inode == tree.kept->inode) {
                tree.holdsLibrary = true;
                continue;
            }
            tree.folders << path;
            walk(path, tree);
        }
    }
}

} // namespace

FolderTree FolderTree::list(const QString& root)
{
    FolderTree tree;
    tree.root = root;
    if (!FileSystem::isDirectory(root))
        return tree;
    // Compared without links in the way: by canonical path here, by device and inode below.
    if (HidingSteps::inSupportFolder(root)) {
        tree.holdsLibrary = true;
        return tree;
    }
    const QString kept = HidingSteps::supportFolder();
    if (!kept.isEmpty())
        tree.kept = FileSystem::identity(kept);
    walk(root, tree);
    return tree;
}

bool FolderTree::removeLeftovers() const
{
    for (const QString& file : dsStores)
        (void)FileSystem::removeFile(file); // one that stays keeps its folder
    auto removed = [](const QString& folder) {
        const int error = FileSystem::removeDirectory(folder);
        return error == 0 || error == ENOTEMPTY || error == EEXIST || error == ENOENT;
    };
    bool ok = true;
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        ok = removed(*folder) && ok;
    return removed(root) && ok;
}

} // namespace Zovo
