#include "Platform/FileSystem.h"

#ifndef _WIN32

#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/FileSystemPosix.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Removals and sweeps of folder trees. Each folder is reached from the one above it by a
// descriptor opened with O_NOFOLLOW and each entry is removed with unlinkat in it: a link met
// anywhere, there from the start or put in a folder's place while the walk runs, is removed as a
// link and never followed. The fault seam is told each entry's path.

namespace Zovo {

using Call = FaultInjection::Call;
using namespace FileSystemPosix;

namespace {

enum class Kind { Folder, Regular, Link, Other };

struct Entry {
    QByteArray name;
    Kind kind = Kind::Other;
};

Kind kindOf(mode_t mode)
{
    return S_ISDIR(mode) ? Kind::Folder : S_ISREG(mode) ? Kind::Regular : S_ISLNK(mode) ? Kind::Link : Kind::Other;
}

QByteArray inside(const QByteArray& path, const QByteArray& name)
{
    return path + '/' + name;
}

[[nodiscard]] int statIn(int folderFd, const QByteArray& name, const QByteArray& path, struct stat& st)
{
    if (int error = FaultInjection::check(Call::Stat, path.constData()))
        return error;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// The folder `name` of the open folder, never through a link: ELOOP or ENOTDIR when something
// else has that name now.
[[nodiscard]] int openFolderIn(int folderFd, const QByteArray& name, const QByteArray& path, File& folder)
{
    if (int error = FaultInjection::check(Call::Open, path.constData()))
        return error;
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    folder = File(fd);
    return 0;
}

[[nodiscard]] int unlinkIn(int folderFd, const QByteArray& name, const QByteArray& path, bool folder)
{
    if (int error = FaultInjection::check(folder ? Call::RemoveDir : Call::Unlink, path.constData()))
        return error;
    return ::unlinkat(folderFd, name.constData(), folder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
}

// The entries of the open folder (not "." and ".."), their kinds as lstat sees them.
[[nodiscard]] int listIn(int folderFd, const QByteArray& path, std::vector<Entry>& entries)
{
    if (int error = FaultInjection::check(Call::ListDir, path.constData()))
        return error;
    // A description of its own, so the folder's descriptor keeps no reading position.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    std::vector<QByteArray> names;
    std::vector<unsigned char> types;
    const int error = readFolder(fd, names, types);
    entries.reserve(entries.size() + names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Entry entry{names[i], Kind::Other};
        switch (types[i]) {
        case DT_DIR:
            entry.kind = Kind::Folder;
            break;
        case DT_REG:
            entry.kind = Kind::Regular;
            break;
        case DT_LNK:
            entry.kind = Kind::Link;
            break;
        case DT_UNKNOWN: {
            struct stat st;
            if (::fstatat(folderFd, names[i].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                entry.kind = kindOf(st.st_mode);
            break;
        }
        default:
            break;
        }
        entries.push_back(std::move(entry));
    }
    return error;
}

// Removes the entry `name` of the open folder and, when it is a folder, all it holds. Carries on
// past failures and returns the first one.
[[nodiscard]] int removeIn(int folderFd, const QByteArray& name, const QByteArray& path)
{
    struct stat st;
    if (int error = statIn(folderFd, name, path, st))
        return error;
    if (!S_ISDIR(st.st_mode))
        return unlinkIn(folderFd, name, path, false);
    File folder;
    int first = openFolderIn(folderFd, name, path, folder);
    if (first == ELOOP || first == ENOTDIR) // no longer a folder: whatever took its name goes
        return unlinkIn(folderFd, name, path, false);
    if (first == 0) {
        std::vector<Entry> entries;
        first = listIn(folder.fd(), path, entries);
        for (const Entry& entry : entries) {
            const int error = removeIn(folder.fd(), entry.name, inside(path, entry.name));
            if (first == 0)
                first = error;
        }
    }
    const int error = unlinkIn(folderFd, name, path, true);
    return first ? first : error;
}

[[nodiscard]] int sweepIn(int folderFd, const QByteArray& path, int* removed)
{
    std::vector<Entry> entries;
    int first = listIn(folderFd, path, entries);
    const QByteArray prefix(FileSystem::temporaryPrefix);
    for (const Entry& entry : entries) {
        const QByteArray entryPath = inside(path, entry.name);
        int error = 0;
        if (entry.kind == Kind::Folder) {
            File folder;
            error = openFolderIn(folderFd, entry.name, entryPath, folder);
            if (error == 0)
                error = sweepIn(folder.fd(), entryPath, removed);
            else if (error == ELOOP || error == ENOTDIR)
                error = 0; // no longer a folder: nothing of ours below it
        } else if (entry.name.startsWith(prefix) && (entry.kind == Kind::Regular || entry.kind == Kind::Link)) {
            // Only what a transfer writes, or a link by that name, which goes as itself.
            error = unlinkIn(folderFd, entry.name, entryPath, false);
            if (error == 0 && removed)
                ++*removed;
        }
        if (first == 0)
            first = error;
    }
    return first;
}

// The folder at `path`, reached as the path says (links on the way followed).
[[nodiscard]] int openPathFolder(const QString& path, File& folder)
{
    return openReadOnly(native(path), O_DIRECTORY, folder);
}

} // namespace

int FileSystem::removeTree(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QString name = lastComponent(clean);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return EINVAL;
    File parent;
    if (int error = openPathFolder(parentPath(clean), parent))
        return error;
    return removeIn(parent.fd(), native(name), native(clean));
}

int FileSystem::sweepEntries(const QString& folder, const std::function<bool(const QString& name)>& isOurs)
{
    File opened;
    if (int error = openPathFolder(folder, opened))
        return error;
    const QByteArray path = native(QDir::cleanPath(folder));
    std::vector<Entry> entries;
    int first = listIn(opened.fd(), path, entries);
    for (const Entry& entry : entries) {
        if ((entry.kind != Kind::Folder && entry.kind != Kind::Link) || !isOurs(QFile::decodeName(entry.name)))
            continue;
        const int error = removeIn(opened.fd(), entry.name, inside(path, entry.name));
        if (first == 0)
            first = error;
    }
    return first;
}

int FileSystem::sweepTemporaryFiles(const QString& root, int* removed)
{
    File opened;
    if (int error = openPathFolder(root, opened))
        return error;
    return sweepIn(opened.fd(), native(QDir::cleanPath(root)), removed);
}

} // namespace Zovo

#endif
