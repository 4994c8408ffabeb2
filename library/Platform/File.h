#pragma once

#include "Platform/Export.h"

#include <QString>

#include <cstdint>

namespace Zovo {

struct FileIdentity;

// Owns one file descriptor and closes it when it goes; calls go through FileSystem and so through
// the fault seam. Functions returning int give 0 or an errno value.
// Thread-safety: one object per thread, as the descriptor it owns.
class ZOVO_EXPORT File {
public:
    File() = default;
    explicit File(int fd) : m_fd(fd) {}
    ~File();
    File(File&& other) noexcept : m_fd(other.release()) {}
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // A regular file, opened read-only, never through a link and never blocking on a FIFO;
    // `opened`, when given, receives its identity as opened.
    [[nodiscard]] int openForRead(const QString& path, FileIdentity* opened = nullptr);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Reads until `size` bytes or end of file; `got` says how many.
    [[nodiscard]] int readFully(void* buffer, std::int64_t size, std::int64_t& got);
    [[nodiscard]] int writeAll(const void* buffer, std::int64_t size);
    [[nodiscard]] int sync();
    // Closes now and reports what close said; the descriptor is released either way.
    [[nodiscard]] int close();
    // Gives up ownership without closing.
    [[nodiscard]] int release();

private:
    int m_fd = -1;
};

} // namespace Zovo
