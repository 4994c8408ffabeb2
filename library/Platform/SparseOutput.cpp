#include "Platform/SparseOutput.h"

#include "Platform/FileSystem.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Zovo {

namespace {

// A scan that stops at the first byte that differs from the first: data that is not zero costs a
// byte or two, zeros the speed of memcmp.
bool allZero(const unsigned char* data, std::int64_t length)
{
    return length == 0 || (data[0] == 0 && std::memcmp(data, data + 1, std::size_t(length - 1)) == 0);
}

} // namespace

SparseOutput::SparseOutput(int fd) : m_fd(fd)
{
    m_blockSize = FileSystem::holeBlockSize(fd, m_offset);
}

SparseOutput::~SparseOutput()
{
    if (m_held)
        sodium_memzero(m_held.get(), std::size_t(m_blockSize));
}

int SparseOutput::write(const unsigned char* data, std::int64_t length)
{
    if (m_blockSize == 0)
        return FileSystem::writeAll(m_fd, data, length);
    // First the block begun by an earlier call, up to its end.
    const std::int64_t intoBlock = (m_offset + m_hole + m_heldBytes) % m_blockSize;
    if (intoBlock != 0) {
        const std::int64_t taken = std::min(length, m_blockSize - intoBlock);
        if (!m_held)
            m_held = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(m_blockSize));
        std::memcpy(m_held.get() + m_heldBytes, data, std::size_t(taken));
        m_heldBytes += taken;
        data += taken;
        length -= taken;
        if (intoBlock + taken < m_blockSize)
            return 0;
        const std::int64_t held = std::exchange(m_heldBytes, 0);
        if (int error = block(m_held.get(), held))
            return error;
    }
    // Then whole blocks, each run of data blocks in one write, each run of zero blocks skipped.
    const std::int64_t whole = length - length % m_blockSize;
    std::int64_t runStart = 0;
    for (std::int64_t at = 0; at < whole; at += m_blockSize) {
        if (!allZero(data + at, m_blockSize))
            continue;
        if (int error = put(data + runStart, at - runStart))
            return error;
        m_hole += m_blockSize;
        runStart = at + m_blockSize;
    }
    if (int error = put(data + runStart, whole - runStart))
        return error;
    // The start of the next block waits for the rest of it.
    if (whole < length) {
        if (!m_held)
            m_held = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(m_blockSize));
        m_heldBytes = length - whole;
        std::memcpy(m_held.get(), data + whole, std::size_t(m_heldBytes));
    }
    return 0;
}

int SparseOutput::finish()
{
    if (m_blockSize == 0)
        return 0;
    if (m_heldBytes != 0) {
        if (int error = block(m_held.get(), std::exchange(m_heldBytes, 0)))
            return error;
    }
    if (m_hole == 0)
        return 0;
    // The file ends in zeros: the offset goes past them and the size follows it.
    if (int error = FileSystem::skipAhead(m_fd, std::exchange(m_hole, 0), m_offset))
        return error;
    return FileSystem::setSize(m_fd, m_offset);
}

// One block, or the part of one that the stream holds: zeros are skipped, anything else written.
int SparseOutput::block(const unsigned char* data, std::int64_t length)
{
    if (allZero(data, length)) {
        m_hole += length;
        return 0;
    }
    return put(data, length);
}

// Writes after the zeros skipped so far.
int SparseOutput::put(const unsigned char* data, std::int64_t length)
{
    if (length == 0)
        return 0;
    if (m_hole != 0) {
        if (int error = FileSystem::skipAhead(m_fd, std::exchange(m_hole, 0), m_offset))
            return error;
    }
    if (int error = FileSystem::writeAll(m_fd, data, length))
        return error;
    m_offset += length;
    return 0;
}

} // namespace Zovo
