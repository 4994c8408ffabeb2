#include "Platform/FileSystem.h"

#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/TempFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Zovo {

using Call = FaultInjection::Call;

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

QString FileSystem::parentPath(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    if (slash == 0)
        return QStringLiteral("/");
    return clean.left(slash);
}

QString FileSystem::lastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileSystem::withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

int FileSystem::writeFileDurably(const QString& path, const QByteArray& bytes, unsigned mode, Replace replace,
                                 FileIdentity* written)
{
    TempFile temp;
    if (int error = temp.create(parentPath(path)))
        return error;
    if (mode != TempFile::defaultMode) {
        if (int error = setMode(temp.fd(), mode))
            return error;
    }
    if (int error = writeAll(temp.fd(), bytes.constData(), bytes.size()))
        return error;
    if (written) {
        if (int error = identity(temp.fd(), *written))
            return error;
    }
    return replace == Replace::Yes ? temp.commitReplacing(path) : temp.commit(path);
}

bool FileSystem::removeFileIfSame(const QString& path, const FileIdentity& identity)
{
    const std::optional<FileIdentity> placed = FileSystem::identity(path);
    return placed && placed->sameInode(identity) && removeFile(path) == 0;
}

std::optional<QByteArray> FileSystem::readFile(const QString& path, std::int64_t maxBytes, int* error)
{
    auto fail = [error](int e) -> std::optional<QByteArray> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    File file;
    if (int e = file.openForRead(path))
        return fail(e);
    // Grow as we go rather than trusting a size read before the reading: the file may change.
    const std::int64_t limit = std::clamp<std::int64_t>(maxBytes, 0, std::int64_t(1) << 40) + 1;
    QByteArray bytes(static_cast<qsizetype>(std::min<std::int64_t>(limit, 64 * 1024)), Qt::Uninitialized);
    std::int64_t total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total >= limit)
                return fail(EFBIG);
            bytes.resize(static_cast<qsizetype>(std::min<std::int64_t>(limit, total * 2)));
        }
        const std::int64_t wanted = bytes.size() - total;
        std::int64_t got = 0;
        if (int e = file.readFully(bytes.data() + total, wanted, got))
            return fail(e);
        total += got;
        if (got < wanted)
            break;
    }
    if (total >= limit)
        return fail(EFBIG);
    bytes.resize(static_cast<qsizetype>(total));
    if (error)
        *error = 0;
    return bytes;
}

#ifndef _WIN32

namespace {

std::int64_t mtimeNs(const struct stat& st)
{
#ifdef __APPLE__
    return std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

FileIdentity toIdentity(const struct stat& st)
{
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), mtimeNs(st),
                        std::uint32_t(st.st_mode)};
}

int lstatPath(const QByteArray& path, struct stat& st)
{
    if (int error = FaultInjection::check(Call::Stat, path.constData()))
        return error;
    return ::lstat(path.constData(), &st) == 0 ? 0 : errno;
}

// Names of the entries of a folder, without "." and "..".
int readDirectory(const QByteArray& path, std::vector<QByteArray>& names, std::vector<unsigned char>& types)
{
    if (int error = FaultInjection::check(Call::ListDir, path.constData()))
        return error;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return errno;
    int error = 0;
    for (;;) {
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

int linkThenUnlink(int folderFd, const QByteArray& from, const QByteArray& to)
{
    if (int error = FaultInjection::check(Call::Link, to.constData()))
        return error;
    if (::linkat(folderFd, from.constData(), folderFd, to.constData(), 0) != 0)
        return errno;
    int error = FaultInjection::check(Call::Unlink, from.constData());
    if (error == 0 && ::unlinkat(folderFd, from.constData(), 0) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folderFd, to.constData(), 0); // undo, so a failure leaves things as they were
    return error;
}

// Renames within a folder (AT_FDCWD: paths) and fails with EEXIST rather than replace anything.
int renameNoReplaceAt(int folderFd, const QByteArray& source, const QByteArray& target)
{
    int error = FaultInjection::check(Call::Rename, source.constData());
    if (error == 0) {
#if defined(__linux__)
        error = ::renameat2(folderFd, source.constData(), folderFd, target.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#elif defined(__APPLE__)
        error = ::renameatx_np(folderFd, source.constData(), folderFd, target.constData(), RENAME_EXCL) == 0 ? 0 : errno;
        if (error == ENOTSUP)
            error = ENOSYS;
#else
        error = ENOSYS;
#endif
    }
    // File systems that can't refuse to replace: a hard link can, and never replaces either.
    if (error == EINVAL || error == ENOSYS)
        return linkThenUnlink(folderFd, source, target);
    return error;
}

// A file with no name in a folder, `folder` relative to folderFd. The seam sees a path only when
// there is one (AT_FDCWD), as for other calls on an open folder.
int openAnonymousAt(int folderFd, const QByteArray& folder, unsigned mode, int& fd)
{
    fd = -1;
#if defined(__linux__) && defined(O_TMPFILE)
    if (int error = FaultInjection::check(Call::Open, folderFd == AT_FDCWD ? folder.constData() : nullptr))
        return error;
    fd = ::openat(folderFd, folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode));
    if (fd >= 0)
        return 0;
    // Kernels and file systems without O_TMPFILE answer in several ways.
    const int error = errno;
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS ? ENOTSUP : error;
#else
    Q_UNUSED(folderFd);
    Q_UNUSED(folder);
    Q_UNUSED(mode);
    return ENOTSUP;
#endif
}

int isDirectoryFollowing(const QByteArray& path)
{
    if (int error = FaultInjection::check(Call::Stat, path.constData()))
        return error;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int makeOne(const QByteArray& path, unsigned mode)
{
    if (int error = FaultInjection::check(Call::MakeDir, path.constData()))
        return error;
    return ::mkdir(path.constData(), mode_t(mode)) == 0 ? 0 : errno;
}

} // namespace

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

std::optional<std::int64_t> FileSystem::regularFileSize(const QString& path)
{
    struct stat st;
    if (lstatPath(native(path), st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::int64_t(st.st_size);
}

std::optional<FileIdentity> FileSystem::identity(const QString& path)
{
    struct stat st;
    if (lstatPath(native(path), st) != 0)
        return std::nullopt;
    return toIdentity(st);
}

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

int FileSystem::makePath(const QString& path, unsigned mode)
{
    const QString clean = QDir::cleanPath(path);
    const QByteArray name = native(clean);
    int error = makeOne(name, mode);
    if (error == ENOENT) {
        const QString parent = parentPath(clean);
        if (parent == clean)
            return error;
        if ((error = makePath(parent, mode)))
            return error;
        error = makeOne(name, mode);
    }
    if (error == EEXIST)
        return isDirectoryFollowing(name);
    // Without a whole-file-system sync to come, each new name must be durable on its own.
    if (error == 0 && !syncsWholeFileSystem)
        error = syncDirectory(parentPath(clean));
    return error;
}

int FileSystem::removeFile(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::Unlink, name.constData()))
        return error;
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

int FileSystem::removeDirectory(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::RemoveDir, name.constData()))
        return error;
    return ::rmdir(name.constData()) == 0 ? 0 : errno;
}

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
        entry.exactName = QFile::encodeName(entry.name) == names[i];
        unsigned char type = types[i];
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (lstatPath(native(path + QLatin1Char('/') + entry.name), st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        entry.type = type == DT_DIR   ? DirectoryEntry::Type::Directory
                     : type == DT_REG ? DirectoryEntry::Type::Regular
                                      : DirectoryEntry::Type::Other;
        entries.push_back(std::move(entry));
    }
    return 0;
}

int FileSystem::removeTree(const QString& path)
{
    struct stat st;
    if (int error = lstatPath(native(path), st))
        return error;
    if (!S_ISDIR(st.st_mode))
        return removeFile(path);
    std::vector<QByteArray> names;
    std::vector<unsigned char> types;
    int first = readDirectory(native(path), names, types);
    for (const QByteArray& name : names) {
        const int error = removeTree(path + QLatin1Char('/') + QFile::decodeName(name));
        if (first == 0)
            first = error;
    }
    const int error = removeDirectory(path);
    return first ? first : error;
}

int FileSystem::renameNoReplace(const QString& from, const QString& to)
{
    return renameNoReplaceAt(AT_FDCWD, native(from), native(to));
}

int FileSystem::renameReplacing(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (int error = FaultInjection::check(Call::Rename, source.constData()))
        return error;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

int FileSystem::syncDirectory(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::Open, name.constData()))
        return error;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    File dir(fd);
    return dir.sync();
}

int FileSystem::syncFileSystem(const QString& path)
{
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::Open, name.constData()))
        return error;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    File file(fd);
    if (int error = FaultInjection::check(Call::SyncFs, name.constData()))
        return error;
#if defined(__linux__)
    return ::syncfs(file.fd()) == 0 ? 0 : errno;
#else
    ::sync();
    return 0;
#endif
}

int FileSystem::sweepTemporaryFiles(const QString& root, int* removed)
{
    std::vector<QByteArray> names;
    std::vector<unsigned char> types;
    int first = readDirectory(native(root), names, types);
    const QByteArray prefix(temporaryPrefix);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString path = root + QLatin1Char('/') + QFile::decodeName(names[i]);
        bool isDirectory = types[i] == DT_DIR;
        if (types[i] == DT_UNKNOWN) {
            struct stat st;
            if (int error = lstatPath(native(path), st)) {
                if (first == 0)
                    first = error;
                continue;
            }
            isDirectory = S_ISDIR(st.st_mode);
        }
        int error = 0;
        if (isDirectory) {
            error = sweepTemporaryFiles(path, removed);
        } else if (names[i].startsWith(prefix)) {
            error = removeFile(path);
            if (error == 0 && removed)
                ++*removed;
        }
        if (first == 0)
            first = error;
    }
    return first;
}

int FileSystem::openForRead(const QString& path, int& fd)
{
    fd = -1;
    const QByteArray name = native(path);
    if (int error = FaultInjection::check(Call::Open, name.constData()))
        return error;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int opened = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return errno;
    File file(opened);
    if (int error = FaultInjection::check(Call::Stat, name.constData()))
        return error;
    struct stat st;
    if (::fstat(opened, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    const int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    fd = file.release();
    return 0;
}

int FileSystem::createExclusive(const QString& path, unsigned mode, int& fd)
{
    return createExclusiveIn(AT_FDCWD, path, mode, fd);
}

int FileSystem::createAnonymous(const QString& folder, unsigned mode, int& fd)
{
    return openAnonymousAt(AT_FDCWD, native(folder), mode, fd);
}

int FileSystem::linkAnonymous(int fd, const QString& path)
{
    return linkAnonymousIn(fd, AT_FDCWD, path);
}

namespace {

// Reads until `size` bytes or end of file, from `offset` when there is one (the descriptor's own
// offset is then left alone).
int readLoop(int fd, std::optional<std::int64_t> offset, void* buffer, std::int64_t size, std::int64_t& got)
{
    got = 0;
    if (int error = FaultInjection::check(Call::Read))
        return error;
    auto* bytes = static_cast<char*>(buffer);
    while (got < size) {
        const std::size_t wanted = std::size_t(std::min<std::int64_t>(size - got, 1 << 30));
        const ssize_t n = offset ? ::pread(fd, bytes + got, wanted, off_t(*offset + got)) : ::read(fd, bytes + got, wanted);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        got += n;
    }
    return 0;
}

} // namespace

int FileSystem::readFully(int fd, void* buffer, std::int64_t size, std::int64_t& got)
{
    return readLoop(fd, std::nullopt, buffer, size, got);
}

int FileSystem::readFullyAt(int fd, std::int64_t offset, void* buffer, std::int64_t size, std::int64_t& got)
{
    return readLoop(fd, offset, buffer, size, got);
}

int FileSystem::writeAll(int fd, const void* buffer, std::int64_t size)
{
    if (int error = FaultInjection::check(Call::Write))
        return error;
    const auto* bytes = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < size) {
        const std::size_t wanted = std::size_t(std::min<std::int64_t>(size - done, 1 << 30));
        const ssize_t n = ::write(fd, bytes + done, wanted);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

int FileSystem::syncFile(int fd)
{
    if (int error = FaultInjection::check(Call::Sync))
        return error;
#ifdef __APPLE__
    // Plain fsync on macOS leaves the data in the drive's cache.
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return 0;
#endif
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileSystem::startWriteback(int fd)
{
    if (int error = FaultInjection::check(Call::Sync))
        return error;
#if defined(__linux__)
    return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
#else
    Q_UNUSED(fd);
    return 0;
#endif
}

int FileSystem::setMode(int fd, unsigned mode)
{
    if (int error = FaultInjection::check(Call::Chmod))
        return error;
    return ::fchmod(fd, mode_t(mode)) == 0 ? 0 : errno;
}

int FileSystem::setModificationTime(int fd, std::int64_t mtimeNs)
{
    if (int error = FaultInjection::check(Call::SetTimes))
        return error;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Floor division, so times before 1970 keep their sub-second part positive.
    std::int64_t seconds = mtimeNs / 1000000000;
    std::int64_t nanoseconds = mtimeNs % 1000000000;
    if (nanoseconds < 0) {
        nanoseconds += 1000000000;
        --seconds;
    }
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = long(nanoseconds);
    return ::futimens(fd, times) == 0 ? 0 : errno;
}

int FileSystem::identity(int fd, FileIdentity& identity)
{
    if (int error = FaultInjection::check(Call::Stat))
        return error;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    identity = toIdentity(st);
    return 0;
}

int FileSystem::closeFile(int fd)
{
    const int injected = FaultInjection::check(Call::Close);
    // The descriptor is gone whatever close reports (EINTR included, on Linux).
    const int error = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    return injected ? injected : error;
}

int FileSystem::openFolder(const QString& path, bool create, int& fd)
{
    fd = -1;
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean) || !clean.startsWith(QLatin1Char('/')))
        return EINVAL;
    // One open as far as the seam is concerned: each step of the walk fails alike. The folders
    // passed on the way are only read, so closing them can't fail in a way that matters.
    if (int error = FaultInjection::check(Call::Open, native(clean).constData()))
        return error;
    int held = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0)
        return errno;
    QString reached;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        reached += QLatin1Char('/') + part;
        const QByteArray name = native(part);
        int next = ::openat(held, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            int error = FaultInjection::check(Call::MakeDir, native(reached).constData());
            if (error == 0 && ::mkdirat(held, name.constData(), 0700) != 0 && errno != EEXIST)
                error = errno;
            // Without a whole-file-system sync to come, each new name must be durable on its own.
            if (error == 0 && !syncsWholeFileSystem)
                error = syncFile(held);
            if (error != 0) {
                ::close(held);
                return error;
            }
            next = ::openat(held, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        const int error = next < 0 ? errno : 0;
        ::close(held);
        if (next < 0)
            return error;
        held = next;
    }
    fd = held;
    return 0;
}

int FileSystem::createAnonymousIn(int folderFd, unsigned mode, int& fd)
{
    return openAnonymousAt(folderFd, ".", mode, fd);
}

int FileSystem::linkAnonymousIn(int fd, int folderFd, const QString& name)
{
#if defined(__linux__)
    const QByteArray target = native(name);
    if (int error = FaultInjection::check(Call::Link, target.constData()))
        return error;
    // Through /proc, as linkat(AT_EMPTY_PATH) needs a capability that users don't have.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), folderFd, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (error == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
        return ::linkat(fd, "", folderFd, target.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    return error;
#else
    Q_UNUSED(fd);
    Q_UNUSED(folderFd);
    Q_UNUSED(name);
    return ENOTSUP;
#endif
}

int FileSystem::createExclusiveIn(int folderFd, const QString& name, unsigned mode, int& fd)
{
    fd = -1;
    const QByteArray file = native(name);
    if (int error = FaultInjection::check(Call::Open, file.constData()))
        return error;
    fd = ::openat(folderFd, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    return fd >= 0 ? 0 : errno;
}

int FileSystem::renameNoReplaceIn(int folderFd, const QString& from, const QString& to)
{
    return renameNoReplaceAt(folderFd, native(from), native(to));
}

int FileSystem::removeFileIn(int folderFd, const QString& name)
{
    const QByteArray file = native(name);
    if (int error = FaultInjection::check(Call::Unlink, file.constData()))
        return error;
    return ::unlinkat(folderFd, file.constData(), 0) == 0 ? 0 : errno;
}

std::optional<FileIdentity> FileSystem::identityIn(int folderFd, const QString& name)
{
    const QByteArray file = native(name);
    if (FaultInjection::check(Call::Stat, file.constData()) != 0)
        return std::nullopt;
    struct stat st;
    if (::fstatat(folderFd, file.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return toIdentity(st);
}

#else // _WIN32: not supported yet; every call fails cleanly.

bool FileSystem::exists(const QString&) { return false; }
bool FileSystem::isDirectory(const QString&) { return false; }
std::optional<std::int64_t> FileSystem::regularFileSize(const QString&) { return std::nullopt; }
std::optional<FileIdentity> FileSystem::identity(const QString&) { return std::nullopt; }
std::optional<FileIdentity> FileSystem::resolvedIdentity(const QString&) { return std::nullopt; }
int FileSystem::makeDirectory(const QString&, unsigned) { return ENOSYS; }
int FileSystem::makePath(const QString&, unsigned) { return ENOSYS; }
int FileSystem::removeFile(const QString&) { return ENOSYS; }
int FileSystem::removeDirectory(const QString&) { return ENOSYS; }
int FileSystem::listDirectory(const QString&, std::vector<DirectoryEntry>&) { return ENOSYS; }
int FileSystem::removeTree(const QString&) { return ENOSYS; }
int FileSystem::renameNoReplace(const QString&, const QString&) { return ENOSYS; }
int FileSystem::renameReplacing(const QString&, const QString&) { return ENOSYS; }
int FileSystem::syncDirectory(const QString&) { return ENOSYS; }
int FileSystem::syncFileSystem(const QString&) { return ENOSYS; }
int FileSystem::sweepTemporaryFiles(const QString&, int*) { return ENOSYS; }
int FileSystem::openForRead(const QString&, int& fd) { fd = -1; return ENOSYS; }
int FileSystem::createExclusive(const QString&, unsigned, int& fd) { fd = -1; return ENOSYS; }
int FileSystem::createAnonymous(const QString&, unsigned, int& fd) { fd = -1; return ENOTSUP; }
int FileSystem::linkAnonymous(int, const QString&) { return ENOTSUP; }
int FileSystem::readFully(int, void*, std::int64_t, std::int64_t& got) { got = 0; return ENOSYS; }
int FileSystem::writeAll(int, const void*, std::int64_t) { return ENOSYS; }
int FileSystem::syncFile(int) { return ENOSYS; }
int FileSystem::startWriteback(int) { return ENOSYS; }
int FileSystem::setMode(int, unsigned) { return ENOSYS; }
int FileSystem::setModificationTime(int, std::int64_t) { return ENOSYS; }
int FileSystem::identity(int, FileIdentity&) { return ENOSYS; }
int FileSystem::closeFile(int) { return ENOSYS; }
int FileSystem::readFullyAt(int, std::int64_t, void*, std::int64_t, std::int64_t& got) { got = 0; return ENOSYS; }
int FileSystem::openFolder(const QString&, bool, int& fd) { fd = -1; return ENOSYS; }
int FileSystem::createAnonymousIn(int, unsigned, int& fd) { fd = -1; return ENOTSUP; }
int FileSystem::linkAnonymousIn(int, int, const QString&) { return ENOTSUP; }
int FileSystem::createExclusiveIn(int, const QString&, unsigned, int& fd) { fd = -1; return ENOSYS; }
int FileSystem::renameNoReplaceIn(int, const QString&, const QString&) { return ENOSYS; }
int FileSystem::removeFileIn(int, const QString&) { return ENOSYS; }
std::optional<FileIdentity> FileSystem::identityIn(int, const QString&) { return std::nullopt; }

#endif

} // namespace Zovo
