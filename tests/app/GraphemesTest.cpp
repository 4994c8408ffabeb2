/*
 * Compares three ways of shortening a name over one table of inputs, then checks the Graphemes
 * functions by themselves. Each row gives a name and the result expected from the panel, preview
 * and list rules. The rules differ in their limits and in whether they count UTF-16 units or whole
 * characters, so many names are built from characters of several units that lie across a cut.
 */
#include "OffscreenTest.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/ItemEntry.h"
#include "DataSource/StatusDetailCateogryDD.h"
#include "Utils/Graphemes.h"

#include <QtTest>

namespace {

// Heads are built from this letter and tails from the next function's, so a result shows which end
// each kept part came from.
QString a(int count)
{
    return QString(count, QLatin1Char('a'));
}

QString b(int count)
{
    return QString(count, QLatin1Char('b'));
}

const QString acute = QStringLiteral("e\u0301");                                     // 2 units, 1 character
const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");                         // 4 units, 1 character
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 8 units, 1 character
const QString smile = QStringLiteral("\U0001F600");                                  // 2 units, 1 character

} // namespace

// The three shortened names (the tray panel's rows, the preview's name line, the item list's rows)
// cut by one rule each, all in whole characters as the user sees them.
class GraphemesTest : public QObject {
    Q_OBJECT

private slots:
    void eachShorteningKeepsItsRuleInWholeCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("panel");   // over 12 units: the first 12 units, "..."
        QTest::addColumn<QString>("preview"); // over 30 characters: 20, "...", the last 10
        QTest::addColumn<QString>("list");    // over 30 units: the first 20 units, ".1..", the last 10 characters

        // 20 + 10 = 30 characters in as many units: exactly at the limit of preview and list, so
        // both leave it whole, while the panel's limit of 12 is passed.
        const QString ascii30 = a(20) + b(10);
        QTest::newRow("ASCII at every limit") << ascii30 << a(12) + "..." << ascii30 << ascii30;
        QTest::newRow("ASCII one past") << ascii30 + 'c' << a(12) + "..." << a(20) + "..." + b(9) + 'c'
                                        << a(20) + ".1.." + b(9) + 'c';
        QTest::newRow("exactly 12 units") << a(12) << a(12) << a(12) << a(12);
        // The accented letter fills units 12 and 13. A cut after 12 would split it, so it is left
        // out whole and 11 letters remain.
        QTest::newRow("a combining accent across the panel's cut")
            << a(11) + acute + ".txt" << a(11) + "..." << a(11) + acute + ".txt" << a(11) + acute + ".txt";
        // 30 characters are within the preview's limit, but 60 units exceed the list's. The list's
        // 20 units hold 10 of these characters, the panel's 12 units hold 6.
        QTest::newRow("30 accented characters, 60 units")
            << acute.repeated(30) << acute.repeated(6) + "..." << acute.repeated(30)
            << acute.repeated(10) + ".1.." + acute.repeated(10);
        QTest::newRow("a flag across the panel's cut")
            << a(10) + flag + ".txt" << a(10) + "..." << a(10) + flag + ".txt" << a(10) + flag + ".txt";
        // 19 + 8 + 11 = 38 units, but 31 characters. The preview counts the family as its 20th
        // character and keeps it; the list would have to cut it after its first unit, so it stops
        // at 19.
        QTest::newRow("a ZWJ family across every cut")
            << a(19) + family + b(11) << a(12) + "..." << a(19) + family + "..." + b(10) << a(19) + ".1.." + b(10);
        QTest::newRow("a ZWJ family across the panel's cut")
            << a(8) + family + "b.txt" << a(8) + "..." << a(8) + family + "b.txt" << a(8) + family + "b.txt";
        QTest::newRow("surrogate pairs, 30 characters")
            << smile.repeated(30) << smile.repeated(6) + "..." << smile.repeated(30)
            << smile.repeated(10) + ".1.." + smile.repeated(10);
        // One character more than the row before, which is what makes the preview shorten it: 20 +
        // 10 remain and one is dropped.
        QTest::newRow("surrogate pairs, 31 characters")
            << smile.repeated(31) << smile.repeated(6) + "..." << smile.repeated(20) + "..." + smile.repeated(10)
            << smile.repeated(10) + ".1.." + smile.repeated(10);
        QTest::newRow("a pair across the panel's cut")
            << a(11) + smile + ".txt" << a(11) + "..." << a(11) + smile + ".txt" << a(11) + smile + ".txt";
        // 25 + 10 = 35 characters. The tail is counted in characters, so all 10 flags stay
        // although they take 40 units.
        QTest::newRow("flags in the kept tail")
            << a(25) + flag.repeated(10) << a(12) + "..." << a(20) + "..." + flag.repeated(10)
            << a(20) + ".1.." + flag.repeated(10);
    }

    void eachShorteningKeepsItsRuleInWholeCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, panel);
        QFETCH(QString, preview);
        QFETCH(QString, list);
        QCOMPARE(StatusDetailCateogryDD::shortened(name), panel);
        // The numbers are the limit, the characters kept at the start and those kept at the end.
        QCOMPARE(RootWatchViewController::abbreviated(name, 30, 20, 10), preview);
        QCOMPARE(ItemEntry::shortened(name), list);
    }

    void theCutsThemselves()
    {
        QCOMPARE(Graphemes::count(QString()), 0);
        QCOMPARE(Graphemes::count(acute + flag + family + smile + 'x'), 5);
        // Two flags take 8 units. Five units have room for one flag of 4, and the fifth unit stays
        // unused; with room for 3, nothing fits.
        QCOMPARE(Graphemes::leftWithinUnits(flag + flag, 5), flag);
        QCOMPARE(Graphemes::leftWithinUnits(flag, 3), QString());
        QCOMPARE(Graphemes::leftWithinUnits(flag, 0), QString());
        QCOMPARE(Graphemes::left(family + acute, 1), family);
        // Asking for more characters than there are gives the whole string, from either end.
        QCOMPARE(Graphemes::left(acute, 5), acute);
        QCOMPARE(Graphemes::right(family + acute, 1), acute);
        QCOMPARE(Graphemes::right(acute + smile, 5), acute + smile);
        QCOMPARE(Graphemes::right(smile, 0), QString());
    }
};

QTEST_MAIN(GraphemesTest)
#include "GraphemesTest.moc"
