#include "Platform/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <plist/plist.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

// Reading is our own, strict and bounded; writing goes through libplist. libplist 2.2's
// readers accept wrong input silently (in XML "12abc" reads as 12, "010" as 8, an unreadable
// date as 1970, bad Base64 as empty data; in binary, strings stop at a NUL, lone surrogates
// vanish, dates before 2001 with a fraction move by a second, dates after 2069 wrap, and
// nesting and shared references are unbounded), so its result cannot be trusted for input
// we did not write ourselves.

namespace Zovo {

namespace {

// Nested arrays and dictionaries, in both directions; libplist's writer and free recurse.
constexpr int kMaxDepth = 64;
// A binary list can refer to one object from many places; these bound what that expands to.
constexpr quint64 kMaxObjects = quint64(1) << 20;
constexpr quint64 kMaxExpandedBytes = quint64(1) << 27;
// Plist dates count seconds from 2001-01-01T00:00:00Z.
constexpr qint64 kReferenceMSecs = 978307200000;

// Seconds since the reference date → UTC date with millisecond precision, years 1 to 9999.
std::optional<QDateTime> dateFromSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
        return std::nullopt;
    const qint64 msecs = std::llround(seconds * 1000.0) + kReferenceMSecs;
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toUTC();
    if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

// ---------------------------------------------------------------------------------------
// Binary: "bplist00", objects, offset table, 32-byte trailer. Every offset, length and
// reference is checked against the object area before it is used.

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> read()
    {
        if (m_size < kHeader + 2 + kTrailer || std::memcmp(m_data, "bplist00", kHeader) != 0)
            return std::nullopt;
        const quint64 trailer = m_size - kTrailer;
        m_offsetWidth = m_data[trailer + 6];
        m_refWidth = m_data[trailer + 7];
        m_objectCount = uintAt(trailer + 8, 8);
        const quint64 top = uintAt(trailer + 16, 8);
        m_tableOffset = uintAt(trailer + 24, 8);
        if (!isWidth(m_offsetWidth) || !isWidth(m_refWidth))
            return std::nullopt;
        if (m_tableOffset <= kHeader || m_tableOffset >= trailer)
            return std::nullopt;
        if (m_objectCount == 0 || top >= m_objectCount
            || m_objectCount > (trailer - m_tableOffset) / m_offsetWidth)
            return std::nullopt;
        return object(top, 0);
    }

private:
    static constexpr quint64 kHeader = 8;
    static constexpr quint64 kTrailer = 32;

    static bool isWidth(unsigned width) { return width >= 1 && width <= 8; }

    // Big-endian unsigned of 1 to 8 bytes; the caller has checked the bounds.
    quint64 uintAt(quint64 offset, unsigned width) const
    {
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | m_data[offset + i];
        return value;
    }

    // Bytes from `offset` to the end of the object area.
    quint64 room(quint64 offset) const { return offset < m_tableOffset ? m_tableOffset - offset : 0; }

    // Element count of the object at `offset` (inline in the marker, or an integer after it)
    // and where its elements start; fails unless count × unit bytes fit in the object area.
    bool elements(quint64 offset, unsigned info, quint64 unit, quint64* start, quint64* count) const
    {
        quint64 n = info;
        quint64 header = 1;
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
        if (n > room(begin) / unit)
            return false;
        *start = begin;
        *count = n;
        return true;
    }

    bool spend(quint64 bytes)
    {
        m_expandedBytes += bytes;
        return m_expandedBytes <= kMaxExpandedBytes;
    }

    // The object's offset, or 0 when the index or its offset is out of range.
    quint64 offsetOf(quint64 index)
    {
        if (index >= m_objectCount || ++m_objectsRead > kMaxObjects)
            return 0;
        const quint64 offset = uintAt(m_tableOffset + index * m_offsetWidth, m_offsetWidth);
        return offset >= kHeader && offset < m_tableOffset ? offset : 0;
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
                value = qint64(uintAt(offset + 1, 1u << info));
            } else {
                const quint64 high = uintAt(offset + 1, 8);
                value = qint64(uintAt(offset + 9, 8));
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
            if (depth >= kMaxDepth || !elements(offset, info, m_refWidth, &start, &count))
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
            if (depth >= kMaxDepth || !elements(offset, info, 2 * quint64(m_refWidth), &start, &count))
                return std::nullopt;
            QVariantMap map;
            for (quint64 i = 0; i < count; ++i) {
                const quint64 keyOffset = offsetOf(uintAt(start + i * m_refWidth, m_refWidth));
                if (keyOffset == 0)
                    return std::nullopt;
                const std::optional<QString> key = string(keyOffset);
                if (!key || map.contains(*key))
                    return std::nullopt;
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

    const uchar* m_data;
    const quint64 m_size;
    unsigned m_offsetWidth = 0;
    unsigned m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_tableOffset = 0;
    quint64 m_objectsRead = 0;
    quint64 m_expandedBytes = 0;
};

// ---------------------------------------------------------------------------------------
// XML: a well-formed document (Qt's stream reader) holding one <plist> with one value.
// Every scalar must read exactly as its type; anything else fails.

// std::from_chars takes "-" but not "+"; skips one leading "+" unless a sign follows it.
const char* skipPlus(const char* begin, const char* end)
{
    if (end - begin >= 2 && *begin == '+' && begin[1] != '-' && begin[1] != '+')
        return begin + 1;
    return begin;
}

std::optional<qint64> parseInteger(const QString& text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    const char* const end = digits.constData() + digits.size();
    const char* const begin = skipPlus(digits.constData(), end);
    qint64 value = 0;
    const auto [last, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseReal(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString lower = trimmed.toLower();
    if (lower == u"nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity")
        return std::numeric_limits<double>::infinity();
    if (lower == u"-inf" || lower == u"-infinity")
        return -std::numeric_limits<double>::infinity();
    const QByteArray digits = trimmed.toLatin1();
    const char* const end = digits.constData() + digits.size();
    const char* const begin = skipPlus(digits.constData(), end);
    double value = 0;
    const auto [last, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "YYYY-MM-DDTHH:MM:SSZ"
std::optional<QDateTime> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    static constexpr char pattern[] = "0000-00-00T00:00:00Z";
    if (t.size() != qsizetype(sizeof(pattern) - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool digitExpected = pattern[i] == '0';
        if (digitExpected ? !t[i].isDigit() || t[i].unicode() > '9' : t[i] != QLatin1Char(pattern[i]))
            return std::nullopt;
    }
    const auto field = [&](qsizetype at, qsizetype length) { return t.mid(at, length).toInt(); };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    if (!date.isValid() || !time.isValid() || date.year() < 1)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc()).toUTC();
}

std::optional<QByteArray> parseData(const QString& text)
{
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.unicode() >= 0x80)
            return std::nullopt;
        base64.append(char(c.unicode()));
    }
    if (base64.size() % 4 == 1) // a lone trailing character holds no whole byte; Qt drops it
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

class XmlReader {
public:
    explicit XmlReader(const QByteArray& bytes) : m_xml(bytes) { m_xml.setNamespaceProcessing(false); }

    std::optional<QVariant> read()
    {
        if (!nextElement() || !m_xml.isStartElement() || m_xml.name() != u"plist")
            return std::nullopt;
        if (!nextElement() || !m_xml.isStartElement())
            return std::nullopt;
        std::optional<QVariant> root = value(0);
        if (!root || !nextElement() || !m_xml.isEndElement()) // </plist>, and nothing else in it
            return std::nullopt;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EndDocument:
                break;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return std::nullopt;
                break;
            default:
                return std::nullopt;
            }
        }
        if (m_xml.hasError())
            return std::nullopt;
        return root;
    }

private:
    // Moves to the next start or end tag, past comments, processing instructions and
    // white space; false on anything else (text, entity declarations, errors, the end).
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::DTD:
                if (!m_xml.entityDeclarations().isEmpty())
                    return false;
                break;
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            default:
                return false;
            }
        }
        return false;
    }

    // Text of the current element, which must have no child elements.
    std::optional<QString> text()
    {
        QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        return content;
    }

    // The value whose start tag is current; `depth` counts the enclosing containers.
    std::optional<QVariant> value(int depth)
    {
        const QString name = m_xml.name().toString();
        if (name == u"dict")
            return dictionary(depth);
        if (name == u"array")
            return array(depth);
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        if (name == u"string")
            return QVariant(*content);
        if (name == u"integer") {
            const std::optional<qint64> number = parseInteger(*content);
            return number ? std::optional<QVariant>(QVariant::fromValue<qint64>(*number)) : std::nullopt;
        }
        if (name == u"real") {
            const std::optional<double> number = parseReal(*content);
            return number ? std::optional<QVariant>(QVariant(*number)) : std::nullopt;
        }
        if (name == u"true" || name == u"false") {
            if (!content->trimmed().isEmpty())
                return std::nullopt;
            return QVariant(name == u"true");
        }
        if (name == u"date") {
            const std::optional<QDateTime> date = parseDate(*content);
            return date ? std::optional<QVariant>(QVariant(*date)) : std::nullopt;
        }
        if (name == u"data") {
            const std::optional<QByteArray> data = parseData(*content);
            return data ? std::optional<QVariant>(QVariant(*data)) : std::nullopt;
        }
        return std::nullopt; // "key" out of place, or an unknown element
    }

    std::optional<QVariant> array(int depth)
    {
        if (depth >= kMaxDepth)
            return std::nullopt;
        QVariantList list;
        for (;;) {
            if (!nextElement())
                return std::nullopt;
            if (m_xml.isEndElement())
                return QVariant(list);
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
    }

    std::optional<QVariant> dictionary(int depth)
    {
        if (depth >= kMaxDepth)
            return std::nullopt;
        QVariantMap map;
        for (;;) {
            if (!nextElement())
                return std::nullopt;
            if (m_xml.isEndElement())
                return QVariant(map);
            if (m_xml.name() != u"key")
                return std::nullopt;
            const std::optional<QString> key = text();
            if (!key || map.contains(*key))
                return std::nullopt;
            if (!nextElement() || !m_xml.isStartElement())
                return std::nullopt;
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(*key, std::move(*item));
        }
    }

    QXmlStreamReader m_xml;
};

// ---------------------------------------------------------------------------------------
// Writing: Qt values → libplist nodes → libplist's writer.

struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

struct XmlFree {
    void operator()(char* buffer) const { plist_to_xml_free(buffer); }
};
struct BinaryFree {
    void operator()(char* buffer) const { plist_to_bin_free(buffer); }
};

class Writer {
public:
    explicit Writer(PropertyList::Format format) : m_xml(format == PropertyList::Format::Xml) {}

    Node node(const QVariant& value, int depth) const
    {
        switch (value.typeId()) {
        case QMetaType::QString: {
            const std::optional<QByteArray> text = utf8(value.toString());
            return text ? Node(plist_new_string(text->constData())) : Node();
        }
        case QMetaType::Bool:
            return Node(plist_new_bool(value.toBool() ? 1 : 0));
        case QMetaType::SChar:
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
            // Negative values go in as two's complement; libplist writes them signed.
            return Node(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            if (number > qulonglong(std::numeric_limits<qint64>::max()))
                return Node(); // reads back as qint64 only
            return Node(plist_new_uint(number));
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return Node(plist_new_real(value.toDouble()));
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            return Node(plist_new_data(data.constData(), uint64_t(data.size())));
        }
        case QMetaType::QDateTime:
            return date(value.toDateTime());
        case QMetaType::QVariantList:
            return array(value.toList(), depth);
        case QMetaType::QStringList: {
            QVariantList list;
            for (const QString& text : value.toStringList())
                list.append(text);
            return array(list, depth);
        }
        case QMetaType::QVariantMap:
            return dictionary(value.toMap(), depth);
        default:
            return Node();
        }
    }

private:
    // UTF-8 of a text the format can carry as it is: no NUL (libplist keeps C strings),
    // no lone surrogate, and in XML none of the characters XML 1.0 cannot hold.
    std::optional<QByteArray> utf8(const QString& text) const
    {
        if (!text.isValidUtf16())
            return std::nullopt;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == 0)
                return std::nullopt;
            if (m_xml && ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF))
                return std::nullopt;
        }
        return text.toUtf8();
    }

    Node date(const QDateTime& date) const
    {
        if (!date.isValid())
            return Node();
        const qint64 msecs = date.toMSecsSinceEpoch() - kReferenceMSecs;
        const qint64 seconds = msecs / 1000;
        const qint64 millis = msecs % 1000; // same sign as seconds
        // libplist 2.2 keeps dates as 32-bit seconds (1933 to 2069), and XML dates carry
        // whole seconds; refuse rather than store another date.
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return Node();
        if (m_xml && millis != 0)
            return Node();
        return Node(plist_new_date(int32_t(seconds), int32_t(millis * 1000)));
    }

    Node array(const QVariantList& list, int depth) const
    {
        if (depth >= kMaxDepth)
            return Node();
        Node array(plist_new_array());
        for (const QVariant& item : list) {
            Node child = node(item, depth + 1);
            if (!child)
                return Node();
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }

    Node dictionary(const QVariantMap& map, int depth) const
    {
        if (depth >= kMaxDepth)
            return Node();
        Node dictionary(plist_new_dict());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const std::optional<QByteArray> key = utf8(it.key());
            Node child = node(it.value(), depth + 1);
            if (!key || !child)
                return Node();
            plist_dict_set_item(dictionary.get(), key->constData(), child.release());
        }
        return dictionary;
    }

    const bool m_xml;
};

} // namespace

std::optional<QVariant> PropertyList::fromData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.startsWith("bplist"))
        return BinaryReader(bytes).read();
    return XmlReader(bytes).read();
}

std::optional<QByteArray> PropertyList::toData(const QVariant& value, Format format)
{
    const Node root = Writer(format).node(value, 0);
    if (!root)
        return std::nullopt;
    char* buffer = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary) {
        plist_to_bin(root.get(), &buffer, &length);
        const std::unique_ptr<char, BinaryFree> output(buffer);
        if (!output || length == 0)
            return std::nullopt;
        return QByteArray(output.get(), qsizetype(length));
    }
    plist_to_xml(root.get(), &buffer, &length);
    const std::unique_ptr<char, XmlFree> output(buffer);
    if (!output || length == 0)
        return std::nullopt;
    QByteArray bytes(output.get(), qsizetype(length));
    // libplist writes a carriage return as it is, and XML readers turn it into a line feed;
    // libplist's own layout uses only tabs and line feeds, so every CR here is text.
    bytes.replace('\r', "&#13;");
    return bytes;
}

std::optional<QVariantMap> PropertyList::dictionaryFromData(const QByteArray& bytes)
{
    const std::optional<QVariant> root = fromData(bytes);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

std::optional<QHash<QString, QString>> PropertyList::stringTable(const QByteArray& bytes)
{
    const std::optional<QVariantMap> members = dictionaryFromData(bytes);
    if (!members)
        return std::nullopt;
    QHash<QString, QString> table;
    table.reserve(members->size());
    for (auto it = members->constBegin(); it != members->constEnd(); ++it) {
        if (it->typeId() == QMetaType::QString)
            table.insert(it.key(), it->toString());
    }
    return table;
}

} // namespace Zovo
