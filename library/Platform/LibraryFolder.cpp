/*
 * Creates the folder for the encrypted copies and tells whether a copy is in it, looking at the
 * folder itself and one level of subfolders.
 */
#include "Platform/LibraryFolder.h"

#include "Platform/FileSystem.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace Zovo {

void LibraryFolder::create(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    if (!FileSystem::exists(folder))
        (void)FileSystem::makePath(folder, 0700); // what needs it fails with its own message
}

bool LibraryFolder::holdsCopies(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Whatever isn't a directory counts, unless its name begins with the temporary prefix; the
    // same test serves both levels.
    auto isCopy = [](const DirectoryEntry& entry) {
        return entry.type != DirectoryEntry::Type::Directory
            && !entry.name.startsWith(QLatin1String(FileSystem::temporaryPrefix));
    };
    std::vector<DirectoryEntry> entries;
    if (FileSystem::listDirectory(path, entries) != 0)
        return false;
    for (const DirectoryEntry& entry : entries) {
        if (isCopy(entry))
            return true;
        if (entry.type != DirectoryEntry::Type::Directory)
            continue;
        std::vector<DirectoryEntry> inside;
        // ENOENT means that the subfolder vanished after the outer listing, so it holds nothing
        // and the scan goes on.
        const int error = FileSystem::listDirectory(path + QLatin1Char('/') + entry.name, inside);
        // A folder that can't be read may hold copies.
        if ((error != 0 && error != ENOENT) || std::any_of(inside.begin(), inside.end(), isCopy))
            return true;
    }
    return false;
}

} // namespace Zovo
