/*
 * Implements the calls that work on open descriptors and open folders for POSIX systems. They
 * consult the fault seam before the disk is touched, except for the queries holeBlockSize and
 * folderOf, and turn errno into a return value. The path versions of creating and linking share
 * their code with the versions relative to an open folder by passing AT_FDCWD as that folder.
 * Opening a file or folder hands a descriptor to the caller only after the last check has passed;
 * until then it is closed on failure.
 */
#include "Platform/FileSystem.h"

#ifndef _WIN32

#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/FileSystemPosix.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zovo {

using Call = FaultInjection::Call;
using namespace FileSystemPosix;

namespace {

// A file with no name in a folder, `folder` relative to folderFd. The seam sees a path only when
// there is one (AT_FDCWD), as for other calls on an open folder.
[[nodiscard]] int openAnonymousAt(int folderFd, const QByteArray& folder, unsigned mode, int& fd)
{
    fd = -1;
#if defined(__linux__) && defined(O_TMPFILE)
    if (int error = FaultInjection::check(Call::Open, folderFd == AT_FDCWD ? folder.constData() : nullptr))
        return error;
    // O_TMPFILE needs write access in the flags. O_EXCL is left out on purpose, as with it the
    // file could never be given a name by linkAnonymousIn.
    fd = ::openat(folderFd, folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode));
    if (fd >= 0)
        return 0;
    // Kernels and file systems without O_TMPFILE answer in several ways.
    const int error = errno;
    // Folded into one code, so that a caller has a single value to test before it falls back to a
    // named file; other errors, such as EACCES, pass through.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS ? ENOTSUP : error;
#else
    Q_UNUSED(folderFd);
    Q_UNUSED(folder);
    Q_UNUSED(mode);
    return ENOTSUP;
#endif
}

// Reads until `size` bytes or end of file, from `offset` when there is one (the descriptor's own
// offset is then left alone).
[[nodiscard]] int readLoop(int fd, std::optional<std::int64_t> offset, void* buffer, std::int64_t size,
                           std::int64_t& got)
{
    // Counts up as data arrives, so after an error it still tells how many bytes were read before
    // it.
    got = 0;
    // Asked once for the whole loop, so a test's nth read counts calls of this function and not
    // system calls.
    if (int error = FaultInjection::check(Call::Read))
        return error;
    auto* bytes = static_cast<char*>(buffer);
    while (got < size) {
        // Capped at 1 GiB a call, as the system limits one transfer anyway; the loop makes up the
        // rest, so 3 GiB takes at least three rounds.
        const std::size_t wanted = std::size_t(std::min<std::int64_t>(size - got, 1 << 30));
        // Both position and buffer move on by what has arrived: from offset 100, after a short
        // read of 30 bytes, the next one starts at 130.
        const ssize_t n = offset ? ::pread(fd, bytes + got, wanted, off_t(*offset + got))
                                 : ::read(fd, bytes + got, wanted);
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

// The caller adds flags such as O_NOFOLLOW. On failure `file` keeps what it held; on success the
// descriptor it held before is closed by the assignment.
int FileSystemPosix::openReadOnly(const QByteArray& name, int flags, File& file)
{
    if (int error = FaultInjection::check(Call::Open, name.constData()))
        return error;
    const int fd = ::open(name.constData(), O_RDONLY | flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    file = File(fd);
    return 0;
}

int FileSystem::openForRead(const QString& path, int& fd, FileIdentity* opened)
{
    fd = -1;
    const QByteArray name = native(path);
    File file;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    if (int error = openReadOnly(name, O_NOFOLLOW | O_NONBLOCK, file))
        return error;
    if (int error = FaultInjection::check(Call::Stat, name.constData()))
        return error;
    struct stat st;
    // The type is asked of the descriptor, not of the path, so it belongs to the very file that
    // was opened even if the name has changed hands since.
    if (::fstat(file.fd(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // The flag was wanted only for the open; it is taken off so that later reads behave as on an
    // ordinary descriptor.
    const int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK);
    if (opened)
        *opened = toIdentity(st);
    // Released last: until here the File object closes the descriptor on every early return.
    fd = file.release();
    return 0;
}

// With AT_FDCWD a relative path starts at the working directory, and an absolute one ignores the
// folder descriptor.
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

int FileSystem::readFully(int fd, void* buffer, std::int64_t size, std::int64_t& got)
{
    return readLoop(fd, std::nullopt, buffer, size, got);
}

int FileSystem::readFullyAt(int fd, std::int64_t offset, void* buffer, std::int64_t size, std::int64_t& got)
{
    return readLoop(fd, offset, buffer, size, got);
}

// Loops because write may take only part of the data. After an error the bytes already written
// stay in the file, and their number isn't reported.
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
        // No progress and no errno: without this the loop could go on for ever.
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

std::int64_t FileSystem::holeBlockSize(int fd, std::int64_t& offset)
{
    offset = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    // In append mode each write goes to the end of the file whatever the offset is, so moving the
    // offset would leave no hole.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_APPEND) != 0)
        return 0;
    // An offset before the end would have old data after it, and skipping over that would keep it
    // instead of giving zeros.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at != st.st_size)
        return 0;
    offset = std::int64_t(at);
    // A size that no file system gives would only make blocks that are never whole.
    const std::int64_t block = std::int64_t(st.st_blksize);
    // Sizes from 512 bytes to 1 MiB are used as they are; 0 or 2 MiB, for example, gives 4096.
    return block >= 512 && block <= (std::int64_t(1) << 20) ? block : 4096;
}

// Counts as a write in the seam, since it stands in for writing zeros. Moving the offset doesn't
// make the file longer: when nothing is written after the skip, setSize has to set the final
// length.
int FileSystem::skipAhead(int fd, std::int64_t bytes, std::int64_t& offset)
{
    if (int error = FaultInjection::check(Call::Write))
        return error;
    const off_t at = ::lseek(fd, off_t(bytes), SEEK_CUR);
    if (at < 0)
        return errno;
    offset = std::int64_t(at);
    return 0;
}

// The descriptor's offset doesn't move with the size.
int FileSystem::setSize(int fd, std::int64_t size)
{
    if (int error = FaultInjection::check(Call::Write))
        return error;
    for (;;) {
        if (::ftruncate(fd, off_t(size)) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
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
    // On macOS this is also the fallback where the file system refuses F_FULLFSYNC.
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Shares the Sync kind with syncFile, so a test that counts syncs sees both. It promises no
// durability: syncFile is still needed.
int FileSystem::startWriteback(int fd)
{
    if (int error = FaultInjection::check(Call::Sync))
        return error;
#if defined(__linux__)
    // Offset 0 with length 0 means from the start through to the end of the file.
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
    // futimens accepts only 0 to 999999999 here. For -1500000000 the division gives -1 and
    // -500000000, which becomes -2 seconds and 500000000 nanoseconds.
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

QString FileSystem::folderOf(int fd)
{
#if defined(__linux__)
    // What the descriptor's link in /proc names: the file's own path, as the kernel resolved it.
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    // readlink cuts a long target without saying so, so a full buffer counts as too long. A target
    // without a leading "/" is no path, as with "pipe:[123]".
    if (length <= 0 || std::size_t(length) >= sizeof target || target[0] != '/')
        return QString();
    const QByteArray path(target, qsizetype(length));
    // The kernel adds this to the path of a file whose name is gone. A file really named that way
    // is turned down too, which only costs the caller the slower way.
    if (path.endsWith(" (deleted)"))
        return QString();
    const QString text = QFile::decodeName(path);
    // A name that is not text would come back different: resolve the path instead.
    if (QFile::encodeName(text) != path)
        return QString();
    return parentPath(text);
#else
    Q_UNUSED(fd);
    return QString();
#endif
}

int FileSystem::closeFile(int fd)
{
    // The injected error is only remembered: the real close still runs, so a test that makes
    // closing fail leaks no descriptor.
    const int injected = FaultInjection::check(Call::Close);
    // The descriptor is gone whatever close reports (EINTR included, on Linux).
    const int error = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    return injected ? injected : error;
}

// Goes down one component at a time, holding the folder reached and opening the next one relative
// to it. For "/a/b" that is "/", then "a" in it, then "b" in that; "/" alone gives the root.
// Folders made before a later step fails are left in place.
int FileSystem::openFolder(const QString& path, bool create, int& fd)
{
    fd = -1;
    const QString clean = QDir::cleanPath(path);
    // The second test matters because Qt also calls resource paths, which start with ":",
    // absolute.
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
            // `reached` serves only to show the seam a full path; the folder itself is made by
            // name under the held one. EEXIST is accepted, as somebody else may have made it since
            // the open failed.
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
            // Opened with the same flags again, so a link or a file that took the name in between
            // is still refused.
            next = ::openat(held, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // Saved before the close below, which may change errno.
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
    // "." names the open folder itself, whatever has become of its path.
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
    // The /proc entry is itself a link, and AT_SYMLINK_FOLLOW makes linkat go through it to the
    // open file. linkat never replaces, so a taken name gives EEXIST.
    if (::linkat(AT_FDCWD, self.constData(), folderFd, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    // ENOENT may mean a missing target folder or that /proc isn't mounted; only in the second case
    // is the other form tried.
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
    // O_EXCL refuses any existing entry, a dangling link included. The umask applies to the mode
    // here, unlike in setMode.
    fd = ::openat(folderFd, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    return fd >= 0 ? 0 : errno;
}

int FileSystem::renameNoReplaceIn(int folderFd, const QString& from, const QString& to)
{
    return renameNoReplaceAt(folderFd, native(from), native(to));
}

int FileSystem::removeFileIn(int folderFd, const QString& name)
{
    // The seam gets the name as passed, without its folder, so a fault on a path has to be armed
    // with that same text.
    const QByteArray file = native(name);
    if (int error = FaultInjection::check(Call::Unlink, file.constData()))
        return error;
    // Without AT_REMOVEDIR a folder is refused, and a symbolic link is removed as itself.
    return ::unlinkat(folderFd, file.constData(), 0) == 0 ? 0 : errno;
}

// A missing entry, a failed stat and an injected fault all give an empty result, so it doesn't
// prove that the name is free.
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

} // namespace Zovo

#endif
