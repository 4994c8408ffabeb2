#include "Service/FolderTree.h"

#include "Platform/FileURL.h"
#include "Service/HidingSteps.h"

#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace Zovo {

namespace {

const QString dsStore = QStringLiteral(".DS_Store");

// Whether the path can be used as it is: the system takes none of PATH_MAX bytes or more.
bool fitsPathMax(const QString& path)
{
    return path.toUtf8().size() < PATH_MAX;
}

// False when the folder can't be listed: what it holds is not hidden and stays.
bool walk(const QString& folder, FolderTree& tree)
{
    std::vector<DirectoryEntry> entries;
    if (!fitsPathMax(folder) || FileSystem::listDirectory(folder, entries) != 0)
        return false;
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
            if (fitsPathMax(path))
                tree.files << path;
            else
                tree.stayed.append({TreeReport::Reason::TooDeep, path});
        } else if (entry.type == DirectoryEntry::Type::Directory) {
            const std::optional<FileIdentity> identity = tree.kept ? FileSystem::identity(path) : std::nullopt;
            if (identity && identity->device == tree.kept->device && identity->inode == tree.kept->inode) {
                tree.holdsLibrary = true;
                continue;
            }
            const qsizetype at = tree.folders.size();
            tree.folders << path;
            if (!walk(path, tree)) {
                // Kept out of the folders to remove: it stays, named, with whatever it holds.
                tree.folders.removeAt(at);
                tree.stayed.append(
                    {fitsPathMax(path) ? TreeReport::Reason::Unreadable : TreeReport::Reason::TooDeep, path});
            }
        }
    }
    return true;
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
    (void)walk(root, tree);
    return tree;
}

bool FolderTree::removeLeftovers() const
{
    for (const QString& file : dsStores)
        (void)FileSystem::removeFile(file); // one that stays keeps its folder
    auto removed = [](const QString& folder) {
        const int error = FileSystem::removeDirectory(folder);
        if (error == 0 || error == ENOTEMPTY || error == EEXIST || error == ENOENT)
            return true;
        // Whatever refused it (a folder above it not writable, say), a folder that holds anything,
        // or can't be looked into, is no empty folder to offer for deletion.
        std::vector<DirectoryEntry> entries;
        return FileSystem::listDirectory(folder, entries) != 0 || !entries.empty();
    };
    bool ok = true;
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder)
        ok = removed(*folder) && ok;
    return removed(root) && ok;
}

} // namespace Zovo
