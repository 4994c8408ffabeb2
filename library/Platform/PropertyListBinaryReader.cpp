/*
 * Decodes a binary property list into Qt values and refuses the whole input at the first thing it
 * can't accept. read() takes the layout from the trailer and checks it, then object() starts at
 * the top object and calls itself for array items and dictionary values, while string() decodes
 * text and dictionary keys. References are resolved by offsetOf() through the offset table, and
 * elements() checks variable-length contents against the object area. The counts of objects and
 * bytes run on over the whole parse, and `depth` limits nesting, which also ends reference cycles.
 */
#include "Platform/PropertyListCodec.h"

#include "Platform/BigEndian.h"

#include <QDateTime>
#include <QTimeZone>

#include <bit>
#include <cmath>
#include <cstring>

namespace Zovo {

using namespace PropertyListCodec;

namespace {

// A binary list can refer to one object from many places; these bound what that expands to.
constexpr quint64 maxObjects = quint64(1) << 20;
// 128 MiB of string and data contents, where a shared object counts again each time it is read.
constexpr quint64 maxExpandedBytes = quint64(1) << 27;

// Seconds since the reference date → UTC date with millisecond precision, years 1 to 9999.
[[nodiscard]] std::optional<QDateTime> dateFromSeconds(double seconds)
{
    // The limit keeps the conversion in range: 1e13 seconds are 1e16 milliseconds, which fit in
    // qint64, so llround() and the addition below it are well defined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
        return std::nullopt;
    const qint64 msecs = std::llround(seconds * 1000.0) + referenceMSecs;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toUTC();
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

// Binary: "bplist00", objects, offset table, 32-byte trailer. Every offset, length and
// reference is checked against the object area before it is used.

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())),
          m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> read()
    {
        // The 2 stands for the least a list can hold, one byte of objects and one of offset table,
        // so 42 bytes is the minimum. The trailer reads below rely on this check.
        if (m_size < headerBytes + 2 + trailerBytes || std::memcmp(m_data, "bplist00", headerBytes) != 0)
            return std::nullopt;
        const quint64 trailer = m_size - trailerBytes;
        m_offsetWidth = m_data[trailer + trailerOffsetWidth];
        m_refWidth = m_data[trailer + trailerRefWidth];
        m_objectCount = uintAt(trailer + trailerObjectCount, 8);
        const quint64 top = uintAt(trailer + trailerTopObject, 8);
        m_tableOffset = uintAt(trailer + trailerTableOffset, 8);
        if (!isWidth(m_offsetWidth) || !isWidth(m_refWidth))
            return std::nullopt;
        if (m_tableOffset <= headerBytes || m_tableOffset >= trailer)
            return std::nullopt;
        // Dividing avoids the overflow that count × width could have with a huge count. A table
        // area of 10 bytes with 2-byte offsets allows at most 5 objects. From here on, a table
        // entry whose index is below m_objectCount lies inside the input.
        if (m_objectCount == 0 || top >= m_objectCount || m_objectCount > (trailer - m_tableOffset) / m_offsetWidth)
            return std::nullopt;
        return object(top, 0);
    }

private:
    static constexpr quint64 headerBytes = 8;
    static constexpr quint64 trailerBytes = 32;
    // Where in the trailer it says how the rest is laid out.
    static constexpr quint64 trailerOffsetWidth = 6;
    static constexpr quint64 trailerRefWidth = 7;
    static constexpr quint64 trailerObjectCount = 8;
    static constexpr quint64 trailerTopObject = 16;
    static constexpr quint64 trailerTableOffset = 24;

    static bool isWidth(unsigned width) { return width >= 1 && width <= 8; }

    // The caller has checked the bounds.
    quint64 uintAt(quint64 offset, unsigned width) const { return BigEndian::read(m_data + offset, width); }

    // Bytes from `offset` to the end of the object area.
    quint64 room(quint64 offset) const { return offset < m_tableOffset ? m_tableOffset - offset : 0; }

    // Element count of the object at `offset` (inline in the marker, or an integer after it)
    // and where its elements start; fails unless count × unit bytes fit in the object area.
    bool elements(quint64 offset, unsigned info, quint64 unit, quint64* start, quint64* count) const
    {
        quint64 n = info;
        quint64 header = 1;
        // The bytes 5F 10 14 show the long form: 0x10 announces a 1-byte integer, 0x14 gives n =
        // 20, and header = 3 puts the first character at offset + 3.
        if (info == 0xF) {
            if (room(offset) < 2)
                return false;
            const uchar intMarker = m_data[offset + 1];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3)
                return false;
            const unsigned width = 1u << (intMarker & 0xF);
            if (room(offset) < 2 + quint64(width))
                return false;
            n = uintAt(offset + 2, width);
            header = 2 + width;
        }
        const quint64 begin = offset + header;
        // Divided rather than multiplied, so a huge n can't wrap past the check: 9 bytes of room
        // and a unit of 2 allow 4 elements. An empty object right at the end of the area passes,
        // since 0 is not above 0.
        if (n > room(begin) / unit)
            return false;
        *start = begin;
        *count = n;
        return true;
    }

    // A call adds no more than the size of the object area and a false result ends the parse, so
    // the sum can't wrap.
    bool spend(quint64 bytes)
    {
        m_expandedBytes += bytes;
        return m_expandedBytes <= maxExpandedBytes;
    }

    // The object's offset, or 0 when the index or its offset is out of range.
    quint64 offsetOf(quint64 index)
    {
        // Key lookups count as well as values, and an object reached by two references counts
        // twice.
        if (index >= m_objectCount || ++m_objectsRead > maxObjects)
            return 0;
        const quint64 offset = uintAt(m_tableOffset + index * m_offsetWidth, m_offsetWidth);
        // 0 can serve as the failure value because the header occupies the offsets below 8. A
        // valid offset guarantees only that the marker byte is readable; what follows it needs its
        // own check.
        return offset >= headerBytes && offset < m_tableOffset ? offset : 0;
    }

    std::optional<QString> string(quint64 offset)
    {
        const unsigned type = m_data[offset] >> 4;
        const unsigned info = m_data[offset] & 0xF;
        quint64 start = 0;
        quint64 count = 0;
        if (type == 0x5) { // ASCII
            if (!elements(offset, info, 1, &start, &count) || !spend(count))
                return std::nullopt;
            for (quint64 i = 0; i < count; ++i) {
                const uchar c = m_data[start + i];
                // Bytes from 0x80 up are not ASCII, and fromLatin1() would turn them into letters
                // without complaint.
                if (c == 0 || c >= 0x80)
                    return std::nullopt;
            }
            return QString::fromLatin1(reinterpret_cast<const char*>(m_data + start), qsizetype(count));
        }
        if (type == 0x6) { // UTF-16, big-endian
            if (!elements(offset, info, 2, &start, &count) || !spend(2 * count))
                return std::nullopt;
            QString text(qsizetype(count), Qt::Uninitialized);
            for (quint64 i = 0; i < count; ++i) {
                const char16_t unit = char16_t(uintAt(start + 2 * i, 2));
                if (unit == 0)
                    return std::nullopt;
                text[qsizetype(i)] = QChar(unit);
            }
            // Units are copied one by one, so surrogate pairs can be judged only on the finished
            // text; a lone half refuses the list.
            if (!text.isValidUtf16())
                return std::nullopt;
            return text;
        }
        return std::nullopt;
    }

    std::optional<QVariant> object(quint64 index, int depth)
    {
        const quint64 offset = offsetOf(index);
        if (offset == 0)
            return std::nullopt;
        const unsigned type = m_data[offset] >> 4;
        const unsigned info = m_data[offset] & 0xF;
        quint64 start = 0;
        quint64 count = 0;

        switch (type) {
        case 0x0:
            if (info == 0x8 || info == 0x9)
                return QVariant(info == 0x9);
            return std::nullopt; // null and fill have no value here

        case 0x1: { // integer of 1, 2, 4, 8 or 16 bytes; only 8 and 16 carry a sign
            if (info > 4 || room(offset + 1) < (1u << info))
                return std::nullopt;
            qint64 value = 0;
            if (info < 4) {
                // Short forms are unsigned: four bytes FF read as 4294967295, while eight bytes FF
                // become -1 through the cast.
                value = qint64(uintAt(offset + 1, 1u << info));
            } else {
                const quint64 high = uintAt(offset + 1, 8);
                value = qint64(uintAt(offset + 9, 8));
                // The high half must merely extend the sign of the low one: high 0 with low 5
                // gives 5, but high 0 with the top bit of low set is 2^63 or more and is refused.
                if (high != (value < 0 ? ~quint64(0) : 0))
                    return std::nullopt; // beyond qint64
            }
            return QVariant::fromValue<qint64>(value);
        }

        case 0x2: // real of 4 or 8 bytes
            if (info == 2 && room(offset + 1) >= 4)
                return QVariant(double(std::bit_cast<float>(quint32(uintAt(offset + 1, 4)))));
            if (info == 3 && room(offset + 1) >= 8)
                return QVariant(std::bit_cast<double>(uintAt(offset + 1, 8)));
            return std::nullopt;

        case 0x3: { // date: 8-byte real
            if (info != 3 || room(offset + 1) < 8)
                return std::nullopt;
            const std::optional<QDateTime> date = dateFromSeconds(std::bit_cast<double>(uintAt(offset + 1, 8)));
            if (!date)
                return std::nullopt;
            return QVariant(*date);
        }

        case 0x4: // data
            if (!elements(offset, info, 1, &start, &count) || !spend(count))
                return std::nullopt;
            return QVariant(QByteArray(reinterpret_cast<const char*>(m_data + start), qsizetype(count)));

        case 0x5:
        case 0x6: {
            const std::optional<QString> text = string(offset);
            if (!text)
                return std::nullopt;
            return QVariant(*text);
        }

        case 0xA: { // array: `count` references
            // The root has depth 0, so maxDepth containers can nest. An array that refers to
            // itself ends here instead of recursing without limit.
            if (depth >= maxDepth || !elements(offset, info, m_refWidth, &start, &count))
                return std::nullopt;
            QVariantList list;
            for (quint64 i = 0; i < count; ++i) {
                std::optional<QVariant> item = object(uintAt(start + i * m_refWidth, m_refWidth), depth + 1);
                if (!item)
                    return std::nullopt;
                list.append(std::move(*item));
            }
            return QVariant(list);
        }

        case 0xD: { // dictionary: `count` key references, then `count` value references
            // Each pair takes two references, so one check covers both the key half and the value
            // half.
            if (depth >= maxDepth || !elements(offset, info, 2 * quint64(m_refWidth), &start, &count))
                return std::nullopt;
            QVariantMap map;
            for (quint64 i = 0; i < count; ++i) {
                const quint64 keyOffset = offsetOf(uintAt(start + i * m_refWidth, m_refWidth));
                if (keyOffset == 0)
                    return std::nullopt;
                const std::optional<QString> key = string(keyOffset);
                // A key that isn't a string fails in string(), and a repeated key refuses the list
                // instead of replacing the earlier value.
                if (!key || map.contains(*key))
                    return std::nullopt;
                // Values start after all the keys: with count 3 and 1-byte references, the key for
                // i = 1 is at start + 1 and its value at start + 4.
                const quint64 valueRef = uintAt(start + (count + i) * m_refWidth, m_refWidth);
                std::optional<QVariant> value = object(valueRef, depth + 1);
                if (!value)
                    return std::nullopt;
                map.insert(*key, std::move(*value));
            }
            return QVariant(map);
        }

        default: // UIDs, sets and anything unknown: no Qt form; reject rather than guess
            return std::nullopt;
        }
    }

    // Borrowed from the caller's QByteArray, which must outlive the reader; the values returned
    // hold their own copies.
    const uchar* m_data;
    const quint64 m_size;
    unsigned m_offsetWidth = 0;
    unsigned m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_tableOffset = 0;
    // These two totals are never reset, so a reader is good for one read().
    quint64 m_objectsRead = 0;
    quint64 m_expandedBytes = 0;
};

} // namespace

std::optional<QVariant> PropertyListCodec::readBinary(const QByteArray& bytes)
{
    return BinaryReader(bytes).read();
}

} // namespace Zovo
