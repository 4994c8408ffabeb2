/*
 * Turns the bytes of an XML property list into a QVariant in one forward pass over a
 * QXmlStreamReader. readXml makes an XmlReader for the call; read() checks the plist wrapper,
 * value() picks a parser by element name, and containers come back into value() through members()
 * with the depth one higher. These methods share the position of m_xml: each value must leave it
 * on its own end tag, or the next nextElement() would misread the structure. A failure at any
 * level passes up as none, so a partial tree is not returned.
 */
#include "Platform/PropertyListCodec.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <limits>

namespace Zovo {

using namespace PropertyListCodec;

namespace {

// XML: a well-formed document (Qt's stream reader) holding one <plist> with one value.
// Every scalar must read exactly as its type; anything else fails.

// std::from_chars takes "-" but not "+"; skips one leading "+" unless a sign follows it.
const char* skipPlus(const char* begin, const char* end)
{
    // The length check keeps begin[1] inside the buffer and leaves a lone "+" for from_chars to
    // reject. "+5" becomes "5", while "+-5" stays whole and fails instead of reading as -5.
    if (end - begin >= 2 && *begin == '+' && begin[1] != '-' && begin[1] != '+')
        return begin + 1;
    return begin;
}

[[nodiscard]] std::optional<qint64> parseInteger(const QString& text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    const char* const end = digits.constData() + digits.size();
    const char* const begin = skipPlus(digits.constData(), end);
    qint64 value = 0;
    const auto [last, error] = std::from_chars(begin, end, value, 10);
    // from_chars stops at the first character it can't use, so comparing last with end refuses
    // "12abc" and also "0x1F", where it stops after the 0. Empty text and numbers outside qint64,
    // such as 9223372036854775808, come back through error.
    if (error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

[[nodiscard]] std::optional<double> parseReal(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString lower = trimmed.toLower();
    // Non-finite values are accepted only in the spellings listed here, in any letter case; they
    // must be matched before the number parser, whose result has to be finite.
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
    // from_chars takes some non-finite spellings itself, such as "-nan"; isfinite refuses those.
    // "1e999" fails as out of range, and "1.5x" because last stops at the x.
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "YYYY-MM-DDTHH:MM:SSZ"
[[nodiscard]] std::optional<QDateTime> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    static constexpr char pattern[] = "0000-00-00T00:00:00Z";
    // sizeof counts the terminating NUL, so the text must be exactly 20 characters. That keeps the
    // indexing of pattern and the fixed field positions below in range.
    if (t.size() != qsizetype(sizeof(pattern) - 1))
        return std::nullopt;
    // A '0' in the pattern stands for a digit, and other characters must match as they are.
    // isDigit() is also true for digits of other scripts, which the comparison with '9' rules out.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool digitExpected = pattern[i] == '0';
        if (digitExpected ? !t[i].isDigit() || t[i].unicode() > '9' : t[i] != QLatin1Char(pattern[i]))
            return std::nullopt;
    }
    const auto field = [&](qsizetype at, qsizetype length) { return t.mid(at, length).toInt(); };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    // The pattern checks only the shape: "2023-02-30T10:00:00Z" gets this far with the fields
    // 2023, 2 and 30, and QDate finds it invalid. QTime does the same for hour 24 or second 60.
    if (!date.isValid() || !time.isValid() || date.year() < 1)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc()).toUTC();
}

[[nodiscard]] std::optional<QByteArray> parseData(const QString& text)
{
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar c : text) {
        // Line breaks and indentation inside the element are dropped here, because the strict
        // decoding below would stop at them.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // The narrowing to char below would otherwise turn a foreign character into a valid one:
        // U+0141 would become 0x41, an "A".
        if (c.unicode() >= 0x80)
            return std::nullopt;
        base64.append(char(c.unicode()));
    }
    if (base64.size() % 4 == 1) // a lone trailing character holds no whole byte; Qt drops it
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(base64,
                                                  QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

class XmlReader {
public:
    // Elements are matched by name alone, so namespace processing is switched off before the first
    // token is read.
    explicit XmlReader(const QByteArray& bytes) : m_xml(bytes) { m_xml.setNamespaceProcessing(false); }

    std::optional<QVariant> read()
    {
        if (!nextElement() || !m_xml.isStartElement() || m_xml.name() != u"plist")
            return std::nullopt;
        // An empty <plist/> yields its end tag here and fails, since a value is required.
        if (!nextElement() || !m_xml.isStartElement())
            return std::nullopt;
        std::optional<QVariant> root = value(0);
        if (!root || !nextElement() || !m_xml.isEndElement()) // </plist>, and nothing else in it
            return std::nullopt;
        // The stream reader finds errors only as it reaches them, so the rest of the document has
        // to be read before the root can be returned.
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
        // atEnd() is also true after an error, so leaving the loop doesn't by itself mean that the
        // document ended well.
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
                // A DOCTYPE that declares no entities passes. One that does is refused before any
                // value is read, so no entity defined by the document is expanded into its values.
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
        // Reads through the end tag, which is where value() must leave the reader. Comments inside
        // the text are skipped, and a child element raises the error tested next.
        QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        return content;
    }

    // The value whose start tag is current; `depth` counts the enclosing containers.
    std::optional<QVariant> value(int depth)
    {
        // A copy is needed: name() is a view into the reader's current token, and text() moves
        // past that token before the later comparisons.
        const QString name = m_xml.name().toString();
        if (name == u"dict")
            return dictionary(depth);
        if (name == u"array")
            return array(depth);
        const std::optional<QString> content = text();
        if (!content)
            return std::nullopt;
        // String content is kept with its white space, whereas the number and date parsers trim
        // theirs.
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
            // <true/> and <true> </true> both pass, but an element with other text in it is
            // refused.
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

    // Reads the members of the array or dictionary whose start tag is current, each by `add`,
    // up to its end tag.
    template <class Container, class Add>
    std::optional<QVariant> members(int depth, Add add)
    {
        // The root has depth 0, so 64 nested containers are accepted and the 65th fails. Testing
        // before any member is read also bounds the recursion through value().
        if (depth >= maxDepth)
            return std::nullopt;
        Container container;
        for (;;) {
            if (!nextElement())
                return std::nullopt;
            // `add` must leave the reader on the end tag of the member it read. An end tag met
            // here is then the container's own, and <array/> gives an empty list.
            if (m_xml.isEndElement())
                return QVariant(container);
            if (!add(container))
                return std::nullopt;
        }
    }

    std::optional<QVariant> array(int depth)
    {
        return members<QVariantList>(depth, [&](QVariantList& list) {
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return false;
            list.append(std::move(*item));
            return true;
        });
    }

    std::optional<QVariant> dictionary(int depth)
    {
        return members<QVariantMap>(depth, [&](QVariantMap& map) {
            if (m_xml.name() != u"key")
                return false;
            const std::optional<QString> key = text();
            // A repeated key fails the whole document instead of replacing the earlier value.
            if (!key || map.contains(*key))
                return false;
            // A key without a value meets </dict> here and fails. A second key in its place is a
            // start tag, so it gets through to value(), which refuses it.
            if (!nextElement() || !m_xml.isStartElement())
                return false;
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return false;
            map.insert(*key, std::move(*item));
            return true;
        });
    }

    // Moves forward only, so one XmlReader serves a single read().
    QXmlStreamReader m_xml;
};

} // namespace

std::optional<QVariant> PropertyListCodec::readXml(const QByteArray& bytes)
{
    return XmlReader(bytes).read();
}

} // namespace Zovo
