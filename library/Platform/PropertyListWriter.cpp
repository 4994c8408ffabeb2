#include "Platform/PropertyListCodec.h"

#include <QDateTime>

#include <plist/plist.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace Zovo {

using namespace PropertyListCodec;

namespace {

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
        const qint64 msecs = date.toMSecsSinceEpoch() - referenceMSecs;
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
        if (depth >= maxDepth)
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
        if (depth >= maxDepth)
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

std::optional<QByteArray> PropertyListCodec::write(const QVariant& value, PropertyList::Format format)
{
    const Node root = Writer(format).node(value, 0);
    if (!root)
        return std::nullopt;
    char* buffer = nullptr;
    uint32_t length = 0;
    if (format == PropertyList::Format::Binary) {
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

} // namespace Zovo
