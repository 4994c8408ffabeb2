#include "Platform/File.h"

#include "Platform/FileSystem.h"

#include <cerrno>
#include <utility>

namespace Zovo {

File::~File()
{
    // A writer that needs close's answer calls close() itself.
    if (m_fd >= 0)
        (void)FileSystem::closeFile(m_fd);
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            (void)FileSystem::closeFile(m_fd); // as in the destructor
        m_fd = other.release();
    }
    return *this;
}

int File::openForRead(const QString& path, FileIdentity* opened)
{
    (void)close(); // a descriptor held before is given up for this one
    return FileSystem::openForRead(path, m_fd, opened);
}

int File::readFully(void* buffer, std::int64_t size, std::int64_t& got)
{
    got = 0;
    return m_fd < 0 ? EBADF : FileSystem::readFully(m_fd, buffer, size, got);
}

int File::writeAll(const void* buffer, std::int64_t size)
{
    return m_fd < 0 ? EBADF : FileSystem::writeAll(m_fd, buffer, size);
}

int File::sync()
{
    return m_fd < 0 ? EBADF : FileSystem::syncFile(m_fd);
}

int File::close()
{
    return m_fd < 0 ? 0 : FileSystem::closeFile(release());
}

int File::release()
{
    return std::exchange(m_fd, -1);
}

} // namespace Zovo
