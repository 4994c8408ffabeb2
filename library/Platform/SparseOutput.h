#pragma once

#include <cstdint>
#include <memory>

namespace Zovo {

// Writes a stream into a file and leaves each whole block of zeros (the file system's block size,
// at a multiple of it in the file) unwritten, as a hole: a file that had holes comes back taking
// no more room than it did. Only where the descriptor writes a regular file at
// its end (FileSystem::holeBlockSize); anything else is written as it comes. The descriptor's
// offset ends where plain writes would have left it. Bytes held back between calls are wiped.
// Functions returning int give 0 or an errno value.
// Thread-safety: one object per thread, as the descriptor it writes.
class SparseOutput {
public:
    explicit SparseOutput(int fd);
    ~SparseOutput();
    SparseOutput(const SparseOutput&) = delete;
    SparseOutput& operator=(const SparseOutput&) = delete;

    [[nodiscard]] int write(const unsigned char* data, std::int64_t length);
    // Writes what is held back and gives the file its whole size; once, after the last write.
    [[nodiscard]] int finish();

private:
    [[nodiscard]] int put(const unsigned char* data, std::int64_t length);
    [[nodiscard]] int block(const unsigned char* data, std::int64_t length);

    const int m_fd;
    std::int64_t m_blockSize = 0; // 0: nothing is left as a hole
    std::int64_t m_offset = 0;    // where the next byte goes in the file
    std::int64_t m_hole = 0;      // zeros at m_offset not yet skipped over
    // The start of a block the stream has not filled yet.
    std::unique_ptr<unsigned char[]> m_held;
    std::int64_t m_heldBytes = 0;
};

} // namespace Zovo
