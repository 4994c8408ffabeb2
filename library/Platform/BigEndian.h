#pragma once

#include <cstddef>
#include <cstdint>

namespace Zovo {

// Unsigned numbers of 1 to 8 bytes, most significant byte first, as the file formats we read and
// write store them. Widths other than the standard ones (a 7-byte counter) are why this isn't
// qToBigEndian. The caller has checked that `width` bytes are there.
namespace BigEndian {

inline std::uint64_t read(const unsigned char* bytes, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The low `width` bytes of `value`; higher ones are dropped.
inline void write(unsigned char* bytes, std::size_t width, std::uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
}

} // namespace BigEndian

} // namespace Zovo
