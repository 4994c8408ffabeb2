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

inline std::int64_t mtimeNs(const struct stat& st)
{
#ifdef __APPLE__
    return std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

inline FileIdentity toIdentity(const struct stat& st)
{
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), mtimeNs(st),
                        std::uint32_t(st.st_mode)};
}

// Opens `name` read-only with `flags` added, through the fault seam, into `file`.
[[nodiscard]] int openReadOnly(const QByteArray& name, int flags, File& file);

// The names and d_type values of a folder's entries, without "." and "..", read through `fd`, a
// descriptor of the folder that the call takes over and closes.
[[nodiscard]] int readFolder(int fd, std::vector<QByteArray>& names, std::vector<unsigned char>& types);

// Renames within a folder (AT_FDCWD: paths) and fails with EEXIST rather than replace anything.
[[nodiscard]] int renameNoReplaceAt(int folderFd, const QByteArray& source, const QByteArray& target);

} // namespace Zovo::FileSystemPosix
