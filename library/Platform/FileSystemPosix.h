#pragma once

#include "Platform/File.h"
#include "Platform/FileSystem.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

#include <sys/stat.h>

// What FileSystem's POSIX calls share between their files.
namespace Zovo::FileSystemPosix {

inline QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

inline std::int64_t nanoseconds(const struct timespec& time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

inline FileIdentity toIdentity(const struct stat& st)
{
#ifdef __APPLE__
    const struct timespec& modified = st.st_mtimespec;
    const struct timespec& changed = st.st_ctimespec;
#else
    const struct timespec& modified = st.st_mtim;
    const struct timespec& changed = st.st_ctim;
#endif
    FileIdentity identity;
    identity.device = std::uint64_t(st.st_dev);
    identity.inode = std::uint64_t(st.st_ino);
    identity.size = std::int64_t(st.st_size);
    identity.mtimeNs = nanoseconds(modified);
    identity.mode = std::uint32_t(st.st_mode);
    identity.ctimeNs = nanoseconds(changed);
    identity.links = std::uint64_t(st.st_nlink);
    return identity;
}

// Opens `name` read-only with `flags` added, through the fault seam, into `file`.
[[nodiscard]] int openReadOnly(const QByteArray& name, int flags, File& file);

// The names and d_type values of a folder's entries, without "." and "..", read through `fd`, a
// descriptor of the folder that the call takes over and closes.
[[nodiscard]] int readFolder(int fd, std::vector<QByteArray>& names, std::vector<unsigned char>& types);

// Renames within a folder (AT_FDCWD: paths) and fails with EEXIST rather than replace anything.
[[nodiscard]] int renameNoReplaceAt(int folderFd, const QByteArray& source, const QByteArray& target);

} // namespace Zovo::FileSystemPosix
