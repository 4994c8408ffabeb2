/*
 * Checks PropertyList::toData and fromData against each other and against hand-made input.
 * roundTrips() writes a value, checks how the bytes begin, reads them back and hands the result to
 * same(), which compares types as well as contents. For binary input that a writer wouldn't
 * produce, small builders make single objects and bplist() joins them with an offset table and a
 * trailer, whose fields a Layout can falsify. Input that is malformed, nested too deep or too
 * large once expanded has to give no value, and a value without a property list form has to give
 * no bytes.
 */
#include "Platform/PropertyList.h"

#include "TestFiles.h"

#include <QDateTime>
#include <QPoint>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

using Zovo::PropertyList;
using Format = PropertyList::Format;

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The zone is given outright, so the expected dates don't shift with the local zone of the
// machine.
QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

// A plain literal would make a QVariant of int, but integers are read back as qint64 and same()
// compares type ids.
QVariant int64(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

// The innermost empty list counts as a level: nestedLists(1) is just that list, and
// nestedLists(64) wraps it 63 times.
QVariant nestedLists(int levels)
{
    QVariant value = QVariantList();
    for (int i = 1; i < levels; ++i)
        value = QVariantList{value};
    return value;
}

// Same type as read back (qint64, double, UTC dates, QVariantList, QVariantMap) and same value.
testing::AssertionResult same(const QVariant& actual, const QVariant& expected, const QString& at = "root")
{
    // Types are compared first because QVariant's own comparison converts between number types: an
    // int 1 would equal a qint64 1 and hide a wrong type.
    if (actual.typeId() != expected.typeId())
        return testing::AssertionFailure() << qPrintable(at) << ": type " << actual.typeName() << ", expected "
                                           << expected.typeName();
    switch (expected.typeId()) {
    case QMetaType::Double: {
        const double a = actual.toDouble();
        const double e = expected.toDouble();
        // A NaN is not equal to itself, so a pair of them is accepted separately; infinities
        // compare equal as they are.
        if ((std::isnan(a) && std::isnan(e)) || a == e)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << qPrintable(at) << ": " << a << ", expected " << e;
    }
    case QMetaType::QDateTime:
        // QDateTime compares instants, so 10:00 at one hour east equals 09:00 UTC. The time spec
        // is checked too, since dates have to come back in UTC.
        if (actual.toDateTime() == expected.toDateTime() && actual.toDateTime().timeSpec() == Qt::UTC)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << qPrintable(at) << ": " << qPrintable(actual.toDateTime().toString(Qt::ISODateWithMs))
                                           << ", expected " << qPrintable(expected.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QVariantList: {
        const QVariantList a = actual.toList();
        const QVariantList e = expected.toList();
        if (a.size() != e.size())
            return testing::AssertionFailure() << qPrintable(at) << ": " << a.size() << " items, expected " << e.size();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The position grows with the descent, as in "root.list[3]", and the first mismatch
            // found is the one reported.
            if (auto result = same(a[i], e[i], at + "[" + QString::number(i) + "]"); !result)
                return result;
        }
        return testing::AssertionSuccess();
    }
    case QMetaType::QVariantMap: {
        const QVariantMap a = actual.toMap();
        const QVariantMap e = expected.toMap();
        // QMap keeps its keys sorted, so the order of entries in the input doesn't matter. Equal
        // key lists also make sure that value() below finds an entry and doesn't return a default.
        if (a.keys() != e.keys())
            return testing::AssertionFailure() << qPrintable(at) << ": keys " << qPrintable(a.keys().join(','))
                                               << ", expected " << qPrintable(e.keys().join(','));
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (auto result = same(a.value(it.key()), it.value(), at + "." + it.key()); !result)
                return result;
        }
        return testing::AssertionSuccess();
    }
    // Texts, numbers, booleans and byte arrays end here; their types are already known to match.
    default:
        if (actual == expected)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << qPrintable(at) << ": " << qPrintable(actual.toString()) << ", expected "
                                           << qPrintable(expected.toString());
    }
}

testing::AssertionResult roundTrips(const QVariant& value, const QVariant& readBack, Format format)
{
    const std::optional<QByteArray> bytes = PropertyList::toData(value, format);
    if (!bytes)
        return testing::AssertionFailure() << "toData gave none";
    // fromData tells the formats apart by itself, so without this check a value written in the
    // wrong format would still pass.
    if (!bytes->startsWith(format == Format::Binary ? "bplist00" : "<?xml"))
        return testing::AssertionFailure() << "not in the asked format";
    const std::optional<QVariant> parsed = PropertyList::fromData(*bytes);
    if (!parsed)
        return testing::AssertionFailure() << "fromData gave none for: " << bytes->left(400).toStdString();
    return same(*parsed, readBack);
}

// The date has whole seconds because the XML form refuses fractions, and this sample has to be
// writable in both formats.
QVariant richSample()
{
    return QVariantMap{
        {"string", QString::fromUtf8("h\u00e9llo \U0001F600 <&>")},
        {"integers", QVariantList{int64(0), int64(-1), int64(300), int64(kInt64Max), int64(kInt64Min)}},
        {"real", 0.1},
        {"flags", QVariantList{true, false}},
        {"data", TestFiles::randomBytes(40)},
        {"date", utc(2024, 2, 29, 12, 34, 56)},
        {"nested", QVariantMap{{"empty list", QVariantList()}, {"empty map", QVariantMap()}}},
    };
}

// ---- hand-made binary property lists ------------------------------------------------

QByteArray be(quint64 value, int width)
{
    // Writes the most significant byte first, the byte order of binary property lists: be(300, 2)
    // gives 01 2C.
    QByteArray out;
    // Positions beyond the eighth byte are filled with zeros without shifting, since shifting a
    // 64-bit value by 64 or more is undefined. The case with an offset width of 9 relies on this.
    for (int i = width - 1; i >= 0; --i)
        out += char(i < 8 ? (value >> (8 * i)) & 0xff : 0);
    return out;
}

// Marker with an element count, inline below 15 or as a following 8-byte integer.
QByteArray head(int type, quint64 count)
{
    // The marker holds the type in its high half and the count in its low half: head(0x5, 3) is
    // 53. A low half of F says that an integer with the count follows, so 15 itself already takes
    // the long form; 13 marks an 8-byte integer.
    if (count < 15)
        return QByteArray(1, char(type << 4 | int(count)));
    return QByteArray(1, char(type << 4 | 0xF)) + char(0x13) + be(count, 8);
}

QByteArray ascii(const QByteArray& text)
{
    return head(0x5, quint64(text.size())) + text;
}

QByteArray utf16(const QList<char16_t>& units)
{
    // The count is in UTF-16 units and not bytes or characters, so a surrogate pair counts as 2.
    // Taking raw units lets the tests write broken pairs.
    QByteArray out = head(0x6, quint64(units.size()));
    for (char16_t unit : units)
        out += be(unit, 2);
    return out;
}

QByteArray integer(quint64 value)
{
    return char(0x13) + be(value, 8);
}

QByteArray refs(const QList<quint64>& indexes, int width = 1)
{
    // Serves for object references and for the offset table alike, as both are rows of integers of
    // one width.
    QByteArray out;
    for (quint64 index : indexes)
        out += be(index, width);
    return out;
}

QByteArray array(const QList<quint64>& items, int refWidth = 1)
{
    // The array doesn't record its reference width; refWidth has to match the one in the Layout,
    // or the reader splits the references in the wrong places.
    return head(0xA, quint64(items.size())) + refs(items, refWidth);
}

QByteArray dict(const QList<quint64>& keys, const QList<quint64>& values)
{
    // The keys' references all come before the values', and the two rows are paired by position.
    // They are one byte wide, so the Layout has to keep its reference width of 1.
    return head(0xD, quint64(keys.size())) + refs(keys) + refs(values);
}

// What bplist() writes after the objects. An optional left empty means the true value, worked out
// from the objects; one that is set goes into the output as it is, even if false. Designated
// initialisers have to follow the order of declaration, so moving a field breaks the calls that
// name several.
struct Layout {
    int offsetWidth = 1;
    int refWidth = 1;
    quint64 top = 0;
    std::optional<quint64> count = std::nullopt;
    std::optional<quint64> table = std::nullopt;
    std::optional<QList<quint64>> offsets = std::nullopt;
};

// Objects are numbered by their place in the list and refer to each other by that number. The
// first starts at byte 8, right after the magic; with ascii("x") alone, two bytes long, the offset
// table starts at byte 10.
QByteArray bplist(const QList<QByteArray>& objects, const Layout& layout = {})
{
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so that it is the object's first byte.
        offsets << quint64(out.size());
        out += object;
    }
    const quint64 table = quint64(out.size());
    out += refs(layout.offsets.value_or(offsets), layout.offsetWidth);
    // The trailer is the last 32 bytes: six zeros, the two widths, then 8 bytes each for the
    // object count, the top object and the start of the offset table. A reader finds it from the
    // end, so nothing may follow it.
    out += QByteArray(6, '\0');
    out += char(layout.offsetWidth);
    out += char(layout.refWidth);
    out += be(layout.count.value_or(quint64(objects.size())), 8);
    out += be(layout.top, 8);
    out += be(layout.table.value_or(table), 8);
    return out;
}

QByteArray realBits(double value)
{
    // Gives the eight bytes without a marker; the caller puts 33 in front to make a date.
    return be(std::bit_cast<quint64>(value), 8);
}

QByteArray xml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

} // namespace

TEST(PropertyList, EveryTypeRoundTripsInBothFormats)
{
    // Holds NUL and bytes that aren't valid UTF-8, so data treated as text on the way would come
    // back changed.
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += char(i);

    // The integers lie around the storage widths: 255 is the last to fit one byte, 256 needs two
    // and 65536 four. A readBack is given where the type changes on the way: narrower integers
    // become qint64, a float becomes a double, a string list a plain list, and 10:00 at an offset
    // of 3600 seconds comes back as 09:00 UTC.
    const struct {
        const char* name;
        QVariant value;
        QVariant readBack; // invalid: the value itself
    } cases[] = {
        {"empty string", QString(""), {}},
        {"ascii", QString("hello"), {}},
        {"unicode", QString::fromUtf8("h\u00e9llo \U0001F600 \u65e5\u672c\u8a9e \u0645\u0631\u062d\u0628\u0627"), {}},
        {"markup characters", QString("<&>\"' ]]> &amp;"), {}},
        {"white space", QString(" \t lead and trail\n "), {}},
        {"carriage returns", QString("cr\r\nlf\rend\r"), {}},
        {"other controls XML can hold", QString::fromUtf8("\u007f\u0085\u2028\uFFFD"), {}},
        {"long string", QString(10000, QChar(0x00e9)), {}},
        {"zero", int64(0), {}},
        {"one byte", int64(255), {}},
        {"two bytes", int64(256), {}},
        {"four bytes", int64(65536), {}},
        {"above 32 bits", int64(qint64(1) << 32), {}},
        {"minus one", int64(-1), {}},
        {"int64 max", int64(kInt64Max), {}},
        {"int64 min", int64(kInt64Min), {}},
        {"int", QVariant(int(-7)), int64(-7)},
        {"unsigned", QVariant(4000000000u), int64(4000000000)},
        {"quint64 within range", QVariant::fromValue<quint64>(quint64(kInt64Max)), int64(kInt64Max)},
        {"short", QVariant::fromValue<short>(-300), int64(-300)},
        {"real", 0.1, {}},
        {"tiny real", -2.5e-300, {}},
        {"huge real", std::numeric_limits<double>::max(), {}},
        {"denormal", std::numeric_limits<double>::denorm_min(), {}},
        {"infinity", kInf, {}},
        {"minus infinity", -kInf, {}},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), {}},
        {"float", QVariant(1.5f), 1.5},
        {"true", true, {}},
        {"false", false, {}},
        {"empty data", QByteArray(), {}},
        {"every byte", everyByte, {}},
        {"large data", TestFiles::randomBytes(100000), {}},
        {"reference date", utc(2001, 1, 1), {}},
        {"leap day", utc(2024, 2, 29, 12, 34, 56), {}},
        {"before the reference date", utc(1999, 12, 31, 23, 59, 59), {}},
        {"oldest storable", utc(1934, 1, 1), {}},
        {"newest storable", utc(2068, 12, 31, 23, 59, 59), {}},
        {"offset date", QDateTime(QDate(2020, 5, 5), QTime(10, 0), QTimeZone(3600)), utc(2020, 5, 5, 9)},
        {"empty array", QVariantList(), {}},
        {"empty dictionary", QVariantMap(), {}},
        {"string list", QStringList{"a", "b"}, QVariantList{"a", "b"}},
        {"nested containers",
         QVariantMap{{"list", QVariantList{int64(1), "x", QVariantMap(), QVariantList{QVariantList{}}}},
                     {"map", QVariantMap{{"inner", QVariantMap{{"deep", true}}}}},
                     {QString::fromUtf8("\u00e9\U0001F600 key"), QByteArray("v")},
                     {"", "empty key"}},
         {}},
    };
    for (const auto& c : cases) {
        const QVariant readBack = c.readBack.isValid() ? c.readBack : c.value;
        EXPECT_TRUE(roundTrips(c.value, readBack, Format::Binary)) << c.name << " (binary)";
        EXPECT_TRUE(roundTrips(c.value, readBack, Format::Xml)) << c.name << " (XML)";
    }
}

// The binary form stores a date as a double of seconds from the start of 2001, so the last of
// these dates is -0.001. Rounding to milliseconds has to work below zero as well.
TEST(PropertyList, BinaryKeepsMillisecondsXmlRefusesThem)
{
    // Before the reference date a fraction of a second is where libplist 2.2 reads dates wrong.
    for (const QDateTime& date : {utc(2020, 1, 1, 0, 0, 0, 123), utc(1999, 12, 31, 23, 59, 58, 500), utc(2000, 12, 31, 23, 59, 59, 999)}) {
        EXPECT_TRUE(roundTrips(date, date, Format::Binary)) << qPrintable(date.toString(Qt::ISODateWithMs));
        EXPECT_FALSE(PropertyList::toData(date, Format::Xml)) << "XML dates hold whole seconds";
    }
}

TEST(PropertyList, ReadsHandWrittenXmlWithTheMappedTypes)
{
    // Text may come in pieces: entities, character references and the CDATA section join into "a &
    // b <c> AB<raw>", and the comment between them adds nothing. White space around an integer or
    // inside data is skipped, so AAEC and /w== on two lines give the bytes 00 01 02 FF. The
    // element decides the type: 3 in a real stays a double.
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- a comment -->
<dict>
	<key>string</key><string>a &amp; b &lt;c&gt; &#x41;&#66;<![CDATA[<raw>]]><!-- gone --></string>
	<key>integer</key><integer> -42 </integer>
	<key>plus</key><integer>+7</integer>
	<key>leading zero</key><integer>010</integer>
	<key>real</key><real>2.5e3</real>
	<key>whole real</key><real>3</real>
	<key>nan</key><real>nan</real>
	<key>infinity</key><real>+infinity</real>
	<key>true</key><true/>
	<key>false</key><false></false>
	<key>date</key><date>2024-02-29T12:34:56Z</date>
	<key>data</key><data>
		AAEC
		/w==
	</data>
	<key>array</key><array><string/><array/><dict/></array>
</dict>
</plist>
)";
    const std::optional<QVariant> parsed = PropertyList::fromData(text);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(same(*parsed, QVariantMap{
                                  {"string", "a & b <c> AB<raw>"},
                                  {"integer", int64(-42)},
                                  {"plus", int64(7)},
                                  {"leading zero", int64(10)}, // base 10, whatever strtoull would say
                                  {"real", 2500.0},
                                  {"whole real", 3.0},
                                  {"nan", std::numeric_limits<double>::quiet_NaN()},
                                  {"infinity", kInf},
                                  {"true", true},
                                  {"false", false},
                                  {"date", utc(2024, 2, 29, 12, 34, 56)},
                                  {"data", QByteArray("\x00\x01\x02\xff", 4)},
                                  {"array", QVariantList{QString(""), QVariantList(), QVariantMap()}},
                              }));
}

TEST(PropertyList, RejectsMalformedXml)
{
    // The integer limits are missed by one on either side; the limits themselves pass in the round
    // trips. 1e400 is beyond the range of a double and may not turn into infinity, though infinity
    // written out is accepted. A repeated key is refused rather than letting one value win. The
    // document type alone is allowed, as the test above shows, but not an entity declared inside
    // it.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "not a property list at all"},
        {"binary-looking garbage", QByteArray("\x00\xff\xfe\x01", 4)},
        {"no plist element", "<?xml version=\"1.0\"?><string>x</string>"},
        {"empty plist", xml("")},
        {"two values", xml("<string>x</string><string>y</string>")},
        {"text beside the value", xml("<string>x</string>stray")},
        {"unclosed", "<?xml version=\"1.0\"?><plist><array><string>x</string>"},
        {"mismatched tags", xml("<array></dict>")},
        {"unknown element", xml("<foo/>")},
        {"key as a value", xml("<key>x</key>")},
        {"element inside a string", xml("<string>a<b/>c</string>")},
        {"text in an array", xml("<array>x</array>")},
        {"integer with junk", xml("<integer>12abc</integer>")},
        {"hex integer", xml("<integer>0x10</integer>")},
        {"empty integer", xml("<integer></integer>")},
        {"double sign", xml("<integer>+-5</integer>")},
        {"real integer", xml("<integer>1.5</integer>")},
        {"integer beyond qint64", xml("<integer>9223372036854775808</integer>")},
        {"integer below qint64", xml("<integer>-9223372036854775809</integer>")},
        {"huge integer", xml("<integer>99999999999999999999999</integer>")},
        {"real with junk", xml("<real>abc</real>")},
        {"empty real", xml("<real/>")},
        {"real overflow", xml("<real>1e400</real>")},
        {"hex real", xml("<real>0x1p3</real>")},
        {"garbage date", xml("<date>garbage</date>")},
        {"date month 13", xml("<date>2020-13-01T00:00:00Z</date>")},
        {"date without zone", xml("<date>2020-01-01T00:00:00</date>")},
        {"date with fraction", xml("<date>2020-01-01T00:00:00.5Z</date>")},
        {"date February 30", xml("<date>2021-02-30T00:00:00Z</date>")},
        {"year zero", xml("<date>0000-01-01T00:00:00Z</date>")},
        {"bad base64", xml("<data>!!!!</data>")},
        {"base64 of an impossible length", xml("<data>A</data>")},
        {"base64 with text after the padding", xml("<data>AA==AA</data>")},
        {"text in true", xml("<true>yes</true>")},
        {"key without value", xml("<dict><key>a</key></dict>")},
        {"value without key", xml("<dict><string>a</string><string>b</string></dict>")},
        {"two keys in a row", xml("<dict><key>a</key><key>b</key><string>c</string></dict>")},
        {"duplicate key", xml("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")},
        {"element in a key", xml("<dict><key><string>a</string></key><true/></dict>")},
        {"entity declaration", "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>"},
        {"undeclared entity", xml("<string>&e;</string>")},
        {"nul character reference", xml("<string>&#0;</string>")},
        {"second root element", xml("<string>x</string>") + "<plist><string>y</string></plist>"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PropertyList::fromData(c.bytes)) << c.name;
}

TEST(PropertyList, ReadsHandMadeBinary)
{
    // A 16-byte integer is two halves, high first, and the high one has to repeat the sign: zeros
    // for 5, all ones for -5. The date of -0.25 is a quarter of a second before 2001. The extended
    // length spells out 3 although it would fit the marker, and a reader has to accept that. The
    // last case holds an object of a refused type that nothing refers to, so it does no harm.
    const struct {
        const char* name;
        QByteArray bytes;
        QVariant expected;
    } cases[] = {
        {"one-byte integer", bplist({QByteArray("\x10\xff", 2)}), int64(255)},
        {"16-byte positive integer", bplist({char(0x14) + be(0, 8) + be(5, 8)}), int64(5)},
        {"16-byte negative integer", bplist({char(0x14) + be(~quint64(0), 8) + be(quint64(-5), 8)}), int64(-5)},
        {"4-byte real", bplist({char(0x22) + be(std::bit_cast<quint32>(1.5f), 4)}), 1.5},
        {"date with a fraction", bplist({char(0x33) + realBits(-0.25)}), utc(2000, 12, 31, 23, 59, 59, 750)},
        {"extended length", bplist({QByteArray(1, char(0x5F)) + char(0x10) + char(3) + "abc"}), "abc"},
        {"surrogate pair", bplist({utf16({0xD83D, 0xDE00})}), QString::fromUtf8("\U0001F600")},
        {"3-byte offsets, as libplist writes them", bplist({ascii("x")}, {.offsetWidth = 3}), "x"},
        {"wide offsets and references",
         bplist({array({1, 1}, 4), ascii("x")}, {.offsetWidth = 8, .refWidth = 4}), QVariantList{"x", "x"}},
        {"shared key and value", bplist({dict({1}, {1}), ascii("k")}), QVariantMap{{"k", "k"}}},
        {"unreachable junk object", bplist({ascii("ok"), QByteArray("\xC1\x00", 2)}), "ok"},
    };
    for (const auto& c : cases) {
        const std::optional<QVariant> parsed = PropertyList::fromData(c.bytes);
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_TRUE(same(*parsed, c.expected)) << c.name;
    }
}

TEST(PropertyList, RejectsMalformedBinary)
{
    // Shows that the builders make a file the reader accepts, so a refusal below comes from what
    // the case changes.
    const QByteArray valid = bplist({array({1}), ascii("x")});
    ASSERT_TRUE(PropertyList::fromData(valid));
    QByteArray otherVersion = valid;
    // Byte 7 is the last of the magic, which becomes "bplist01".
    otherVersion[7] = '1';

    // With ascii("x") as the one object, bytes 8 and 9 are the object and the table starts at 10,
    // so offset 2 points into the magic and offset 10 into the table, and a top object of 1 is one
    // too many. Huge counts have to be checked before they are multiplied: 2^62 UTF-16 units would
    // be 2^63 bytes, more than a qint64 holds. A dictionary of 2 needs four references, and three
    // are given.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        // Container
        {"magic only", "bplist00"},
        {"other version", otherVersion},
        {"garbage after the magic", "bplist00" + TestFiles::randomBytes(100)},
        {"offset width 9", bplist({ascii("x")}, {.offsetWidth = 9})},
        {"reference width 0", bplist({array({0})}, {.refWidth = 0})},
        {"no objects", bplist({ascii("x")}, {.count = 0})},
        {"top object out of range", bplist({ascii("x")}, {.top = 1})},
        {"offset table past the trailer", bplist({ascii("x")}, {.table = 1000})},
        {"offset table inside the header", bplist({ascii("x")}, {.table = 3})},
        {"more objects than the table holds", bplist({ascii("x")}, {.count = 1000})},
        {"huge object count", bplist({ascii("x")}, {.count = quint64(1) << 62})},
        {"object offset in the header", bplist({ascii("x")}, {.offsets = QList<quint64>{2}})},
        {"object offset in the table", bplist({ascii("x")}, {.offsets = QList<quint64>{10}})},
        // Sizes
        {"huge array count", bplist({head(0xA, quint64(1) << 62)})},
        {"huge data length", bplist({head(0x4, quint64(1) << 40)})},
        {"data length past the end", bplist({head(0x4, 20) + "abc"})},
        {"huge UTF-16 length", bplist({head(0x6, quint64(1) << 62)})},
        {"length with a non-integer marker", bplist({QByteArray("\x4F\x23\x00\x01", 4)})},
        {"length as a 16-byte integer", bplist({QByteArray(1, char(0x4F)) + char(0x14) + be(0, 8) + be(1, 8) + "a"})},
        {"length with its top bit set", bplist({QByteArray(1, char(0x4F)) + char(0x13) + be(~quint64(0), 8)})},
        {"dictionary shorter than its count", bplist({head(0xD, 2) + refs({1, 1, 1}), ascii("k")})},
        // References
        {"reference out of range", bplist({array({5})})},
        {"array containing itself", bplist({array({0})})},
        {"two arrays in a cycle", bplist({array({1}), array({0})})},
        {"integer key", bplist({dict({1}, {1}), integer(1)})},
        {"duplicate keys", bplist({dict({1, 2}, {1, 1}), ascii("a"), utf16({'a'})})},
        // Scalars
        {"null", bplist({QByteArray(1, '\x00')})},
        {"fill", bplist({QByteArray(1, '\x0F')})},
        {"unknown simple value", bplist({QByteArray(1, '\x0A')})},
        {"uid", bplist({QByteArray("\x80\x01", 2)})},
        {"set", bplist({QByteArray("\xC1\x00", 2)})},
        {"unknown type", bplist({QByteArray(1, '\x70')})},
        {"32-byte integer", bplist({char(0x15) + QByteArray(32, '\x01')})},
        {"16-byte integer beyond qint64", bplist({char(0x14) + be(0, 8) + be(quint64(1) << 63, 8)})},
        {"16-byte integer with a stray high half", bplist({char(0x14) + be(1, 8) + be(5, 8)})},
        {"truncated integer", bplist({QByteArray("\x13\x01\x02", 3)})},
        {"2-byte real", bplist({QByteArray("\x21\x01\x02", 3)})},
        {"date of 4 bytes", bplist({QByteArray("\x32\x00\x00\x00\x00", 5)})},
        {"date not a number", bplist({char(0x33) + realBits(std::numeric_limits<double>::quiet_NaN())})},
        {"date beyond year 9999", bplist({char(0x33) + realBits(1e12)})},
        {"ASCII with a high byte", bplist({QByteArray("\x52" "a\xe9", 3)})},
        {"ASCII with a NUL", bplist({QByteArray("\x53" "a\x00" "b", 4)})},
        {"UTF-16 lone high surrogate", bplist({utf16({0xD800})})},
        {"UTF-16 lone low surrogate", bplist({utf16({0xDC00, 'A'})})},
        {"UTF-16 reversed pair", bplist({utf16({0xDE00, 0xD83D})})},
        {"UTF-16 NUL", bplist({utf16({'a', 0})})},
    };
    // Some cases are valid piece by piece and fail in combination: the duplicate keys are one text
    // stored once as ASCII and once as UTF-16, so they have to be compared after decoding. In the
    // 16-byte integer beyond qint64 the low half is 2^63, which would turn negative if it were
    // merely copied into a qint64.
    for (const auto& c : cases)
        EXPECT_FALSE(PropertyList::fromData(c.bytes)) << c.name;
}

TEST(PropertyList, NestingDeeperThan64IsRefusedBothWays)
{
    for (Format format : {Format::Binary, Format::Xml}) {
        // 64 levels pass and 65 don't, in both formats and in both directions, so whatever toData
        // writes isn't too deep for fromData.
        EXPECT_TRUE(roundTrips(nestedLists(64), nestedLists(64), format));
        EXPECT_FALSE(PropertyList::toData(nestedLists(65), format));
        // Wrapping the empty map 65 times makes 66 levels, so maps have to count towards the limit
        // as lists do.
        QVariantMap map;
        for (int i = 0; i < 65; ++i)
            map = QVariantMap{{"k", map}};
        EXPECT_FALSE(PropertyList::toData(map, format));
    }

    const auto xmlNesting = [](int levels) { return xml(QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels)); };
    EXPECT_TRUE(PropertyList::fromData(xmlNesting(64)));
    EXPECT_FALSE(PropertyList::fromData(xmlNesting(65)));
    // A reader that went down first and counted afterwards could run out of stack here, so the
    // depth has to be checked on the way down.
    EXPECT_FALSE(PropertyList::fromData(xmlNesting(200000)));

    const auto binaryChain = [](int levels) {
        QList<QByteArray> objects;
        // Object i refers to object i + 1, and the last one is empty; binaryChain(1) is that empty
        // array alone.
        for (int i = 0; i + 1 < levels; ++i)
            objects << array({quint64(i + 1)}, 4);
        objects << array({}, 4);
        // One byte can number 256 objects, too few for 200000. The offsets need the room as well:
        // at 5 bytes an array they run to about a million.
        return bplist(objects, {.offsetWidth = 4, .refWidth = 4});
    };
    EXPECT_TRUE(PropertyList::fromData(binaryChain(64)));
    EXPECT_FALSE(PropertyList::fromData(binaryChain(65)));
    EXPECT_FALSE(PropertyList::fromData(binaryChain(200000)));
}

TEST(PropertyList, SharedReferencesCannotBlowUp)
{
    // 40 arrays, each referring twice to the next: 2^40 values once expanded.
    QList<QByteArray> doubling;
    for (int i = 0; i < 40; ++i)
        doubling << array({quint64(i + 1), quint64(i + 1)});
    doubling << ascii("leaf");
    // The chain is at most 41 levels deep, under the limit of 64, so the refusal has to come from
    // how much the shared references expand to.
    EXPECT_FALSE(PropertyList::fromData(bplist(doubling)));

    // One MiB of data, referred to 200 times.
    QList<quint64> same(200, 1);
    EXPECT_FALSE(PropertyList::fromData(bplist({head(0xA, 200) + refs(same), head(0x4, 1 << 20) + QByteArray(1 << 20, 'x')})));
}

TEST(PropertyList, RefusesValuesWithoutAPropertyListForm)
{
    // binaryToo is false where XML alone refuses: XML 1.0 has no place for most control characters
    // or for U+FFFE. The dates 1900 and 2100 lie outside the range whose edges, 1934 and 2068,
    // pass in the round trips. A single bad item, value or key makes the whole container
    // unwritable, instead of being left out.
    const struct {
        const char* name;
        QVariant value;
        bool binaryToo;
    } cases[] = {
        {"invalid", QVariant(), true},
        {"point", QPoint(1, 2), true},
        {"url", QUrl("file:///tmp/x"), true},
        {"quint64 beyond qint64", QVariant::fromValue<quint64>(quint64(kInt64Max) + 1), true},
        {"invalid date", QDateTime(), true},
        {"date past 2069", utc(2100, 1, 1), true},
        {"date before 1933", utc(1900, 1, 1), true},
        {"string with NUL", QString("a") + QChar(0) + "b", true},
        {"lone surrogate", QString(QChar(0xD800)), true},
        {"bad item in a list", QVariantList{"ok", QPoint()}, true},
        {"bad value in a map", QVariantMap{{"k", QVariant()}}, true},
        {"bad key in a map", QVariantMap{{QString("a") + QChar(0), 1}}, true},
        {"control character", QString("a\x01z"), false},
        {"U+FFFE", QString(QChar(0xFFFE)), false},
        {"control character in a key", QVariantMap{{QString("\x1b"), 1}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PropertyList::toData(c.value, Format::Xml)) << c.name;
        // The negation turns "no bytes" into true, which is what binaryToo states.
        EXPECT_EQ(!PropertyList::toData(c.value, Format::Binary), c.binaryToo) << c.name;
    }
    // What XML cannot hold, binary keeps.
    EXPECT_TRUE(roundTrips(QString("a\x01z"), QString("a\x01z"), Format::Binary));
}

TEST(PropertyList, DamagedInputNeverCrashes)
{
    // Both results are dereferenced unchecked, so whatever is added to the sample has to be
    // storable in both formats.
    const QByteArray binary = *PropertyList::toData(richSample(), Format::Binary);
    const QByteArray text = *PropertyList::toData(richSample(), Format::Xml);

    // The trailer is found from the end, so after a cut other bytes stand in its place; each
    // shorter length has to be refused, the empty one included.
    for (qsizetype length = 0; length < binary.size(); ++length)
        EXPECT_FALSE(PropertyList::fromData(binary.left(length))) << "binary cut at " << length;
    for (qsizetype length = 0; length + 2 < text.size(); ++length) // past "</plist" it is whole again
        EXPECT_FALSE(PropertyList::fromData(text.left(length))) << "XML cut at " << length;

    // Random damage: whatever is read back must also be writable, or be refused; never a crash.
    QRandomGenerator random(20240229);
    for (const QByteArray& original : {binary, text}) {
        for (int round = 0; round < 4000; ++round) {
            QByteArray damaged = original;
            // bounded(4) gives 0 to 3, so a round makes one to four changes.
            const int changes = 1 + int(random.bounded(4));
            for (int i = 0; i < changes; ++i) {
                const qsizetype at = random.bounded(damaged.size());
                switch (random.bounded(3)) {
                case 0:
                    damaged[at] = char(random.bounded(256));
                    break;
                case 1:
                    damaged.remove(at, 1 + random.bounded(8));
                    break;
                default:
                    // Copies up to 8 bytes from elsewhere in the same input, so that real markers
                    // or bits of tags turn up in the wrong place. mid() stops at the end, so the
                    // piece may be shorter.
                    damaged.insert(at, damaged.mid(random.bounded(damaged.size()), 1 + random.bounded(8)));
                }
                // An empty array has no position left to draw for the next change.
                if (damaged.isEmpty())
                    break;
            }
            // What toData returns is left unchecked, since a value read from binary may hold text
            // that XML refuses; the point is that both writers get through it.
            if (const std::optional<QVariant> value = PropertyList::fromData(damaged)) {
                (void)PropertyList::toData(*value, Format::Binary);
                (void)PropertyList::toData(*value, Format::Xml);
            }
        }
    }
}
