/*
 * Builds the path helpers and the whole-file operations on top of the lower-level calls of the
 * same class. A durable write goes through a temporary file in the target's folder and is
 * committed only once its mode, content and identity are settled; a read grows its buffer up to a
 * limit set by the caller. On Windows the lower-level calls are stubs that report failure, and the
 * operations above them pass that on.
 */
#include "Platform/FileSystem.h"

#include "Platform/File.h"
#include "Platform/TempFile.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

// The calls that touch the disk are in FileSystemPaths.cpp and FileSystemDescriptors.cpp.

namespace Zovo {

// Works on the cleaned text alone, without a look on disk: "/a/b/" gives "/a", "/a" gives "/", and
// a bare "a" gives ".".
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

// Unlike parentPath this doesn't clean the path first. Without any "/" lastIndexOf gives -1, so
// the whole text is returned.
QString FileSystem::lastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The size test keeps the root: "a//" becomes "a", while "//" stops at "/".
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
    // The temporary file has to be in the target's own folder, as a rename can't cross file
    // systems.
    if (int error = temp.create(parentPath(path)))
        return error;
    // Set on the descriptor, where the umask has no say, and before the commit, so the file never
    // appears under its name with another mode.
    if (mode != TempFile::defaultMode) {
        if (int error = setMode(temp.fd(), mode))
            return error;
    }
    if (int error = writeAll(temp.fd(), bytes.constData(), bytes.size()))
        return error;
    // Taken while a failure can still stop the commit. Naming the file may move its change time
    // afterwards, so compare a later identity with sameInode, not with ==.
    if (written) {
        if (int error = identity(temp.fd(), *written))
            return error;
    }
    return replace == Replace::Yes ? temp.commitReplacing(path) : temp.commit(path);
}

// Size and times are not compared, so a file rewritten in place still counts as the same. False
// also covers a missing entry and a failed removal.
bool FileSystem::removeFileIfSame(const QString& path, const FileIdentity& identity)
{
    // Qualified because the parameter hides the function of the same name.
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
    // The limit is one byte above maxBytes, so that a file too large shows itself: with maxBytes
    // 10 up to 11 bytes are asked for, and getting all 11 means EFBIG. A negative maxBytes acts as
    // 0 and accepts only an empty file. The buffer starts with at least one byte, so doubling
    // makes it grow.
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
        // readFully stops short only at end of file, so fewer bytes than wanted means that
        // everything has been read.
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

#ifdef _WIN32 // not supported yet; every call fails cleanly.

bool FileSystem::exists(const QString&)
{
    return false;
}
bool FileSystem::isDirectory(const QString&)
{
    return false;
}
bool FileSystem::isSymbolicLink(const QString&)
{
    return false;
}
std::optional<std::int64_t> FileSystem::regularFileSize(const QString&)
{
    return std::nullopt;
}
// The error is set as well, since an empty result alone doesn't tell an unsupported call from a
// missing file.
std::optional<FileIdentity> FileSystem::identity(const QString&, int* error)
{
    if (error)
        *error = ENOSYS;
    return std::nullopt;
}
std::optional<FileIdentity> FileSystem::resolvedIdentity(const QString&)
{
    return std::nullopt;
}
int FileSystem::makeDirectory(const QString&, unsigned)
{
    return ENOSYS;
}
int FileSystem::makePath(const QString&, unsigned)
{
    return ENOSYS;
}
int FileSystem::removeFile(const QString&)
{
    return ENOSYS;
}
int FileSystem::removeDirectory(const QString&)
{
    return ENOSYS;
}
int FileSystem::listDirectory(const QString&, std::vector<DirectoryEntry>&)
{
    return ENOSYS;
}
int FileSystem::removeTree(const QString&)
{
    return ENOSYS;
}
int FileSystem::renameNoReplace(const QString&, const QString&)
{
    return ENOSYS;
}
int FileSystem::renameReplacing(const QString&, const QString&)
{
    return ENOSYS;
}
int FileSystem::syncDirectory(const QString&)
{
    return ENOSYS;
}
int FileSystem::syncFileSystem(const QString&)
{
    return ENOSYS;
}
int FileSystem::sweepTemporaryFiles(const QString&, int*)
{
    return ENOSYS;
}
int FileSystem::sweepEntries(const QString&, const std::function<bool(const QString&)>&)
{
    return ENOSYS;
}
// fd is set even though the call fails, so the caller never holds a stale descriptor; readFile
// reports ENOSYS through here.
int FileSystem::openForRead(const QString&, int& fd, FileIdentity*)
{
    fd = -1;
    return ENOSYS;
}
int FileSystem::createExclusive(const QString&, unsigned, int& fd)
{
    fd = -1;
    return ENOSYS;
}
// ENOTSUP rather than ENOSYS, the answer the interface gives where files without a name can't be
// made.
int FileSystem::createAnonymous(const QString&, unsigned, int& fd)
{
    fd = -1;
    return ENOTSUP;
}
int FileSystem::linkAnonymous(int, const QString&)
{
    return ENOTSUP;
}
int FileSystem::readFully(int, void*, std::int64_t, std::int64_t& got)
{
    got = 0;
    return ENOSYS;
}
int FileSystem::writeAll(int, const void*, std::int64_t)
{
    return ENOSYS;
}
// Zero means that no blocks may be skipped; it is not an error code.
std::int64_t FileSystem::holeBlockSize(int, std::int64_t& offset)
{
    offset = 0;
    return 0;
}
int FileSystem::skipAhead(int, std::int64_t, std::int64_t&)
{
    return ENOSYS;
}
int FileSystem::setSize(int, std::int64_t)
{
    return ENOSYS;
}
int FileSystem::syncFile(int)
{
    return ENOSYS;
}
int FileSystem::startWriteback(int)
{
    return ENOSYS;
}
int FileSystem::setMode(int, unsigned)
{
    return ENOSYS;
}
int FileSystem::setModificationTime(int, std::int64_t)
{
    return ENOSYS;
}
int FileSystem::identity(int, FileIdentity&)
{
    return ENOSYS;
}
// An empty text tells the caller to resolve the folder's path by itself.
QString FileSystem::folderOf(int)
{
    return QString();
}
int FileSystem::closeFile(int)
{
    return ENOSYS;
}
int FileSystem::readFullyAt(int, std::int64_t, void*, std::int64_t, std::int64_t& got)
{
    got = 0;
    return ENOSYS;
}
int FileSystem::openFolder(const QString&, bool, int& fd)
{
    fd = -1;
    return ENOSYS;
}
int FileSystem::createAnonymousIn(int, unsigned, int& fd)
{
    fd = -1;
    return ENOTSUP;
}
int FileSystem::linkAnonymousIn(int, int, const QString&)
{
    return ENOTSUP;
}
int FileSystem::createExclusiveIn(int, const QString&, unsigned, int& fd)
{
    fd = -1;
    return ENOSYS;
}
int FileSystem::renameNoReplaceIn(int, const QString&, const QString&)
{
    return ENOSYS;
}
int FileSystem::removeFileIn(int, const QString&)
{
    return ENOSYS;
}
std::optional<FileIdentity> FileSystem::identityIn(int, const QString&)
{
    return std::nullopt;
}

#endif

} // namespace Zovo
