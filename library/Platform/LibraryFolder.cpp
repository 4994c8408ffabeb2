#include "Platform/LibraryFolder.h"

#include "Platform/FileSystem.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace Zovo {

void LibraryFolder::create(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    if (!FileSystem::exists(folder))
        FileSystem::makePath(folder, 0700);
}

bool LibraryFolder::holdsCopies(const QString& path)
{
    if (path.isEmpty())
        return false;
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
        FileSystem::listDirectory(path + QLatin1Char('/') + entry.name, inside);
        if (std::any_of(inside.begin(), inside.end(), isCopy))
            return true;
    }
    return false;
}

} // namespace Zovo
