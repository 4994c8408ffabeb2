/*
 * Carries out path-based file system work on POSIX: queries, folder creation, listing, removal,
 * renaming and syncing. A QString path is turned into bytes by native(), FaultInjection is asked
 * about the call and can answer with an error in its place, and only then does the system call
 * run. Functions that return int give 0 or an errno value, while the queries turn failure into
 * false or nullopt. readFolder and renameNoReplaceAt work on descriptors, so walks of folder trees
 * can share them with the path functions here.
 */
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

namespace Zovo {

using Call = FaultInjection::Call;
using namespace FileSystemPosix;

namespace {

// Looks at the name itself, not at what a link points to, so a dangling link still counts as an
// entry.
[[nodiscard]] int lstatPath(const QByteArray& path, struct stat& st)
{
    if (int error = FaultInjection::check(Call::Stat, path.constData()))
        return error;
    return ::lstat(path.constData(), &st) == 0 ? 0 : errno;
}

// Names of the entries of a folder, without "." and "..".
[[nodiscard]] int readDirectory(const QByteArray& path, std::vector<QByteArray>& names,
                                std::vector<unsigned char>& types)
{
    if (int error = FaultInjection::check(Call::ListDir, path.constData()))
        return error;
    // O_DIRECTORY makes anything but a folder fail with ENOTDIR. A link to a folder is followed
    // here.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    return readFolder(fd, names, types);
}

// Whether a call failed because the file system has no such call, not because of this file.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The standard form where a file system can neither rename without replacing nor link (FAT through
// FUSE, phones, some network shares): a look that the name is free, then a plain rename. A name
// taken in between is replaced; such file systems leave no way to close that gap.
[[nodiscard]] int renameIfFree(int folderFd, const QByteArray& from, const QByteArray& to)
{
    if (int error = FaultInjection::check(Call::Stat, to.constData()))
        return error;
    struct stat st;
    if (::fstatat(folderFd, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    // Only ENOENT shows that the name is free. After another error, such as EACCES, the rename is
    // not tried, since it could replace something.
    if (errno != ENOENT)
        return errno;
    if (int error = FaultInjection::check(Call::Rename, from.constData()))
        return error;
    return ::renameat(folderFd, from.constData(), folderFd, to.constData()) == 0 ? 0 : errno;
}

// The link step does the refusing: it fails with EEXIST when the target name is taken. Until the
// unlink, the file has both names, so a stop in between loses nothing.
[[nodiscard]] int linkThenUnlink(int folderFd, const QByteArray& from, const QByteArray& to)
{
    int error = FaultInjection::check(Call::Link, to.constData());
    if (error == 0 && ::linkat(folderFd, from.constData(), folderFd, to.constData(), 0) != 0)
        error = errno;
    // EPERM from a link of our own file: the file system makes no hard links.
    if (error == EPERM || unsupported(error))
        return renameIfFree(folderFd, from, to);
    if (error != 0)
        return error;
    error = FaultInjection::check(Call::Unlink, from.constData());
    if (error == 0 && ::unlinkat(folderFd, from.constData(), 0) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folderFd, to.constData(), 0); // undo, so a failure leaves things as they were
    return error;
}

// Follows links, so a link to a folder passes. makePath relies on this when a name already exists.
[[nodiscard]] int isDirectoryFollowing(const QByteArray& path)
{
    if (int error = FaultInjection::check(Call::Stat, path.constData()))
        return error;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The process's umask still takes bits away from the mode: 0777 under umask 022 gives 0755.
[[nodiscard]] int makeOne(const QByteArray& path, unsigned mode)
{
    if (int error = FaultInjection::check(Call::MakeDir, path.constData()))
        return error;
    return ::mkdir(path.constData(), mode_t(mode)) == 0 ? 0 : errno;
}

} // namespace

// names and types grow in step, so the same index describes one entry in both. When reading fails
// midway, the entries read so far stay in them beside the returned error.
int FileSystemPosix::readFolder(int fd, std::vector<QByteArray>& names, std::vector<unsigned char>& types)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        // Saved first, because close may change errno. A failed fdopendir leaves the descriptor
        // open, so it is closed here; after success closedir does that.
        const int error = errno;
        ::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure. Clearing errno before each call
        // tells them apart: still 0 means the end.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        names.emplace_back(name);
        types.push_back(entry->d_type);
    }
    ::closedir(dir);
    return error;
}

int FileSystemPosix::renameNoReplaceAt(int folderFd, const QByteArray& source, const QByteArray& target)
{
    int error = FaultInjection::check(Call::Rename, source.constData());
    if (error == 0) {
#if defined(__linux__)
        // The kernel checks the target and renames in one step, so no other process can take the
        // name in between.
        error = ::renameat2(folderFd, source.constData(), folderFd, target.constData(), RENAME_NOREPLACE) == 0 ? 0
                                                                                                               : errno;
#elif defined(__APPLE__)
        error = ::renameatx_np(folderFd, source.constData(), folderFd, target.constData(), RENAME_EXCL) == 0 ? 0
                                                                                                             : errno;
        if (error == ENOTSUP)
            error = ENOSYS;
#else
        error = ENOSYS;
#endif
    }
    // File systems that can't refuse to replace: a hard link can, and never replaces either.
    if (unsupported(error))
        return linkThenUnlink(folderFd, source, target);
    return error;
}

// Any failure reads as false, a folder that may not be searched as well as a missing name.
bool FileSystem::exists(const QString& path)
{
    struct stat st;
    return lstatPath(native(path), st) == 0;
}

bool FileSystem::isDirectory(const QString& path)
{
    struct stat st;
    return lstatPath(native(path), st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::isSymbolicLink(const QString& path)
{
    struct stat st;
    return lstatPath(native(path), st) == 0 && S_ISLNK(st.st_mode);
}

// An empty file gives 0, which differs from nullopt. A link gives nullopt even when it leads to a
// regular file.
std::optional<std::int64_t> FileSystem::regularFileSize(const QString& path)
{
    struct stat st;
    if (lstatPath(native(path), st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::int64_t(st.st_size);
}

// Writes to error only on failure, so the caller can tell a missing name from other trouble.
std::optional<FileIdentity> FileSystem::identity(const QString& path, int* error)
{
    struct stat st;
    if (const int failed = lstatPath(native(path), st)) {
        if (error)
            *error = failed;
        return std::nullopt;
    }
    return toIdentity(st);
}

// Describes what a link leads to, where identity describes the link itself.
std::optional<FileIdentity> FileSystem::resolvedIdentity(const QString& path)
{
    const QByteArray name = native(path);
    if (FaultInjection::check(Call::Stat, name.constData()) != 0)
        return std::nullopt;
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    return toIdentity(st);
}

int FileSystem::makeDirectory(const QString& path, unsigned mode)
{
    return makeOne(native(path), mode);
}

// Tries the full path first and climbs only on ENOENT. For "/a/b/c" with only "/a" there, making c
// fails, the recursive call makes b, then c is tried again.
int FileSystem::makePath(const QString& path, unsigned mode)
{
    const QString clean = QDir::cleanPath(path);
    const QByteArray name = native(clean);
    int error = makeOne(name, mode);
    if (error == ENOENT) {
        const QString parent = parentPath(clean);
        // A path that is its own parent can't be climbed further; without this the recursion would
        // not end.
        if (parent == clean)
            return error;
        if ((error = makePath(parent, mode)))
            return error;
        error = makeOne(name, mode);
    }
    // The folder may have been there already or been made by another process meanwhile. Both count
    // as success, but a file by that name gives ENOTDIR.
    if (error == EEXIST)
        return isDirectoryFollowing(name);
    // Without a whole-file-system sync to come, each new name must be durable on its own.
    if (error == 0 && !syncsWholeFileSystem)
        error = syncDirectory(parentPath(clean));
    return error;
}

// Removes a link itself, never its target.
int FileSystem::removeFile(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::Unlink, name.constData()))
        return error;
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

// Works on empty folders only; removeTree handles full ones.
int FileSystem::removeDirectory(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::RemoveDir, name.constData()))
        return error;
    return ::rmdir(name.constData()) == 0 ? 0 : errno;
}

// Appends to entries. When reading fails, even midway, it returns before anything is added.
int FileSystem::listDirectory(const QString& path, std::vector<DirectoryEntry>& entries)
{
    std::vector<QByteArray> names;
    std::vector<unsigned char> types;
    const int error = readDirectory(native(path), names, types);
    if (error != 0)
        return error;
    entries.reserve(entries.size() + names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        DirectoryEntry entry;
        entry.name = QFile::decodeName(names[i]);
        // False when the name's bytes don't survive decoding and encoding again, so the text in
        // entry.name doesn't spell the name on disk.
        entry.exactName = QFile::encodeName(entry.name) == names[i];
        unsigned char type = types[i];
        // Some file systems don't report a type, so lstat supplies it. DT_LNK stands for
        // everything that is neither folder nor regular file, and ends as Other below, as does a
        // failed lstat.
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (lstatPath(native(path + QLatin1Char('/') + entry.name), st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        entry.type = type == DT_DIR ? DirectoryEntry::Type::Directory
            : type == DT_REG        ? DirectoryEntry::Type::Regular
                                    : DirectoryEntry::Type::Other;
        entries.push_back(std::move(entry));
    }
    return 0;
}

int FileSystem::renameNoReplace(const QString& from, const QString& to)
{
    return renameNoReplaceAt(AT_FDCWD, native(from), native(to));
}

// An existing target is swapped in one step, so its name is never missing in between.
int FileSystem::renameReplacing(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (int error = FaultInjection::check(Call::Rename, source.constData()))
        return error;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// Makes names added to, removed from or renamed in the folder durable; syncing a file alone need
// not cover its name.
int FileSystem::syncDirectory(const QString& path)
{
    File dir;
    if (int error = openReadOnly(native(path), O_DIRECTORY, dir))
        return error;
    return dir.sync();
}

int FileSystem::syncFileSystem(const QString& path)
{
    const QByteArray name = native(path);
    File file;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO.
    if (int error = openReadOnly(name, O_NONBLOCK, file))
        return error;
    if (int error = FaultInjection::check(Call::SyncFs, name.constData()))
        return error;
#if defined(__linux__)
    // The descriptor only selects which file system is flushed, so any file or folder on it will
    // do.
    return ::syncfs(file.fd()) == 0 ? 0 : errno;
#else
    ::sync();
    // sync() has no return value, so no failure can be reported here.
    return 0;
#endif
}

} // namespace Zovo

#endif
